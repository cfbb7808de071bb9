#pragma once

#include "platform/HidDevice.h"

#include <cstddef>
#include <memory>
#include <string>

namespace platform {

// The operating system's side of HidDevice::open(): the system's HID interfaces (host: hidapi
// over hidraw, platform/host/HidapiDevice). Implemented per system
// (host/SystemHidDevice.cpp, win/SystemHidDevice.cpp); use HidDevice::open() instead.
class SystemHidDevice {
public:
    // Null when the path cannot be opened.
    static std::shared_ptr<HidDevice> open(const std::string& path, std::size_t outputReportLength);
};

} // namespace platform
