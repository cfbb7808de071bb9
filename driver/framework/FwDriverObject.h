#pragma once

#include "driver/framework/DriverStatus.h"

#include <memory>
#include <vector>

namespace vhid {

class FwDevice;
class FwDeviceInit;
class FwDriverObject;

using FwDeviceAddCallback = DriverStatus (*)(FwDriverObject& driver, FwDeviceInit& deviceInit);

struct FwDriverConfig {
    FwDeviceAddCallback deviceAdd = nullptr;
};

// The driver object the system passes to the driver's entry point. It owns the
// devices the driver creates.
class FwDriverObject {
public:
    FwDriverObject() = default;
    FwDriverObject(const FwDriverObject&) = delete;
    FwDriverObject& operator=(const FwDriverObject&) = delete;
    ~FwDriverObject();

    // Makes this the framework driver of the entry point, with its callbacks.
    DriverStatus createDriver(const FwDriverConfig& config);

    // ---- framework side (plug and play)
    // Runs the device-add callback for a new device; InvalidDeviceState before createDriver().
    DriverStatus addDevice(FwDeviceInit& deviceInit);
    FwDevice* adoptDevice(std::unique_ptr<FwDevice> device);
    // The device added last, or none.
    FwDevice* lastDevice() const { return m_devices.empty() ? nullptr : m_devices.back().get(); }
    // Removes every device: their queues are purged and they are released.
    void removeDevices();

private:
    FwDriverConfig m_config;
    bool m_created = false;
    std::vector<std::unique_ptr<FwDevice>> m_devices;
};

} // namespace vhid
