#pragma once

#include "platform/HidInterfaces.h"

namespace platform {

// The operating system's side of HidInterfaces. Implemented per system
// (host/SystemHidInterfaces.cpp, win/SystemHidInterfaces.cpp); use HidInterfaces instead.
class SystemHidInterfaces {
public:
    // Whether the system lists HID interfaces (false on the host).
    static bool isAvailable();
    static bool listPresent(std::vector<HidInterfaceInfo>& list);
};

} // namespace platform
