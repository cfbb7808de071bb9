#include "driver/framework/FwObjectContext.h"

namespace vhid {

bool FwObjectContext::create(const FwObjectAttributes& attributes)
{
    m_storage.reset();
    if (attributes.contextSize == 0 || attributes.construct == nullptr)
        return true;
    const size_t count = (attributes.contextSize + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t);
    m_storage.reset(new (std::nothrow) std::max_align_t[count]);
    if (!m_storage)
        return false;
    attributes.construct(m_storage.get());
    return true;
}

} // namespace vhid
