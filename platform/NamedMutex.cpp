#include "platform/NamedMutex.h"

#include "platform/NamedObjectState.h"

// The accessors every system shares; creating, opening and using the object are in
// host/NamedMutex.cpp and win/NamedMutex.cpp.

namespace platform {

bool NamedMutex::alreadyExisted() const
{
    const NamedObjectState* state = NamedObjectState::of(d.get());
    return state && state->alreadyExisted;
}

const std::string& NamedMutex::name() const
{
    static const std::string empty;
    const NamedObjectState* state = NamedObjectState::of(d.get());
    return state ? state->name : empty;
}

const std::string& NamedMutex::errorText() const
{
    static const std::string invalid = "invalid mutex";
    const NamedObjectState* state = NamedObjectState::of(d.get());
    return state ? state->error : invalid;
}

} // namespace platform
