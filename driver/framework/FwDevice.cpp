#include "driver/framework/FwDevice.h"

#include "driver/framework/FwDeviceInit.h"
#include "driver/framework/FwDriverObject.h"
#include "driver/framework/FwQueue.h"
#include "driver/framework/FwRegistryKey.h"
#include "driver/framework/FwRequest.h"

#include <new>
#include <utility>

namespace vhid {

FwDevice::FwDevice(bool filter, std::shared_ptr<const FwRegistryStore> hardwareKey)
    : m_filter(filter), m_hardwareKey(std::move(hardwareKey))
{
}

FwDevice::~FwDevice()
{
    remove();
}

DriverStatus FwDevice::create(FwDeviceInit& init, const FwObjectAttributes& attributes, FwDevice** device)
{
    std::unique_ptr<FwDevice> created(new (std::nothrow) FwDevice(init.isFilter(), init.hardwareKey()));
    if (!created || !created->m_context.create(attributes))
        return DriverStatus::InsufficientResources;
    *device = init.driver().adoptDevice(std::move(created));
    return DriverStatus::Success;
}

DriverStatus FwDevice::openHardwareKey(FwRegistryKey* key) const
{
    if (!m_hardwareKey)
        return DriverStatus::ObjectNameNotFound;
    *key = FwRegistryKey(m_hardwareKey);
    return DriverStatus::Success;
}

DriverStatus FwDevice::allocateMemory(size_t size, FwMemory* memory)
{
    std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[size == 0 ? 1 : size]());
    if (!block)
        return DriverStatus::InsufficientResources;
    *memory = FwMemory(block.get(), size);
    std::lock_guard lock(m_memoryMutex);
    m_memoryBlocks.push_back(std::move(block));
    return DriverStatus::Success;
}

DriverStatus FwDevice::adoptQueue(std::unique_ptr<FwQueue> queue)
{
    if (queue->config().defaultQueue) {
        if (m_defaultQueue != nullptr)
            return DriverStatus::InvalidDeviceState;
        m_defaultQueue = queue.get();
    }
    m_queues.push_back(std::move(queue));
    return DriverStatus::Success;
}

void FwDevice::presentRequest(FwRequest& request)
{
    if (m_defaultQueue == nullptr) {
        request.complete(DriverStatus::InvalidDeviceRequest);
        return;
    }
    m_defaultQueue->present(request);
}

void FwDevice::remove()
{
    for (const auto& queue : m_queues)
        queue->purge();
}

} // namespace vhid
