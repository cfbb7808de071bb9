#pragma once

#include <memory>

namespace vhid {

class FwDriverObject;
class FwRegistryStore;

// What the plug-and-play side hands to the device-add callback: the settings
// the driver makes before it creates the device.
class FwDeviceInit {
public:
    FwDeviceInit(FwDriverObject& driver, std::shared_ptr<const FwRegistryStore> hardwareKey)
        : m_driver(driver), m_hardwareKey(std::move(hardwareKey)) {}

    // The device will sit as a filter in its device stack.
    void setFilter() { m_filter = true; }
    bool isFilter() const { return m_filter; }

    FwDriverObject& driver() const { return m_driver; }
    const std::shared_ptr<const FwRegistryStore>& hardwareKey() const { return m_hardwareKey; }

private:
    FwDriverObject& m_driver;
    std::shared_ptr<const FwRegistryStore> m_hardwareKey;
    bool m_filter = false;
};

} // namespace vhid
