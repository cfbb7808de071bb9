/*
 * Gives the host one fixed console session id, kHostConsoleSession.
 */
#include "platform/ConsoleSession.h"

namespace platform {

std::uint32_t ConsoleSession::systemActiveId()
{
    return kHostConsoleSession;
}

} // namespace platform
