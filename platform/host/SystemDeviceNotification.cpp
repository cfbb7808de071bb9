#include "platform/DeviceNotification.h"

namespace platform {

// The host sends no device-interface messages: hot plug reaches the window through
// SystemNotifications (udev's hidraw events) and the simulated HID bus, and the registration
// always succeeds.
bool SystemDeviceNotification::registerWindow(WindowHandle /*window*/, DeviceInterfaceClass /*interfaceClass*/,
                                              std::uint32_t* errorCode)
{
    if (errorCode)
        *errorCode = 0;
    return true;
}

} // namespace platform
