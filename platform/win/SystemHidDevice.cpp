/*
 * Opens a HID device by handing the path and report length to WinHidDevice.
 */
#include "platform/SystemHidDevice.h"

#include "platform/win/WinHidDevice.h"

namespace platform {

std::shared_ptr<HidDevice> SystemHidDevice::open(const std::string& path, std::size_t outputReportLength)
{
    return WinHidDevice::open(path, outputReportLength);
}

} // namespace platform
