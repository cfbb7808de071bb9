#include "platform/NamedEvent.h"

#include "platform/NamedObjectState.h"

// The accessors every system shares; creating, opening and using the object are in
// host/NamedEvent.cpp and win/NamedEvent.cpp.

namespace platform {

bool NamedEvent::alreadyExisted() const
{
    const NamedObjectState* state = NamedObjectState::of(d.get());
    return state && state->alreadyExisted;
}

const std::string& NamedEvent::name() const
{
    static const std::string empty;
    const NamedObjectState* state = NamedObjectState::of(d.get());
    return state ? state->name : empty;
}

const std::string& NamedEvent::errorText() const
{
    static const std::string invalid = "invalid event";
    const NamedObjectState* state = NamedObjectState::of(d.get());
    return state ? state->error : invalid;
}

} // namespace platform
