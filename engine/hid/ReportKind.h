#pragma once

#include <QtGlobal>

// The kinds of input report the devices send, named once: byte 1 of a report says what it
// holds, except the express-key report, which has a report id of its own (byte 0).
namespace ReportKind {

inline constexpr quint8 ExpressKeyReportId = 6; // byte 0
inline constexpr quint8 KeysAndDial = 0xF0;     // keys and dial of any device
inline constexpr quint8 Battery = 0xF2;         // battery reading
inline constexpr quint8 LinkStatus = 0xF8;      // receiver: a paired device linked or unlinked
inline constexpr quint8 Brightness = 0xB1;      // remote display brightness reply
inline constexpr quint8 SleepTime = 0xB4;       // sleep timer reply
inline constexpr quint8 LightValues = 0xB4;     // the same kind as read by the setup guide: light values
inline constexpr quint8 SettingsReply = 0xB5;   // pen-display settings reply

// Byte 1 of a report of length bytes; 0 (no kind) for a report too short to have one.
inline quint8 of(const quint8* report, int length)
{
    return report && length > 1 ? report[1] : 0;
}

// Reports the device thread hands to its CTablet undecoded.
inline bool isRawForOwner(quint8 kind)
{
    return kind == LinkStatus || kind == SettingsReply;
}

} // namespace ReportKind
