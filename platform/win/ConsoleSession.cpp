/*
 * Asks Windows which session is attached to the physical console; 0xFFFFFFFF means none at the
 * moment.
 */
#include "platform/ConsoleSession.h"

#include <windows.h>

namespace platform {

std::uint32_t ConsoleSession::systemActiveId()
{
    return WTSGetActiveConsoleSessionId();
}

} // namespace platform
