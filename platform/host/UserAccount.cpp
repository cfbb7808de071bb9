#include "platform/UserAccount.h"

#include <unistd.h>

namespace platform {

// The host's accounts have no SIDs; the user id stands in for the relative id of a local
// account, as Wine does for its user.
bool UserAccount::currentSid(std::string& sid)
{
    sid = "S-1-5-21-0-0-0-" + std::to_string(::getuid());
    return true;
}

} // namespace platform
