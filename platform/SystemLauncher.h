#pragma once

#include "platform/Launcher.h"

#include <string>

namespace platform {

// The operating system's side of Launcher. Implemented per system (host/SystemLauncher.cpp,
// win/SystemLauncher.cpp); use Launcher instead.
class SystemLauncher {
public:
    static LaunchResult startDetached(const std::string& program, const std::string& workingFolder);
    static LaunchResult openWithDefaultHandler(const std::string& target);
    static LaunchResult openOnScreenKeyboard();
};

} // namespace platform
