#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A system notification of the main window in a neutral form: the window's handlers take
// this, so that tests raise them without the system's messages.
//   DeviceArrival, DeviceRemoval  a device interface came or went: its class and path
//   DisplayChange                 the displays changed
//   PowerBroadcast                a power event: its code
//   CopyData                      another process sent data: its id and exactly the bytes
//                                 it declared (cbData), nothing beyond them
struct NativeEvent {
    enum class Kind { DeviceArrival, DeviceRemoval, DisplayChange, PowerBroadcast, CopyData };

    Kind kind = Kind::DisplayChange;
    // Device events: the interface class as "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (upper
    // case), and the interface path in UTF-8.
    std::string interfaceClass;
    std::string path;
    // PowerBroadcast: the event code.
    std::uint32_t powerCode = 0;
    // CopyData: the sender's id (dwData) and data.
    std::uint64_t copyDataId = 0;
    std::vector<std::uint8_t> bytes;

    static NativeEvent deviceArrival(std::string_view interfaceClass, std::string_view path);
    static NativeEvent deviceRemoval(std::string_view interfaceClass, std::string_view path);
    static NativeEvent displayChange();
    static NativeEvent powerBroadcast(std::uint32_t code);
    // Takes size bytes at data (none when data is null).
    static NativeEvent copyData(std::uint64_t id, const void* data, std::size_t size);

    // The data as text: the bytes up to the first zero among them, or all of them when none
    // is zero. Never reads beyond the bytes.
    std::string copyDataText() const;
};

// The HID device-interface class.
inline constexpr std::string_view kHidInterfaceClass = "{4D1E55B2-F16F-11CF-88CB-001111000030}";

// Power event codes.
inline constexpr std::uint32_t kPowerQuerySuspend = 0;     // PBT_APMQUERYSUSPEND
inline constexpr std::uint32_t kPowerSuspend = 4;          // PBT_APMSUSPEND
inline constexpr std::uint32_t kPowerResumeAutomatic = 18; // PBT_APMRESUMEAUTOMATIC

class NativeEventTranslation {
public:
    // Translates a message the GUI toolkit hands the window (eventType as the toolkit names
    // it, message its pointer) into event. False for any message that is not one of the
    // five, or that is not a system message at all (the host has none).
    static bool translate(std::string_view eventType, const void* message, NativeEvent& event);
};

} // namespace platform
