#pragma once

#include "platform/WindowSystem.h"

#include <cstdint>

namespace platform {

// Registration of a window for the system's device-interface arrival and removal messages
// of one interface class. The registration lasts until the process ends.
enum class DeviceInterfaceClass {
    Monitor, // {E6F07B5F-EE97-4A90-B076-33F57BF4EAA7}
    Hid      // {4D1E55B2-F16F-11CF-88CB-001111000030}
};

class DeviceNotification {
public:
    // Registers window for the class. False on failure, with the system's error code in
    // *errorCode (when given). The host has no such messages and always succeeds, unless a
    // test made registrations fail.
    static bool registerWindow(WindowHandle window, DeviceInterfaceClass interfaceClass,
                               std::uint32_t* errorCode = nullptr);

    // Tests: every later registration fails with errorCode (fail true) or goes to the
    // system again (fail false).
    static void setFailureForTesting(bool fail, std::uint32_t errorCode = 0);
};

// The system's side of DeviceNotification (host/, win/).
class SystemDeviceNotification {
public:
    static bool registerWindow(WindowHandle window, DeviceInterfaceClass interfaceClass,
                               std::uint32_t* errorCode);
};

} // namespace platform
