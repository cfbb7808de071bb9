#pragma once

#include <cstdint>

namespace vhid {

class FwQueue;
struct DEVICE_CONTEXT;

// Context of the default (parallel) queue.
struct QUEUE_CONTEXT {
    FwQueue* queue;
    DEVICE_CONTEXT* deviceContext;
    uint8_t reportByte; // 0 from creation on; returned by the get-input-report request
};

// Context of the manual queue that holds the HID class's pending reads.
struct MANUAL_QUEUE_CONTEXT {
    FwQueue* queue;
    DEVICE_CONTEXT* deviceContext;
};

} // namespace vhid
