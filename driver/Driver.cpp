/*
 * Sets up the virtual HID device: the entry point registers the device-add callback, which makes
 * the device with its context, then the two queues, then the descriptors. The context ties these
 * together, since the request handlers later read the queues, attributes and descriptors from it.
 * A failure to make the device or a queue fails the add, while a failure to load a descriptor from
 * the registry only leads back to the built-in one.
 */
#include "driver/Driver.h"

#include "driver/DeviceContext.h"
#include "driver/Queue.h"
#include "driver/ReportDescriptor.h"
#include "driver/framework/FwDevice.h"
#include "driver/framework/FwDeviceInit.h"
#include "driver/framework/FwDriverObject.h"
#include "driver/framework/FwRegistryKey.h"
#include "driver/framework/FwTrace.h"

#include <cstdint>

namespace vhid {

namespace {

// "ReadFromRegistry" set and not 0.
bool registryOverrideEnabled(const FwDevice& device)
{
    // A key that cannot be opened and a value that cannot be read both count as off.
    FwRegistryKey key;
    if (!isSuccess(device.openHardwareKey(&key)))
        return false;
    uint32_t readFromRegistry = 0;
    const DriverStatus status = key.queryULong(kReadFromRegistryValue, &readFromRegistry);
    key.close();
    return isSuccess(status) && readFromRegistry != 0;
}

// Replaces the report descriptor with "MyReportDescriptor" when the registry
// asks for it; the built-in descriptor stays in force on any failure.
DriverStatus CheckRegistryForDescriptor(FwDevice& device)
{
    if (!registryOverrideEnabled(device))
        return DriverStatus::ObjectNameNotFound;

    FwRegistryKey key;
    DriverStatus status = device.openHardwareKey(&key);
    if (!isSuccess(status))
        return status;
    FwMemory memory;
    status = key.queryMemory(kReportDescriptorValue, device, &memory);
    key.close();
    if (!isSuccess(status)) {
        fwTrace("VirtualHid: no report descriptor in the registry, built-in one used");
        return status;
    }
    // The HID descriptor carries the length in 16 bits: a longer or empty value
    // cannot be described and is not used.
    if (memory.size() == 0 || memory.size() > UINT16_MAX) {
        fwTrace("VirtualHid: registry report descriptor has a bad length, built-in one used");
        return DriverStatus::InvalidBufferSize;
    }

    DEVICE_CONTEXT* const context = device.context<DEVICE_CONTEXT>();
    // The context keeps this raw pointer after the local handle is gone, so the buffer has to live
    // as long as the device.
    context->reportDescriptor = memory.buffer();
    context->readReportDescriptorFromRegistry = true;
    // The report descriptor request copies this many bytes from reportDescriptor, so pointer and
    // length must change together.
    context->hidDescriptor.descriptors[0].reportLength = static_cast<uint16_t>(memory.size());
    return DriverStatus::Success;
}

} // namespace

DriverStatus DriverEntry(FwDriverObject& driverObject)
{
    FwDriverConfig config;
    config.deviceAdd = EvtDeviceAdd;
    return driverObject.createDriver(config);
}

DriverStatus EvtDeviceAdd(FwDriverObject& driver, FwDeviceInit& deviceInit)
{
    (void)driver;
    deviceInit.setFilter();

    FwDevice* device = nullptr;
    DriverStatus status = FwDevice::create(deviceInit, fwContextAttributes<DEVICE_CONTEXT>(), &device);
    if (!isSuccess(status))
        return status;

    DEVICE_CONTEXT* const context = device->context<DEVICE_CONTEXT>();
    context->device = device;
    context->hidAttributes = defaultHidAttributes();

    status = QueueCreate(*device, &context->defaultQueue);
    if (!isSuccess(status))
        return status;
    status = ManualQueueCreate(*device, &context->manualQueue);
    if (!isSuccess(status))
        return status;

    // The built-in descriptor has to be in place first: the registry check overwrites only its
    // report length, and a later assignment would bring the built-in length back beside the
    // registry's bytes.
    context->hidDescriptor = builtInHidDescriptor();
    if (!isSuccess(CheckRegistryForDescriptor(*device))) {
        context->reportDescriptor = kReportDescriptor.data();
        context->readReportDescriptorFromRegistry = false;
    }
    return DriverStatus::Success;
}

} // namespace vhid
