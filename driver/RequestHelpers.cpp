#include "driver/RequestHelpers.h"

#include "driver/framework/FwMemory.h"
#include "driver/framework/FwRequest.h"
#include "driver/framework/FwTrace.h"

namespace vhid {

namespace {

DriverStatus checkedPacket(FwRequest& request, size_t requestLength, HID_XFER_PACKET** packet)
{
    if (requestLength < sizeof(HID_XFER_PACKET))
        return DriverStatus::BufferTooSmall;
    auto* const candidate = static_cast<HID_XFER_PACKET*>(request.userBuffer());
    if (candidate == nullptr || (candidate->data == nullptr && candidate->size != 0)) {
        fwTrace("VirtualHid: request without a report buffer");
        return DriverStatus::InvalidParameter;
    }
    *packet = candidate;
    return DriverStatus::Success;
}

} // namespace

DriverStatus CopyToRequestBuffer(FwRequest& request, const void* source, size_t length)
{
    FwMemory memory;
    DriverStatus status = request.retrieveOutputMemory(&memory);
    if (!isSuccess(status))
        return status;
    if (memory.size() < length)
        return DriverStatus::InvalidBufferSize;
    status = memory.copyFromBuffer(0, source, length);
    if (!isSuccess(status))
        return status;
    request.setInformation(length);
    return DriverStatus::Success;
}

DriverStatus GetXferPacketForRead(FwRequest& request, HID_XFER_PACKET** packet)
{
    return checkedPacket(request, request.parameters().outputBufferLength, packet);
}

DriverStatus GetXferPacketForWrite(FwRequest& request, HID_XFER_PACKET** packet)
{
    return checkedPacket(request, request.parameters().inputBufferLength, packet);
}

uint32_t GetStringIdFromRequest(const FwRequest& request)
{
    return static_cast<uint32_t>(request.type3InputValue());
}

} // namespace vhid
