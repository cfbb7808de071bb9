#include "platform/host/NamedBlockObject.h"

#include <string>
#include <utility>

namespace platform::host {

void NamedBlockObject::acquire(std::string_view objectName, BlockKind kind, std::size_t payloadSize,
                               NamedBlock::Mode mode, const NamedBlock::Initialiser& init,
                               ObjectSecurity security)
{
    name = std::string(objectName);
    NamedBlock::Result result = NamedBlock::acquire(objectName, kind, payloadSize, mode, init, security);
    block = std::move(result.block);
    alreadyExisted = result.alreadyExisted;
    error = std::move(result.error);
}

} // namespace platform::host
