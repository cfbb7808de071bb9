#pragma once

#include <cstdint>

namespace vhid {

// Completion statuses of the driver and its framework, with the numeric values
// the operating system gives them. Values with the top bit set are failures;
// 0x8... values are warnings, which also count as "not successful".
enum class DriverStatus : uint32_t {
    Success = 0x00000000,
    NoMoreEntries = 0x8000001A,
    NotImplemented = 0xC0000002,
    InvalidParameter = 0xC000000D,
    InvalidDeviceRequest = 0xC0000010,
    BufferTooSmall = 0xC0000023,
    ObjectNameNotFound = 0xC0000034,
    InsufficientResources = 0xC000009A,
    Cancelled = 0xC0000120,
    InvalidDeviceState = 0xC0000184,
    InvalidBufferSize = 0xC0000206,
};

constexpr bool isSuccess(DriverStatus status)
{
    return static_cast<int32_t>(static_cast<uint32_t>(status)) >= 0;
}

} // namespace vhid
