#pragma once

namespace platform {

// The operating system's side of MouseSettings. Implemented per system (host/SystemMouse.cpp,
// win/SystemMouse.cpp); use MouseSettings instead.
class SystemMouse {
public:
    static bool buttonsSwapped();
};

} // namespace platform
