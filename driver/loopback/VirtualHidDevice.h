#pragma once

#include "driver/framework/DriverStatus.h"
#include "driver/framework/FwDriverObject.h"

#include <memory>

namespace vhid {

class FwDevice;
class FwRegistryStore;
class FwRequest;

// The virtual HID device on the host: loads the driver (DriverEntry), adds one
// device (EvtDeviceAdd) with the given hardware registry key and passes requests
// to it the way the HID class does. Requests may be sent from several threads;
// remove() and destruction need every sender to have finished.
class VirtualHidDevice {
public:
    VirtualHidDevice(); // with an empty hardware key
    explicit VirtualHidDevice(std::shared_ptr<const FwRegistryStore> hardwareKey);
    ~VirtualHidDevice();

    VirtualHidDevice(const VirtualHidDevice&) = delete;
    VirtualHidDevice& operator=(const VirtualHidDevice&) = delete;

    // The status of loading the driver and adding the device.
    DriverStatus startStatus() const { return m_startStatus; }
    bool isStarted() const { return m_device != nullptr; }

    // Sends a request to the device's default queue. Most requests are complete
    // on return; a read completes later, when a written report takes it.
    // Without a device the request completes with InvalidDeviceState.
    void sendRequest(FwRequest& request);

    // Removes the device: pending reads complete with Cancelled.
    void remove();

private:
    FwDriverObject m_driverObject;
    FwDevice* m_device = nullptr;
    DriverStatus m_startStatus = DriverStatus::InvalidDeviceState;
};

} // namespace vhid
