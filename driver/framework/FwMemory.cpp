#include "driver/framework/FwMemory.h"

#include <cstring>

namespace vhid {

DriverStatus FwMemory::copyFromBuffer(size_t offset, const void* source, size_t length)
{
    if (offset > m_size || length > m_size - offset)
        return DriverStatus::BufferTooSmall;
    if (length == 0)
        return DriverStatus::Success;
    if (m_data == nullptr || source == nullptr)
        return DriverStatus::InvalidParameter;
    std::memcpy(m_data + offset, source, length);
    return DriverStatus::Success;
}

} // namespace vhid
