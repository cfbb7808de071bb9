/*
 * Turns a native Windows message into a NativeEvent for device arrival and removal, display
 * changes, power broadcasts and copied data. translate() first checks the event type, then picks
 * the case by message number; device changes go through a helper that checks the broadcast's type
 * and size before reading its name. True means event was filled in; on false it is left untouched.
 */
#include "platform/NativeEvent.h"

#include "platform/win/WinText.h"

#include <windows.h>
#include <dbt.h>

#include <cstddef>
#include <cstdio>

namespace platform {

namespace {

// Upper-case hex in braces with leading zeros kept: 32 digits, 4 dashes and 2 braces make 38
// characters, which fit the buffer with their closing zero.
std::string guidText(const GUID& guid)
{
    char text[40] = {};
    std::snprintf(text, sizeof text, "{%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  static_cast<unsigned long>(guid.Data1), guid.Data2, guid.Data3, guid.Data4[0], guid.Data4[1],
                  guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]);
    return text;
}

// A device-interface broadcast: the class and the name, read no further than the size the
// broadcast gives for itself.
bool translateDeviceChange(const MSG& msg, NativeEvent& event)
{
    // Tested before lParam is touched, since other device changes may carry no broadcast or one of
    // another kind.
    if (msg.wParam != DBT_DEVICEARRIVAL && msg.wParam != DBT_DEVICEREMOVECOMPLETE)
        return false;
    const auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(msg.lParam);
    // The type must match before the cast below. The size must reach the name field, or the
    // unsigned subtraction that follows would wrap to a huge length.
    if (!header || header->dbch_devicetype != DBT_DEVTYP_DEVICEINTERFACE
        || header->dbch_size < offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name))
        return false;
    const auto* broadcast = reinterpret_cast<const DEV_BROADCAST_DEVICEINTERFACE_W*>(header);
    // The name starts at byte 28, so a broadcast of 48 bytes has room for (48 - 28) / 2 = 10
    // UTF-16 units.
    const std::size_t maxUnits =
        (header->dbch_size - offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name)) / sizeof(wchar_t);
    std::size_t units = 0;
    // The bound is tested first, so a name without a closing zero ends at the broadcast's size.
    while (units < maxUnits && broadcast->dbcc_name[units] != L'\0')
        ++units;
    const std::string path = WinText::toUtf8(std::wstring_view(broadcast->dbcc_name, units));
    const std::string interfaceClass = guidText(broadcast->dbcc_classguid);
    event = msg.wParam == DBT_DEVICEARRIVAL ? NativeEvent::deviceArrival(interfaceClass, path)
                                             : NativeEvent::deviceRemoval(interfaceClass, path);
    return true;
}

} // namespace

bool NativeEventTranslation::translate(std::string_view eventType, const void* message, NativeEvent& event)
{
    // The pointer is a MSG only for these two event types, so nothing is read through it until the
    // type matches.
    if (!message || (eventType != "windows_generic_MSG" && eventType != "windows_dispatcher_MSG"))
        return false;
    const MSG& msg = *static_cast<const MSG*>(message);
    switch (msg.message) {
    case WM_DEVICECHANGE:
        return translateDeviceChange(msg, event);
    case WM_DISPLAYCHANGE:
        event = NativeEvent::displayChange();
        return true;
    case WM_POWERBROADCAST:
        event = NativeEvent::powerBroadcast(static_cast<std::uint32_t>(msg.wParam));
        return true;
    case WM_COPYDATA: {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(msg.lParam);
        if (!data)
            return false;
        // Exactly the declared bytes: a text without its zero ends with them.
        event = NativeEvent::copyData(static_cast<std::uint64_t>(data->dwData), data->lpData, data->cbData);
        return true;
    }
    default:
        return false;
    }
}

} // namespace platform
