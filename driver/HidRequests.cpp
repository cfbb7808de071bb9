/*
 * Answers the HID requests for strings, attributes, feature reports and the input report, by
 * copying into the request's buffer or working on its transfer packet. The packet-based handlers
 * first pass through one check of report id and size, so their fixed byte offsets stay inside the
 * stated size. Set feature changes the attributes that get feature and get attributes return, and
 * all three go through the same lock. No handler completes the request; the returned status is for
 * the caller to complete it with.
 */
#include "driver/HidRequests.h"

#include "driver/DeviceContext.h"
#include "driver/DeviceStrings.h"
#include "driver/QueueContext.h"
#include "driver/ReportDescriptor.h"
#include "driver/RequestHelpers.h"
#include "driver/framework/FwRequest.h"

#include <cstring>

namespace vhid {

namespace {

// Feature report 0x40: set needs id, command and three words; get returns the words after the id.
constexpr size_t kSetFeatureLength = 10;
// One id byte and three 16-bit words: 1 + 3 * 2 = 7.
constexpr size_t kGetFeatureLength = 7;
constexpr uint8_t kSetAttributesCommand = 0;

// Low byte first, so the bytes 0x34, 0x12 read as 0x1234. Working byte by byte makes the address's
// alignment irrelevant.
uint16_t readLe16(const uint8_t* bytes)
{
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

// Counterpart of readLe16: 0x1234 is stored as 0x34, 0x12. GetFeature writes at the odd offsets 1,
// 3 and 5, where a direct 16-bit store could be misaligned.
void writeLe16(uint8_t* bytes, uint16_t value)
{
    bytes[0] = static_cast<uint8_t>(value & 0xFF);
    bytes[1] = static_cast<uint8_t>(value >> 8);
}

using PacketRetrieval = DriverStatus (*)(FwRequest& request, HID_XFER_PACKET** packet);

// The packet of a feature or input-report request: report 0x40 with at least
// minimumLength bytes.
DriverStatus vendorReportPacket(FwRequest& request, PacketRetrieval retrieve, size_t minimumLength,
                                HID_XFER_PACKET** packet)
{
    // The caller picks the retrieval for its direction: set feature reads from the packet, the two
    // get handlers fill it.
    const DriverStatus status = retrieve(request, packet);
    if (!isSuccess(status))
        return status;
    if ((*packet)->id != kVendorReportId)
        return DriverStatus::InvalidParameter;
    if ((*packet)->size < minimumLength)
        return DriverStatus::InvalidBufferSize;
    return DriverStatus::Success;
}

// Copies under the lock, so a reader gets the old or the new set of ids and not a mix, and the
// lock is free again before the request is filled.
HID_DEVICE_ATTRIBUTES attributesSnapshot(DEVICE_CONTEXT& deviceContext)
{
    deviceContext.attributesLock.acquire();
    const HID_DEVICE_ATTRIBUTES attributes = deviceContext.hidAttributes;
    deviceContext.attributesLock.release();
    return attributes;
}

} // namespace

DriverStatus GetString(FwRequest& request)
{
    // Only the low 16 bits pick the string: 0x0409000E becomes 0x000E, which is 14, the
    // manufacturer.
    const auto stringId = static_cast<uint16_t>(GetStringIdFromRequest(request) & 0xFFFF);
    switch (stringId) {
    case kManufacturerStringId:
        return CopyToRequestBuffer(request, kManufacturerString, sizeof(kManufacturerString));
    case kProductStringId:
        return CopyToRequestBuffer(request, kProductString, sizeof(kProductString));
    case kSerialNumberStringId:
        return CopyToRequestBuffer(request, kSerialNumberString, sizeof(kSerialNumberString));
    default:
        return DriverStatus::InvalidParameter;
    }
}

DriverStatus GetIndexedString(FwRequest& request)
{
    const auto index = static_cast<uint16_t>(GetStringIdFromRequest(request) & 0xFFFF);
    if (index != kProductStringIndex)
        return DriverStatus::InvalidParameter;
    return CopyToRequestBuffer(request, kProductString, sizeof(kProductString));
}

DriverStatus GetDeviceAttributes(DEVICE_CONTEXT& deviceContext, FwRequest& request)
{
    const HID_DEVICE_ATTRIBUTES attributes = attributesSnapshot(deviceContext);
    return CopyToRequestBuffer(request, &attributes, sizeof(attributes));
}

DriverStatus SetFeature(DEVICE_CONTEXT& deviceContext, FwRequest& request)
{
    HID_XFER_PACKET* packet = nullptr;
    const DriverStatus status = vendorReportPacket(request, GetXferPacketForWrite, kSetFeatureLength, &packet);
    if (!isSuccess(status))
        return status;
    const uint8_t* const report = packet->data;
    if (report[1] != kSetAttributesCommand)
        return DriverStatus::NotImplemented;

    // The words lie at bytes 2 to 7 and change under one hold of the lock, so no snapshot pairs a
    // new vendor with an old product.
    deviceContext.attributesLock.acquire();
    deviceContext.hidAttributes.vendorId = readLe16(report + 2);
    deviceContext.hidAttributes.productId = readLe16(report + 4);
    deviceContext.hidAttributes.versionNumber = readLe16(report + 6);
    deviceContext.attributesLock.release();
    request.setInformation(kSetFeatureLength);
    return DriverStatus::Success;
}

DriverStatus GetFeature(DEVICE_CONTEXT& deviceContext, FwRequest& request)
{
    HID_XFER_PACKET* packet = nullptr;
    const DriverStatus status = vendorReportPacket(request, GetXferPacketForRead, kGetFeatureLength, &packet);
    if (!isSuccess(status))
        return status;

    const HID_DEVICE_ATTRIBUTES attributes = attributesSnapshot(deviceContext);
    uint8_t* const report = packet->data;
    // Byte 0 is left as it was; the three words fill bytes 1 to 6, which together make the 7 bytes
    // reported.
    writeLe16(report + 1, attributes.vendorId);
    writeLe16(report + 3, attributes.productId);
    writeLe16(report + 5, attributes.versionNumber);
    request.setInformation(kGetFeatureLength);
    return DriverStatus::Success;
}

DriverStatus GetInputReport(const QUEUE_CONTEXT& queueContext, FwRequest& request)
{
    HID_XFER_PACKET* packet = nullptr;
    const DriverStatus status = vendorReportPacket(request, GetXferPacketForRead, kVendorReportLength, &packet);
    if (!isSuccess(status))
        return status;

    uint8_t* const report = packet->data;
    report[0] = kVendorReportId;
    report[1] = queueContext.reportByte;
    // Every byte reported as transferred is written: the rest of the report is empty.
    std::memset(report + 2, 0, kVendorReportLength - 2);
    request.setInformation(kVendorReportLength);
    return DriverStatus::Success;
}

} // namespace vhid
