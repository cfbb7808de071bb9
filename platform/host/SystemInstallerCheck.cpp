#include "platform/SystemInstallerCheck.h"

namespace platform {

// Linux has no signature that a Windows installer could carry: nothing downloaded is run here.
bool SystemInstallerCheck::isTrusted(const std::string&, std::string& reason)
{
    reason = "no signature check on this system";
    return false;
}

} // namespace platform
