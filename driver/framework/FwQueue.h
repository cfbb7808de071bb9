#pragma once

#include "driver/framework/DriverStatus.h"
#include "driver/framework/FwObjectAttributes.h"
#include "driver/framework/FwObjectContext.h"

#include <cstddef>
#include <cstdint>
#include <mutex>

namespace vhid {

class FwDevice;
class FwQueue;
class FwRequest;

enum class FwDispatchType {
    Parallel, // every request is presented to the callback at once, on the sender's thread
    Manual,   // requests wait in arrival order until the driver retrieves them
};

using FwInternalDeviceControlCallback = void (*)(FwQueue& queue, FwRequest& request,
                                                 size_t outputBufferLength,
                                                 size_t inputBufferLength,
                                                 uint32_t ioControlCode);

struct FwQueueConfig {
    FwDispatchType dispatchType = FwDispatchType::Parallel;
    bool defaultQueue = false;
    bool powerManaged = true;
    FwInternalDeviceControlCallback internalDeviceControl = nullptr;
};

// An I/O queue of a device.
class FwQueue {
public:
    FwQueue(const FwQueue&) = delete;
    FwQueue& operator=(const FwQueue&) = delete;

    // Creates a queue owned by the device, with a context of the attributes' type.
    static DriverStatus create(FwDevice& device, const FwQueueConfig& config,
                               const FwObjectAttributes& attributes, FwQueue** queue);

    template <class Context>
    Context* context() const { return static_cast<Context*>(m_context.get()); }
    FwDevice& device() const { return m_device; }
    const FwQueueConfig& config() const { return m_config; }

    // Manual queue: removes and returns the oldest waiting request; NoMoreEntries
    // when none waits. Each waiting request is handed out exactly once.
    DriverStatus retrieveNextRequest(FwRequest** request);

    // ---- framework side
    // A new request for this queue: presented to the callback or kept waiting.
    void present(FwRequest& request);
    // A request forwarded by the driver; InvalidDeviceState after purge().
    DriverStatus enqueue(FwRequest& request);
    // Accepts no more requests and cancels every waiting one.
    void purge();
    size_t waitingCount() const;

private:
    FwQueue(FwDevice& device, const FwQueueConfig& config);

    FwDevice& m_device;
    FwQueueConfig m_config;
    FwObjectContext m_context;
    mutable std::mutex m_mutex;
    // Waiting requests in arrival order, linked through the requests themselves
    // so that queueing never allocates.
    FwRequest* m_head = nullptr;
    FwRequest* m_tail = nullptr;
    size_t m_waitingCount = 0;
    bool m_accepting = true;
};

} // namespace vhid
