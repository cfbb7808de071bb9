#include "platform/SystemHidDevice.h"

#include "platform/host/HidapiDevice.h"

namespace platform {

std::shared_ptr<HidDevice> SystemHidDevice::open(const std::string& path, std::size_t outputReportLength)
{
    return HidapiDevice::open(path, outputReportLength);
}

} // namespace platform
