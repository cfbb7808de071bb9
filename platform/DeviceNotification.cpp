/*
 * Passes a window's registration on to the system, unless a test has switched registrations to
 * fail with a code it chose.
 */
#include "platform/DeviceNotification.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<bool> s_Fail{false};
std::atomic<std::uint32_t> s_FailCode{0};
} // namespace

bool DeviceNotification::registerWindow(WindowHandle window, DeviceInterfaceClass interfaceClass,
                                        std::uint32_t* errorCode)
{
    if (s_Fail.load()) {
        if (errorCode)
            *errorCode = s_FailCode.load();
        return false;
    }
    return SystemDeviceNotification::registerWindow(window, interfaceClass, errorCode);
}

void DeviceNotification::setFailureForTesting(bool fail, std::uint32_t errorCode)
{
    // The code is stored before the flag, so a registration that sees the failure switched on
    // already finds its code.
    s_FailCode.store(errorCode);
    s_Fail.store(fail);
}

} // namespace platform
