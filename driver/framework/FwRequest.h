#pragma once

#include "driver/framework/DriverStatus.h"
#include "driver/framework/FwMemory.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace vhid {

class FwQueue;

// The parameters of an internal device-control request.
struct FwRequestParameters {
    uint32_t ioControlCode = 0;
    size_t inputBufferLength = 0;
    size_t outputBufferLength = 0;
};

class FwRequest;
using FwCompletionRoutine = void (*)(FwRequest& request, void* context);

// One I/O request. The driver side retrieves its buffers, reports the bytes
// transferred and completes it, or forwards it to another queue. The sender
// side (the HID class stand-in) prepares it and learns of its completion through
// a completion routine. The request object is owned by the sender; after the
// completion routine has run the framework does not touch it again, so the
// routine may prepare and send it anew.
class FwRequest {
public:
    FwRequest() = default;
    FwRequest(const FwRequest&) = delete;
    FwRequest& operator=(const FwRequest&) = delete;

    // ---- sender side
    // Resets the request for a new round: control code, buffers, no completion.
    // The input side of a HID request is described by its length only: its data
    // arrive through the user buffer or the type-3 input value.
    void prepare(uint32_t ioControlCode, size_t inputLength, void* outputBuffer, size_t outputLength);
    // The caller's buffer, through which the HID class passes a HID_XFER_PACKET.
    void setUserBuffer(void* userBuffer) { m_userBuffer = userBuffer; }
    // The value the HID class passes in place of an input buffer pointer.
    void setType3InputValue(uintptr_t value) { m_type3Input = value; }
    void setCompletionRoutine(FwCompletionRoutine routine, void* context);

    bool isCompleted() const { return m_completed.load(std::memory_order_acquire); }
    DriverStatus completionStatus() const { return m_status; }
    size_t information() const { return m_information; }

    // ---- driver side
    const FwRequestParameters& parameters() const { return m_parameters; }
    // The output buffer when it holds at least minimumLength bytes, else BufferTooSmall.
    DriverStatus retrieveOutputBuffer(size_t minimumLength, uint8_t** buffer, size_t* length);
    // The output buffer as a memory object; BufferTooSmall when there is none.
    DriverStatus retrieveOutputMemory(FwMemory* memory);
    void* userBuffer() const { return m_userBuffer; }
    uintptr_t type3InputValue() const { return m_type3Input; }

    // The number of bytes transferred, reported with the completion.
    void setInformation(size_t information) { m_information = information; }
    void complete(DriverStatus status);
    void completeWithInformation(DriverStatus status, size_t information);

    // Hands the request to another queue of the same device.
    DriverStatus forwardToQueue(FwQueue& queue);

private:
    FwRequestParameters m_parameters;
    void* m_outputBuffer = nullptr;
    void* m_userBuffer = nullptr;
    uintptr_t m_type3Input = 0;
    size_t m_information = 0;
    DriverStatus m_status = DriverStatus::Success;
    std::atomic<bool> m_completed{false};
    FwCompletionRoutine m_completionRoutine = nullptr;
    void* m_completionContext = nullptr;
    FwRequest* m_nextWaiting = nullptr; // link of a manual queue, guarded by its lock

    friend class FwQueue;
};

} // namespace vhid
