#pragma once

#include "platform/HidEnumerator.h"

#include <vector>

namespace platform {

// The operating system's side of HidEnumerator. Implemented per system
// (host/HidSystemEnumeration.cpp, win/HidSystemEnumeration.cpp); use HidEnumerator instead.
class HidSystemEnumeration {
public:
    // Appends the system's present HID interfaces; false when the list cannot be made.
    static bool list(std::vector<HidInterface>& interfaces);
    static std::string systemPathOf(std::string_view interfacePath);
};

} // namespace platform
