/*
 * Brings the driver up in two steps, driver entry and then adding the device, and forwards
 * requests to that device. A failure in either step leaves m_device null and its status in
 * m_startStatus; requests are then completed at once with an error.
 */
#include "driver/loopback/VirtualHidDevice.h"

#include "driver/Driver.h"
#include "driver/framework/FwDevice.h"
#include "driver/framework/FwDeviceInit.h"
#include "driver/framework/FwRequest.h"
#include "driver/framework/FwTrace.h"
#include "driver/framework/MemoryRegistryStore.h"

#include <utility>

namespace vhid {

VirtualHidDevice::VirtualHidDevice()
    : VirtualHidDevice(std::make_shared<MemoryRegistryStore>())
{
}

VirtualHidDevice::VirtualHidDevice(std::shared_ptr<const FwRegistryStore> hardwareKey)
{
    m_startStatus = DriverEntry(m_driverObject);
    if (!isSuccess(m_startStatus)) {
        fwTrace("VirtualHid: driver entry failed");
        return;
    }
    FwDeviceInit deviceInit(m_driverObject, std::move(hardwareKey));
    m_startStatus = m_driverObject.addDevice(deviceInit);
    if (!isSuccess(m_startStatus)) {
        fwTrace("VirtualHid: adding the device failed");
        return;
    }
    m_device = m_driverObject.lastDevice();
}

VirtualHidDevice::~VirtualHidDevice()
{
    remove();
}

void VirtualHidDevice::sendRequest(FwRequest& request)
{
    if (m_device == nullptr) {
        request.completeWithInformation(DriverStatus::InvalidDeviceState, 0);
        return;
    }
    m_device->presentRequest(request);
}

void VirtualHidDevice::remove()
{
    // Cleared before the removal, so that a request sent from a completion routine during
    // removeDevices() is completed with InvalidDeviceState and does not reach the device being
    // removed.
    m_device = nullptr;
    m_driverObject.removeDevices();
}

} // namespace vhid
