/*
 * Enumerates the adapters attached to the desktop with their current mode and first monitor, and
 * applies a new size or orientation to one of them. The adapter name that list() reports is the
 * kind of name changeMode() needs to address an adapter. Both read the current mode from Windows
 * on each call and ignore the adapter list handed in.
 */
#include "platform/DisplayDevices.h"

#include "platform/win/WinText.h"

#include <windows.h>

#include <cstring>

namespace platform {

namespace {

std::string textOf(const WCHAR* text, std::size_t capacity)
{
    // The scan stops at the capacity, so a field filled to the end without a terminator is not
    // overrun.
    std::size_t length = 0;
    while (length < capacity && text[length] != L'\0')
        ++length;
    return WinText::toUtf8(std::wstring_view(text, length));
}

} // namespace

std::vector<DisplayAdapter> SystemDisplayDevices::list(const std::vector<DisplayAdapter>& /*handedIn*/)
{
    std::vector<DisplayAdapter> adapters;
    DISPLAY_DEVICEW adapter{};
    adapter.cb = sizeof adapter;
    // The structure is reused, so cb is set again before each call; the continue statements pass
    // through this step too.
    for (DWORD index = 0; EnumDisplayDevicesW(nullptr, index, &adapter, 0); ++index, adapter.cb = sizeof adapter) {
        if ((adapter.StateFlags & DISPLAY_DEVICE_ATTACHED_TO_DESKTOP) == 0)
            continue;
        DEVMODEW mode{};
        mode.dmSize = sizeof mode;
        if (!EnumDisplaySettingsW(adapter.DeviceName, ENUM_CURRENT_SETTINGS, &mode))
            continue;
        DisplayAdapter entry;
        entry.x = mode.dmPosition.x;
        entry.y = mode.dmPosition.y;
        entry.width = static_cast<std::int32_t>(mode.dmPelsWidth);
        entry.height = static_cast<std::int32_t>(mode.dmPelsHeight);
        entry.primary = (adapter.StateFlags & DISPLAY_DEVICE_PRIMARY_DEVICE) != 0;
        static_assert(sizeof(DEVMODEW) == kDisplayModeRecordSize);
        // DMDO_270 is 3, the highest known orientation; a larger value is stored as 0, the
        // unrotated one.
        entry.orientation = mode.dmDisplayOrientation <= DMDO_270 ? static_cast<std::int32_t>(mode.dmDisplayOrientation) : 0;
        std::memcpy(entry.modeRecord.data(), &mode, sizeof mode);
        entry.adapterName = textOf(adapter.DeviceName, std::size(adapter.DeviceName));
        DISPLAY_DEVICEW monitor{};
        monitor.cb = sizeof monitor;
        // Only monitor 0 is asked for. An adapter without one is still listed, with monitorId left
        // unset.
        if (EnumDisplayDevicesW(adapter.DeviceName, 0, &monitor, 0))
            entry.monitorId = textOf(monitor.DeviceID, std::size(monitor.DeviceID));
        if (entry.width > 0 && entry.height > 0)
            adapters.push_back(std::move(entry));
    }
    return adapters;
}

bool SystemDisplayDevices::changeMode(const DisplayModeChange& change, const std::vector<DisplayAdapter>& /*handedIn*/)
{
    static_assert(kDisplayModeChangeFlags == (CDS_UPDATEREGISTRY | CDS_GLOBAL | CDS_RESET));
    static_assert(kLastOrientation == DMDO_270);
    const std::wstring name = WinText::toWide(change.adapterName);
    DEVMODEW mode{};
    mode.dmSize = sizeof mode;
    if (!EnumDisplaySettingsW(name.c_str(), ENUM_CURRENT_SETTINGS, &mode))
        return false;
    // The other fields keep their current values, and dmFields below limits the change to these
    // three.
    mode.dmDisplayOrientation = static_cast<DWORD>(change.orientation);
    // Width and height are used as given: turning a 1920x1080 display by 90 degrees needs 1080 and
    // 1920 from the caller.
    mode.dmPelsWidth = static_cast<DWORD>(change.width);
    mode.dmPelsHeight = static_cast<DWORD>(change.height);
    mode.dmFields = DM_DISPLAYORIENTATION | DM_PELSWIDTH | DM_PELSHEIGHT;
    // Every other result is reported as false, including DISP_CHANGE_RESTART, which asks for a
    // reboot.
    return ChangeDisplaySettingsExW(name.c_str(), &mode, nullptr, change.flags, nullptr) == DISP_CHANGE_SUCCESSFUL;
}

} // namespace platform
