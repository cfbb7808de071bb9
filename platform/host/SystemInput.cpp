#include "platform/SystemInput.h"

namespace platform {

// The host has no input queue: InputInjector records every record.
bool SystemInput::isAvailable()
{
    return false;
}

std::uint32_t SystemInput::sendInput(std::uint32_t /*count*/, const InputRecord* /*records*/)
{
    return 0;
}

} // namespace platform
