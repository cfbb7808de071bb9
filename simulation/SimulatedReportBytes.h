#pragma once

// The bytes of the output reports the program writes to the devices and of the input reports
// the simulated devices answer with, as the devices read and write them: byte 0 the report
// id, byte 1 the command family or report kind, the command in the bytes after it.

#include <cstdint>

namespace SimulatedReport {

inline constexpr std::uint8_t ReportId = 0x02;
inline constexpr int AddressLength = 6;

// Byte 1.
inline constexpr std::uint8_t StartStop = 0xB0;   // start, stop, link (byte 2 = 04)
inline constexpr std::uint8_t Display = 0xB1;     // a Key Pod's display: orientation, brightness, texts
inline constexpr std::uint8_t Settings = 0xB4;    // light, dial, sleep, state, pairing
inline constexpr std::uint8_t PenDisplay = 0xB5;  // a pen display's picture settings
inline constexpr std::uint8_t List = 0xB8;        // the receiver's list request (byte 2 = 01)
inline constexpr std::uint8_t Battery = 0xF2;     // battery report
inline constexpr std::uint8_t LinkStatus = 0xF8;  // the receiver's link status

// Byte 2 of StartStop, List and Settings.
inline constexpr std::uint8_t Link = 0x04;
inline constexpr std::uint8_t ListRequest = 0x01;
inline constexpr std::uint8_t LightColor = 0x01;
inline constexpr std::uint8_t DialSensitivity = 0x04;
inline constexpr std::uint8_t SleepTime = 0x08;
inline constexpr std::uint8_t StateQuery = 0x10;
inline constexpr std::uint8_t Pair = 0x20;
inline constexpr std::uint8_t Unpair = 0x40;

// Byte 2 of Display: 1-4 the orientation, else these.
inline constexpr std::uint8_t KeyLabel = 0;
inline constexpr std::uint8_t LineOne = 5;
inline constexpr std::uint8_t LineTwo = 6;
inline constexpr std::uint8_t Brightness = 0x0A;

// Byte 3 of the sleep time and display brightness: query or set.
inline constexpr std::uint8_t Query = 0x00;
inline constexpr std::uint8_t Set = 0x01;

// The link byte of a link-status report.
inline constexpr std::uint8_t Linked = 0x02;
inline constexpr std::uint8_t NotLinked = 0x01;

} // namespace SimulatedReport
