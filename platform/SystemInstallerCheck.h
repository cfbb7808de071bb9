#pragma once

#include "platform/InstallerCheck.h"

#include <string>

namespace platform {

// The operating system's side of InstallerCheck: the signature and its signer. Implemented per
// system (host/SystemInstallerCheck.cpp, win/SystemInstallerCheck.cpp); use InstallerCheck
// instead.
class SystemInstallerCheck {
public:
    static bool verifySignature(const std::string& path, InstallerPublisher& signer, std::string& reason);
};

} // namespace platform
