#pragma once

#include "driver/framework/FwSpinLock.h"
#include "driver/framework/HidClassTypes.h"

#include <cstdint>

namespace vhid {

class FwDevice;
class FwQueue;

// The driver's state for one virtual HID device.
struct DEVICE_CONTEXT {
    FwDevice* device;
    FwQueue* defaultQueue;
    FwQueue* manualQueue;
    HID_DEVICE_ATTRIBUTES hidAttributes;
    HID_DESCRIPTOR hidDescriptor;
    const uint8_t* reportDescriptor;
    bool readReportDescriptorFromRegistry;
    // Guards hidAttributes: set feature may run beside get feature and get attributes.
    FwSpinLock attributesLock;
};

} // namespace vhid
