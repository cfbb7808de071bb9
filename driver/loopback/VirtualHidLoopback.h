#pragma once

#include "driver/loopback/HidClassReader.h"
#include "driver/loopback/VirtualHidDevice.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace vhid {

class FwRegistryStore;

// The virtual HID device as the main program sees it on the host: the driver
// with a HID class stand-in on both sides. Writing a 65-byte output report 0x40
// (`VISUALHIDREPORT`) to its vendor collection completes the pending read with
// the input report it carries, which the reader keeps (takeReceived) and hands
// to the report handler.
//
// writeOutputReport() may be called from any thread. One write at a time always
// finds a read pending; writes that race each other may find the read taken and
// fail, as on the real device.
class VirtualHidLoopback {
public:
    static constexpr size_t kOutputReportLength = 65;

    VirtualHidLoopback();
    explicit VirtualHidLoopback(std::shared_ptr<const FwRegistryStore> hardwareKey);
    ~VirtualHidLoopback();

    VirtualHidLoopback(const VirtualHidLoopback&) = delete;
    VirtualHidLoopback& operator=(const VirtualHidLoopback&) = delete;

    // The driver started and a read is waiting for a report.
    bool isOpen() const;

    // One write of the vendor collection: data must be one whole 65-byte report.
    // True when the driver accepted it (an ignored report also counts as
    // accepted); false for a wrong length or when no read was pending.
    bool writeOutputReport(const uint8_t* data, size_t len);

    // The inner input reports received since the last call, oldest first.
    std::vector<std::vector<uint8_t>> takeReceived();
    uint64_t droppedReportCount() const;
    // Called on the writer's thread for each inner report; see HidClassReader.
    void setReportHandler(HidClassReader::ReportHandler handler);

    // The device, for sending other HID requests (descriptors, features, strings).
    VirtualHidDevice& device() { return m_device; }

private:
    VirtualHidDevice m_device;
    HidClassReader m_reader;
};

} // namespace vhid
