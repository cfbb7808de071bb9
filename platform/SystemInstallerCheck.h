#pragma once

#include <string>

namespace platform {

// The operating system's side of InstallerCheck. Implemented per system
// (host/SystemInstallerCheck.cpp, win/SystemInstallerCheck.cpp); use InstallerCheck instead.
class SystemInstallerCheck {
public:
    static bool isTrusted(const std::string& path, std::string& reason);
};

} // namespace platform
