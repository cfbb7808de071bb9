/*
 * Chooses the back end for a path: a device on the simulated bus goes before a system device of
 * the same path.
 */
#include "platform/HidDevice.h"

#include "platform/SimulatedHidBus.h"
#include "platform/SystemHidDevice.h"

namespace platform {

std::shared_ptr<HidDevice> HidDevice::open(const std::string& path, std::size_t outputReportLength)
{
    SimulatedHidBus& bus = SimulatedHidBus::instance();
    if (bus.contains(path))
        return bus.open(path);
    return SystemHidDevice::open(path, outputReportLength);
}

} // namespace platform
