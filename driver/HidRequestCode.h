#pragma once

#include <cstdint>

namespace vhid {

// Control codes of the requests the HID class sends to a HID minidriver.
namespace HidRequestCode {
inline constexpr uint32_t GetDeviceDescriptor = 0xB0003;
inline constexpr uint32_t GetReportDescriptor = 0xB0007;
inline constexpr uint32_t ReadReport = 0xB000B;
inline constexpr uint32_t WriteReport = 0xB000F;
inline constexpr uint32_t GetString = 0xB0013;
inline constexpr uint32_t GetDeviceAttributes = 0xB0027;
inline constexpr uint32_t SetFeature = 0xB0191;
inline constexpr uint32_t GetFeature = 0xB0192;
inline constexpr uint32_t SetOutputReport = 0xB0195;
inline constexpr uint32_t GetInputReport = 0xB01A2;
inline constexpr uint32_t GetIndexedString = 0xB01E2;
} // namespace HidRequestCode

} // namespace vhid
