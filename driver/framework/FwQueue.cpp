#include "driver/framework/FwQueue.h"

#include "driver/framework/FwDevice.h"
#include "driver/framework/FwRequest.h"

#include <memory>
#include <new>
#include <utility>

namespace vhid {

FwQueue::FwQueue(FwDevice& device, const FwQueueConfig& config)
    : m_device(device), m_config(config)
{
}

DriverStatus FwQueue::create(FwDevice& device, const FwQueueConfig& config,
                             const FwObjectAttributes& attributes, FwQueue** queue)
{
    std::unique_ptr<FwQueue> created(new (std::nothrow) FwQueue(device, config));
    if (!created || !created->m_context.create(attributes))
        return DriverStatus::InsufficientResources;
    FwQueue* const raw = created.get();
    const DriverStatus status = device.adoptQueue(std::move(created));
    if (!isSuccess(status))
        return status;
    *queue = raw;
    return DriverStatus::Success;
}

DriverStatus FwQueue::retrieveNextRequest(FwRequest** request)
{
    std::lock_guard lock(m_mutex);
    if (m_head == nullptr)
        return DriverStatus::NoMoreEntries;
    FwRequest* const oldest = m_head;
    m_head = oldest->m_nextWaiting;
    if (m_head == nullptr)
        m_tail = nullptr;
    oldest->m_nextWaiting = nullptr;
    --m_waitingCount;
    *request = oldest;
    return DriverStatus::Success;
}

void FwQueue::present(FwRequest& request)
{
    if (m_config.dispatchType == FwDispatchType::Manual) {
        const DriverStatus status = enqueue(request);
        if (!isSuccess(status))
            request.complete(status);
        return;
    }
    if (m_config.internalDeviceControl == nullptr) {
        request.complete(DriverStatus::InvalidDeviceRequest);
        return;
    }
    const FwRequestParameters parameters = request.parameters();
    m_config.internalDeviceControl(*this, request, parameters.outputBufferLength,
                                   parameters.inputBufferLength, parameters.ioControlCode);
}

DriverStatus FwQueue::enqueue(FwRequest& request)
{
    std::lock_guard lock(m_mutex);
    if (!m_accepting)
        return DriverStatus::InvalidDeviceState;
    request.m_nextWaiting = nullptr;
    if (m_tail != nullptr)
        m_tail->m_nextWaiting = &request;
    else
        m_head = &request;
    m_tail = &request;
    ++m_waitingCount;
    return DriverStatus::Success;
}

void FwQueue::purge()
{
    {
        std::lock_guard lock(m_mutex);
        m_accepting = false;
    }
    // Complete outside the lock: a completion routine may send a new request,
    // which the queue now refuses.
    FwRequest* request = nullptr;
    while (isSuccess(retrieveNextRequest(&request)))
        request->completeWithInformation(DriverStatus::Cancelled, 0);
}

size_t FwQueue::waitingCount() const
{
    std::lock_guard lock(m_mutex);
    return m_waitingCount;
}

} // namespace vhid
