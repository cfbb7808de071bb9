/*
 * Builds a SID from the effective user id: 1000 gives "S-1-22-1-1000".
 */
#include "platform/ConsoleUser.h"

#include <unistd.h>

namespace platform {

std::string ConsoleUser::systemSid(std::string& /*error*/)
{
    return "S-1-22-1-" + std::to_string(geteuid());
}

} // namespace platform
