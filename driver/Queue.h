#pragma once

#include "driver/framework/DriverStatus.h"

#include <cstddef>
#include <cstdint>

namespace vhid {

class FwDevice;
class FwQueue;
class FwRequest;

// Creates the device's default queue (parallel, receives every request).
DriverStatus QueueCreate(FwDevice& device, FwQueue** queue);
// Creates the manual queue that keeps the HID class's pending reads.
DriverStatus ManualQueueCreate(FwDevice& device, FwQueue** queue);

// The default queue's handler of HID requests.
void EvtIoInternalDeviceControl(FwQueue& queue, FwRequest& request, size_t outputBufferLength,
                                size_t inputBufferLength, uint32_t ioControlCode);

// Completes the oldest pending read with the input report that a written
// report 0x40 carries.
DriverStatus InjectInputReport(FwQueue& manualQueue, FwRequest& request);

} // namespace vhid
