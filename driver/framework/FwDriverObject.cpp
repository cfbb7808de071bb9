#include "driver/framework/FwDriverObject.h"

#include "driver/framework/FwDevice.h"

#include <utility>

namespace vhid {

FwDriverObject::~FwDriverObject()
{
    removeDevices();
}

DriverStatus FwDriverObject::createDriver(const FwDriverConfig& config)
{
    if (m_created || config.deviceAdd == nullptr)
        return DriverStatus::InvalidParameter;
    m_config = config;
    m_created = true;
    return DriverStatus::Success;
}

DriverStatus FwDriverObject::addDevice(FwDeviceInit& deviceInit)
{
    if (!m_created)
        return DriverStatus::InvalidDeviceState;
    const size_t devicesBefore = m_devices.size();
    const DriverStatus status = m_config.deviceAdd(*this, deviceInit);
    if (!isSuccess(status)) {
        // A device created by a failed callback is released with its queues.
        while (m_devices.size() > devicesBefore) {
            m_devices.back()->remove();
            m_devices.pop_back();
        }
    }
    return status;
}

FwDevice* FwDriverObject::adoptDevice(std::unique_ptr<FwDevice> device)
{
    m_devices.push_back(std::move(device));
    return m_devices.back().get();
}

void FwDriverObject::removeDevices()
{
    for (const auto& device : m_devices)
        device->remove();
    m_devices.clear();
}

} // namespace vhid
