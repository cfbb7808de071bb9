/*
 * Creates the device's two queues and dispatches the HID requests that arrive on the default one.
 * Requests other than reads are completed before the handler returns, but a read is parked in the
 * manual queue. A later write takes one parked read, copies its payload into that read's buffer
 * and completes it, so what is written to the device comes back as input. Both queue contexts
 * point to the shared device context, where the handler finds the manual queue.
 */
#include "driver/Queue.h"

#include "driver/DeviceContext.h"
#include "driver/HidRequestCode.h"
#include "driver/HidRequests.h"
#include "driver/QueueContext.h"
#include "driver/ReportDescriptor.h"
#include "driver/RequestHelpers.h"
#include "driver/framework/FwDevice.h"
#include "driver/framework/FwQueue.h"
#include "driver/framework/FwRequest.h"
#include "driver/framework/FwTrace.h"

#include <algorithm>
#include <cstring>

namespace vhid {

namespace {

// A written report 0x40: id, payload length, then the payload (one input report).
constexpr size_t kInjectedHeaderLength = 2;
constexpr size_t kMaxInjectedPayload = kVendorReportLength - kInjectedHeaderLength; // 63

// The length comes from the HID descriptor, so the size announced there and the number of bytes
// offered here agree.
DriverStatus copyReportDescriptor(const DEVICE_CONTEXT& deviceContext, FwRequest& request)
{
    return CopyToRequestBuffer(request, deviceContext.reportDescriptor,
                               deviceContext.hidDescriptor.descriptors[0].reportLength);
}

DriverStatus copyHidDescriptor(const DEVICE_CONTEXT& deviceContext, FwRequest& request)
{
    const HID_DESCRIPTOR descriptor = deviceContext.hidDescriptor;
    return CopyToRequestBuffer(request, &descriptor, descriptor.length);
}

} // namespace

DriverStatus QueueCreate(FwDevice& device, FwQueue** queue)
{
    FwQueueConfig config;
    // Parallel dispatch lets several requests be in the handler at once, so state they change,
    // such as the attributes, needs its own lock.
    config.dispatchType = FwDispatchType::Parallel;
    config.defaultQueue = true;
    config.powerManaged = true;
    config.internalDeviceControl = EvtIoInternalDeviceControl;

    FwQueue* created = nullptr;
    const DriverStatus status = FwQueue::create(device, config, fwContextAttributes<QUEUE_CONTEXT>(), &created);
    if (!isSuccess(status))
        return status;
    QUEUE_CONTEXT* const context = created->context<QUEUE_CONTEXT>();
    context->queue = created;
    context->deviceContext = device.context<DEVICE_CONTEXT>();
    context->reportByte = 0;
    *queue = created;
    return DriverStatus::Success;
}

DriverStatus ManualQueueCreate(FwDevice& device, FwQueue** queue)
{
    FwQueueConfig config;
    config.dispatchType = FwDispatchType::Manual;
    config.powerManaged = false; // reads stay queued across power transitions

    FwQueue* created = nullptr;
    const DriverStatus status =
        FwQueue::create(device, config, fwContextAttributes<MANUAL_QUEUE_CONTEXT>(), &created);
    if (!isSuccess(status))
        return status;
    MANUAL_QUEUE_CONTEXT* const context = created->context<MANUAL_QUEUE_CONTEXT>();
    context->queue = created;
    context->deviceContext = device.context<DEVICE_CONTEXT>();
    *queue = created;
    return DriverStatus::Success;
}

void EvtIoInternalDeviceControl(FwQueue& queue, FwRequest& request, size_t outputBufferLength,
                                size_t inputBufferLength, uint32_t ioControlCode)
{
    (void)outputBufferLength;
    (void)inputBufferLength;
    QUEUE_CONTEXT* const queueContext = queue.context<QUEUE_CONTEXT>();
    DEVICE_CONTEXT& deviceContext = *queueContext->deviceContext;
    DriverStatus status = DriverStatus::NotImplemented;
    bool completeRequest = true;

    switch (ioControlCode) {
    case HidRequestCode::GetDeviceDescriptor:
        status = copyHidDescriptor(deviceContext, request);
        break;
    case HidRequestCode::GetReportDescriptor:
        status = copyReportDescriptor(deviceContext, request);
        break;
    case HidRequestCode::ReadReport:
        // The read waits in the manual queue until a written report completes it.
        status = request.forwardToQueue(*deviceContext.manualQueue);
        // Once forwarded, the read belongs to the manual queue and a write running in parallel may
        // already have completed it, so it must not be completed here. If forwarding fails, it is
        // completed below with the failure status.
        completeRequest = !isSuccess(status);
        break;
    case HidRequestCode::WriteReport:
    case HidRequestCode::SetOutputReport:
        status = InjectInputReport(*deviceContext.manualQueue, request);
        break;
    case HidRequestCode::GetString:
        status = GetString(request);
        break;
    case HidRequestCode::GetIndexedString:
        status = GetIndexedString(request);
        break;
    case HidRequestCode::GetDeviceAttributes:
        status = GetDeviceAttributes(deviceContext, request);
        break;
    case HidRequestCode::SetFeature:
        status = SetFeature(deviceContext, request);
        break;
    case HidRequestCode::GetFeature:
        status = GetFeature(deviceContext, request);
        break;
    case HidRequestCode::GetInputReport:
        status = GetInputReport(*queueContext, request);
        break;
    default:
        status = DriverStatus::NotImplemented;
        break;
    }

    if (completeRequest)
        request.complete(status);
}

// Turns a written report into the answer to a waiting read. A report with a wrong id or length is
// logged and still gives success with nothing delivered, while a valid one with no read waiting
// gives InvalidParameter; nothing is stored for a later read.
DriverStatus InjectInputReport(FwQueue& manualQueue, FwRequest& request)
{
    HID_XFER_PACKET* packet = nullptr;
    DriverStatus status = GetXferPacketForWrite(request, &packet);
    if (!isSuccess(status))
        return status;

    if (packet->id != kVendorReportId) {
        fwTrace("VirtualHid: written report is not report 0x40, ignored");
        return DriverStatus::Success;
    }
    // Must come before data[1] is read and before the subtraction below, which is unsigned and
    // would wrap for a size of 0 or 1.
    if (packet->size < kInjectedHeaderLength) {
        fwTrace("VirtualHid: written report shorter than its header, ignored");
        return DriverStatus::Success;
    }
    const size_t payloadLength = packet->data[1];
    // With a size of 10, a length byte of 8 passes (10 - 2 = 8) and 9 is refused; 64 is refused
    // whatever the size.
    if (payloadLength > kMaxInjectedPayload
        || payloadLength > packet->size - kInjectedHeaderLength) {
        fwTrace("VirtualHid: payload length of a written report out of range, ignored");
        return DriverStatus::Success;
    }

    // A read is taken only after the written report has passed its checks, so a bad report does
    // not use up a waiting read.
    FwRequest* readRequest = nullptr;
    status = manualQueue.retrieveNextRequest(&readRequest);
    if (!isSuccess(status))
        return DriverStatus::InvalidParameter; // no read pending: the report is dropped

    uint8_t* readBuffer = nullptr;
    size_t readBufferLength = 0;
    status = readRequest->retrieveOutputBuffer(payloadLength, &readBuffer, &readBufferLength);
    if (!isSuccess(status)) {
        // The read has left the queue, so it must be completed on this path too, or its sender
        // would go on waiting.
        readRequest->completeWithInformation(status, 0);
        return DriverStatus::InvalidParameter;
    }

    // The two header bytes are left out: with a length of 8, bytes 2 to 9 of the packet become
    // bytes 0 to 7 of the read.
    std::memcpy(readBuffer, packet->data + kInjectedHeaderLength,
                std::min(payloadLength, readBufferLength));
    // Only the read is completed here; the write gets its count below and is completed by
    // EvtIoInternalDeviceControl.
    readRequest->completeWithInformation(DriverStatus::Success, payloadLength);
    request.setInformation(payloadLength);
    return DriverStatus::Success;
}

} // namespace vhid
