#pragma once

#include "driver/framework/HidClassTypes.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace vhid {

inline constexpr size_t kReportDescriptorLength = 409;

// Report ids of the five top-level collections.
inline constexpr uint8_t kAbsoluteMouseReportId = 9;
inline constexpr uint8_t kRelativeMouseReportId = 4;
inline constexpr uint8_t kDigitizerReportId = 5;
inline constexpr uint8_t kPenReportId = 8;
inline constexpr uint8_t kVendorReportId = 0x40;

// Length of the vendor collection's input and output report 0x40, id byte included.
inline constexpr size_t kVendorReportLength = 65;

inline constexpr uint16_t kDefaultVendorId = 0x3B9E;
inline constexpr uint16_t kDefaultProductId = 0x0002;
inline constexpr uint16_t kDefaultVersionNumber = 0x0101;

// The built-in report descriptor: absolute mouse, relative mouse, digitizer,
// pen and the vendor collection that carries injected reports.
extern const std::array<uint8_t, kReportDescriptorLength> kReportDescriptor;

// 09 21 00 01 00 01 22 99 01: HID 1.00, one report descriptor of 409 bytes.
HID_DESCRIPTOR builtInHidDescriptor();
HID_DEVICE_ATTRIBUTES defaultHidAttributes();

} // namespace vhid
