#pragma once

#include "driver/framework/DriverStatus.h"

namespace vhid {

class FwDeviceInit;
class FwDriverObject;

// Registry values under the device's hardware key that replace the built-in
// report descriptor.
inline constexpr char kReadFromRegistryValue[] = "ReadFromRegistry";
inline constexpr char kReportDescriptorValue[] = "MyReportDescriptor";

// Entry point: makes the framework driver with EvtDeviceAdd as its device-add callback.
DriverStatus DriverEntry(FwDriverObject& driverObject);

// Builds the virtual HID device: filter device, context, queues, descriptors.
DriverStatus EvtDeviceAdd(FwDriverObject& driver, FwDeviceInit& deviceInit);

} // namespace vhid
