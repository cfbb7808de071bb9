#include "driver/framework/FwRegistryKey.h"

#include "driver/framework/FwDevice.h"
#include "driver/framework/FwRegistryStore.h"

#include <vector>

namespace vhid {

DriverStatus FwRegistryKey::queryULong(std::string_view name, uint32_t* value) const
{
    if (!m_store)
        return DriverStatus::InvalidDeviceState;
    return m_store->readDword(name, value) ? DriverStatus::Success : DriverStatus::ObjectNameNotFound;
}

DriverStatus FwRegistryKey::queryMemory(std::string_view name, FwDevice& owner, FwMemory* memory) const
{
    if (!m_store)
        return DriverStatus::InvalidDeviceState;
    std::vector<uint8_t> bytes;
    if (!m_store->readBinary(name, &bytes))
        return DriverStatus::ObjectNameNotFound;
    FwMemory block;
    const DriverStatus status = owner.allocateMemory(bytes.size(), &block);
    if (!isSuccess(status))
        return status;
    const DriverStatus copied = block.copyFromBuffer(0, bytes.data(), bytes.size());
    if (!isSuccess(copied))
        return copied;
    *memory = block;
    return DriverStatus::Success;
}

void FwRegistryKey::close()
{
    m_store.reset();
}

} // namespace vhid
