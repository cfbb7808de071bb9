#pragma once

#include "platform/NamedEvent.h"
#include "platform/NamedMutex.h"
#include "platform/SharedMemory.h"

#include <string>

namespace platform {

// What a named object (NamedEvent, NamedMutex, SharedMemory) keeps alike on every system:
// each system's Impl derives from it, and the accessors that only read it are written once,
// in the class's shared source. Used by the platform layer only.
struct NamedObjectState {
    std::string name;
    std::string error; // system error text of a failed create/open
    bool alreadyExisted = false;

    // The shared part of an Impl, or nullptr for none. Defined by each system's source,
    // where its Impl is a complete type.
    static const NamedObjectState* of(const NamedEvent::Impl* impl);
    static const NamedObjectState* of(const NamedMutex::Impl* impl);
    static const NamedObjectState* of(const SharedMemory::Impl* impl);
};

} // namespace platform
