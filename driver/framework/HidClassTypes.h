#pragma once

// Records exchanged between the HID class driver and a HID minidriver.

#include <cstddef>
#include <cstdint>

namespace vhid {

// The report the HID class hands over with write, feature and input-report
// requests: the caller's bytes, their count and the report id.
struct HID_XFER_PACKET {
    uint8_t* data;
    uint32_t size;
    uint8_t id;
};
static_assert(sizeof(void*) != 8 || sizeof(HID_XFER_PACKET) == 16);

struct HID_DEVICE_ATTRIBUTES {
    uint32_t size;
    uint16_t vendorId;
    uint16_t productId;
    uint16_t versionNumber;
    uint16_t reserved[11];
};
static_assert(sizeof(HID_DEVICE_ATTRIBUTES) == 32);
static_assert(offsetof(HID_DEVICE_ATTRIBUTES, vendorId) == 4);
static_assert(offsetof(HID_DEVICE_ATTRIBUTES, versionNumber) == 8);

#pragma pack(push, 1)
struct HID_DESCRIPTOR_ENTRY {
    uint8_t reportType;
    uint16_t reportLength;
};

struct HID_DESCRIPTOR {
    uint8_t length;
    uint8_t descriptorType;
    uint16_t hidVersion;
    uint8_t country;
    uint8_t descriptorCount;
    HID_DESCRIPTOR_ENTRY descriptors[1];
};
#pragma pack(pop)
static_assert(sizeof(HID_DESCRIPTOR) == 9);
static_assert(offsetof(HID_DESCRIPTOR, descriptors) == 6);

} // namespace vhid
