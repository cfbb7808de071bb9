/*
 * Subscribes a window to device-interface notifications for one of two interface classes, so that
 * arrivals and removals reach it as WM_DEVICECHANGE messages. The filter carries the class GUID
 * chosen from the enum, and the outcome goes back as a bool plus an optional error code.
 */
#include "platform/DeviceNotification.h"

#include <windows.h>
#include <dbt.h>

namespace platform {

namespace {

const GUID kMonitorInterface = {0xE6F07B5F, 0xEE97, 0x4A90, {0xB0, 0x76, 0x33, 0xF5, 0x7B, 0xF4, 0xEA, 0xA7}};
const GUID kHidInterface = {0x4D1E55B2, 0xF16F, 0x11CF, {0x88, 0xCB, 0x00, 0x11, 0x11, 0x00, 0x00, 0x30}};

} // namespace

bool SystemDeviceNotification::registerWindow(WindowHandle window, DeviceInterfaceClass interfaceClass,
                                              std::uint32_t* errorCode)
{
    DEV_BROADCAST_DEVICEINTERFACE_W filter{};
    filter.dbcc_size = sizeof(filter);
    filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    // Any class other than Monitor selects the HID GUID.
    filter.dbcc_classguid = interfaceClass == DeviceInterfaceClass::Monitor ? kMonitorInterface : kHidInterface;
    // Kept until the process ends: the window receives the messages for the whole run.
    HDEVNOTIFY handle = RegisterDeviceNotificationW(reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(window)),
                                                    &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
    if (!handle) {
        if (errorCode)
            *errorCode = static_cast<std::uint32_t>(GetLastError());
        return false;
    }
    // errorCode may be null; otherwise success overwrites an old value with 0.
    if (errorCode)
        *errorCode = 0;
    return true;
}

} // namespace platform
