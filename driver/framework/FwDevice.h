#pragma once

#include "driver/framework/DriverStatus.h"
#include "driver/framework/FwMemory.h"
#include "driver/framework/FwObjectAttributes.h"
#include "driver/framework/FwObjectContext.h"

#include <memory>
#include <mutex>
#include <vector>

namespace vhid {

class FwDeviceInit;
class FwQueue;
class FwRegistryKey;
class FwRegistryStore;
class FwRequest;

// A device object of the framework: its context, its queues, the memory it
// owns and its registry key.
class FwDevice {
public:
    FwDevice(const FwDevice&) = delete;
    FwDevice& operator=(const FwDevice&) = delete;
    ~FwDevice();

    // Creates the device, owned by the driver object of init.
    static DriverStatus create(FwDeviceInit& init, const FwObjectAttributes& attributes, FwDevice** device);

    template <class Context>
    Context* context() const { return static_cast<Context*>(m_context.get()); }
    bool isFilter() const { return m_filter; }

    // Opens the device's hardware (device-instance) key for reading.
    DriverStatus openHardwareKey(FwRegistryKey* key) const;
    // A zeroed block released with the device.
    DriverStatus allocateMemory(size_t size, FwMemory* memory);

    // ---- framework side
    DriverStatus adoptQueue(std::unique_ptr<FwQueue> queue);
    // Presents a new request to the default queue.
    void presentRequest(FwRequest& request);
    // Purges every queue: waiting requests are cancelled, new ones refused.
    void remove();

private:
    FwDevice(bool filter, std::shared_ptr<const FwRegistryStore> hardwareKey);

    bool m_filter;
    std::shared_ptr<const FwRegistryStore> m_hardwareKey;
    FwObjectContext m_context;
    std::vector<std::unique_ptr<FwQueue>> m_queues;
    FwQueue* m_defaultQueue = nullptr;
    std::mutex m_memoryMutex;
    std::vector<std::unique_ptr<uint8_t[]>> m_memoryBlocks;
};

} // namespace vhid
