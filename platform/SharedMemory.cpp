#include "platform/SharedMemory.h"

#include "platform/NamedObjectState.h"

// The accessors every system shares; creating, opening and using the object are in
// host/SharedMemory.cpp and win/SharedMemory.cpp.

namespace platform {

bool SharedMemory::alreadyExisted() const
{
    const NamedObjectState* state = NamedObjectState::of(d.get());
    return state && state->alreadyExisted;
}

const std::string& SharedMemory::name() const
{
    static const std::string empty;
    const NamedObjectState* state = NamedObjectState::of(d.get());
    return state ? state->name : empty;
}

const std::string& SharedMemory::errorText() const
{
    static const std::string invalid = "invalid shared memory";
    const NamedObjectState* state = NamedObjectState::of(d.get());
    return state ? state->error : invalid;
}

} // namespace platform
