#pragma once

#include "driver/framework/DriverStatus.h"

namespace vhid {

class FwRequest;
struct DEVICE_CONTEXT;
struct QUEUE_CONTEXT;

// Handlers of the HID requests that the default queue answers itself. Each
// returns the status to complete the request with and sets the bytes transferred.
DriverStatus GetString(FwRequest& request);
DriverStatus GetIndexedString(FwRequest& request);
DriverStatus GetDeviceAttributes(DEVICE_CONTEXT& deviceContext, FwRequest& request);
DriverStatus SetFeature(DEVICE_CONTEXT& deviceContext, FwRequest& request);
DriverStatus GetFeature(DEVICE_CONTEXT& deviceContext, FwRequest& request);
DriverStatus GetInputReport(const QUEUE_CONTEXT& queueContext, FwRequest& request);

} // namespace vhid
