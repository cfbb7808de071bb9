#pragma once

#include "driver/framework/DriverStatus.h"
#include "driver/framework/HidClassTypes.h"

#include <cstddef>
#include <cstdint>

namespace vhid {

class FwRequest;

// Copies length bytes to the start of the request's output buffer and reports
// them as transferred; InvalidBufferSize when the buffer is smaller.
DriverStatus CopyToRequestBuffer(FwRequest& request, const void* source, size_t length);

// The HID_XFER_PACKET the HID class passes with a request. The read form needs
// an output length, the write form an input length, of at least the packet's size.
DriverStatus GetXferPacketForRead(FwRequest& request, HID_XFER_PACKET** packet);
DriverStatus GetXferPacketForWrite(FwRequest& request, HID_XFER_PACKET** packet);

// The string id (low 16 bits) and language id (high 16 bits) of a string request.
uint32_t GetStringIdFromRequest(const FwRequest& request);

} // namespace vhid
