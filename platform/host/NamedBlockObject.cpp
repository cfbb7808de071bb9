/*
 * Acquires the shared block behind a named object and keeps the outcome in the object: a failure
 * leaves block null and its reason in error.
 */
#include "platform/host/NamedBlockObject.h"

#include <string>
#include <utility>

namespace platform::host {

void NamedBlockObject::acquire(std::string_view objectName, BlockKind kind, std::size_t payloadSize,
                               NamedBlock::Mode mode, const NamedBlock::Initialiser& init,
                               ObjectSecurity security, std::string_view accessUser)
{
    name = std::string(objectName);
    NamedBlock::Result result = NamedBlock::acquire(objectName, kind, payloadSize, mode, init, security, accessUser);
    // A block held from before is released only now, so acquiring the same name again finds it
    // still in use.
    block = std::move(result.block);
    alreadyExisted = result.alreadyExisted;
    error = std::move(result.error);
}

bool NamedBlockObject::hasSystemAndUserSecurity(std::string_view userSid, std::string& why) const
{
    if (!block) {
        why = "it could not be made";
        return false;
    }
    return block->hasSystemAndUserSecurity(userSid, why);
}

} // namespace platform::host
