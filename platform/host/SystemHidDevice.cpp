#include "platform/SystemHidDevice.h"

#include "platform/HidEnumerator.h"
#include "platform/host/HidapiDevice.h"

namespace platform {

std::shared_ptr<HidDevice> SystemHidDevice::open(const std::string& path, std::size_t outputReportLength)
{
    // Discovery lists hidraw nodes in the Windows form; hidapi opens the node itself.
    return HidapiDevice::open(HidEnumerator::systemPathOf(path), outputReportLength);
}

} // namespace platform
