#pragma once

#include "driver/framework/DriverStatus.h"
#include "driver/framework/FwMemory.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace vhid {

class FwDevice;
class FwRegistryStore;

// An open registry key of a device.
class FwRegistryKey {
public:
    FwRegistryKey() = default;

    bool isOpen() const { return m_store != nullptr; }

    // ObjectNameNotFound when the value is missing or not a number.
    DriverStatus queryULong(std::string_view name, uint32_t* value) const;
    // Reads a binary value into memory owned by the device (released with it).
    DriverStatus queryMemory(std::string_view name, FwDevice& owner, FwMemory* memory) const;
    void close();

private:
    explicit FwRegistryKey(std::shared_ptr<const FwRegistryStore> store) : m_store(std::move(store)) {}

    std::shared_ptr<const FwRegistryStore> m_store;

    friend class FwDevice;
};

} // namespace vhid
