#pragma once

#include "platform/NamedObjectState.h"
#include "platform/host/NamedBlock.h"

#include <cstddef>
#include <memory>
#include <string_view>

namespace platform::host {

// The host's part shared by every named object: the block of shared memory behind it.
// The Impls of NamedEvent, NamedMutex and SharedMemory derive from it.
struct NamedBlockObject : NamedObjectState {
    std::unique_ptr<NamedBlock> block;

    // Acquires the block named name and records the name, whether the object already
    // existed and the error text of a failure.
    void acquire(std::string_view objectName, BlockKind kind, std::size_t payloadSize, NamedBlock::Mode mode,
                 const NamedBlock::Initialiser& init, ObjectSecurity security = ObjectSecurity::Default,
                 std::string_view accessUser = {});
    // NamedBlock::hasSystemAndUserSecurity; false for an object that could not be made.
    bool hasSystemAndUserSecurity(std::string_view userSid, std::string& why) const;
};

} // namespace platform::host
