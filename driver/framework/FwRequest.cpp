#include "driver/framework/FwRequest.h"

#include "driver/framework/FwQueue.h"

namespace vhid {

void FwRequest::prepare(uint32_t ioControlCode, size_t inputLength, void* outputBuffer, size_t outputLength)
{
    m_parameters = {ioControlCode, inputLength, outputLength};
    m_outputBuffer = outputBuffer;
    m_userBuffer = nullptr;
    m_type3Input = 0;
    m_information = 0;
    m_status = DriverStatus::Success;
    m_completionRoutine = nullptr;
    m_completionContext = nullptr;
    m_completed.store(false, std::memory_order_release);
}

void FwRequest::setCompletionRoutine(FwCompletionRoutine routine, void* context)
{
    m_completionRoutine = routine;
    m_completionContext = context;
}

DriverStatus FwRequest::retrieveOutputBuffer(size_t minimumLength, uint8_t** buffer, size_t* length)
{
    if (m_outputBuffer == nullptr || m_parameters.outputBufferLength == 0
        || m_parameters.outputBufferLength < minimumLength)
        return DriverStatus::BufferTooSmall;
    *buffer = static_cast<uint8_t*>(m_outputBuffer);
    if (length != nullptr)
        *length = m_parameters.outputBufferLength;
    return DriverStatus::Success;
}

DriverStatus FwRequest::retrieveOutputMemory(FwMemory* memory)
{
    if (m_outputBuffer == nullptr || m_parameters.outputBufferLength == 0)
        return DriverStatus::BufferTooSmall;
    *memory = FwMemory(static_cast<uint8_t*>(m_outputBuffer), m_parameters.outputBufferLength);
    return DriverStatus::Success;
}

void FwRequest::complete(DriverStatus status)
{
    m_status = status;
    // Take the routine before marking completion: once marked, the sender may
    // reuse the request on another thread.
    const FwCompletionRoutine routine = m_completionRoutine;
    void* const context = m_completionContext;
    m_completionRoutine = nullptr;
    m_completed.store(true, std::memory_order_release);
    if (routine != nullptr)
        routine(*this, context);
}

void FwRequest::completeWithInformation(DriverStatus status, size_t information)
{
    m_information = information;
    complete(status);
}

DriverStatus FwRequest::forwardToQueue(FwQueue& queue)
{
    return queue.enqueue(*this);
}

} // namespace vhid
