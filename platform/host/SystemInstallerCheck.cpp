#include "platform/SystemInstallerCheck.h"

namespace platform {

// Linux has no signature that a Windows installer could carry: nothing downloaded is run here.
bool SystemInstallerCheck::verifySignature(const std::string&, InstallerPublisher&, std::string& reason)
{
    reason = "no signature check on this system";
    return false;
}

} // namespace platform
