#pragma once

#include <cstdint>

namespace vhid {

// String ids of the get-string request and the indexed string the driver answers.
inline constexpr uint16_t kManufacturerStringId = 14;
inline constexpr uint16_t kProductStringId = 15;
inline constexpr uint16_t kSerialNumberStringId = 16;
inline constexpr uint16_t kProductStringIndex = 5;

// UTF-16 texts, each returned with its terminating NUL (sizeof counts it).
inline constexpr char16_t kManufacturerString[] = u"Stylora";
inline constexpr char16_t kProductString[] = u"Stylora tablet device";
inline constexpr char16_t kSerialNumberString[] = u"000000000";

} // namespace vhid
