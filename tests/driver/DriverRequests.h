#pragma once

// Sends HID requests to the virtual HID device the way the HID class does.

#include "driver/framework/DriverStatus.h"
#include "driver/framework/FwRequest.h"
#include "driver/framework/HidClassTypes.h"
#include "driver/loopback/VirtualHidDevice.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vhidtest {

struct Completion {
    bool completed = false;
    vhid::DriverStatus status = vhid::DriverStatus::Success;
    size_t information = 0;
};

// A request whose answer lands in an output buffer (descriptors, strings, attributes).
Completion sendForOutput(vhid::VirtualHidDevice& device, uint32_t code, std::vector<uint8_t>& output,
                         uintptr_t type3Input = 0);

// A request that carries a HID_XFER_PACKET. requestLength is the output length
// (readSide) or the input length (write side) the request declares.
Completion sendPacket(vhid::VirtualHidDevice& device, uint32_t code, std::vector<uint8_t>& report,
                      uint8_t reportId, bool readSide, size_t requestLength = sizeof(vhid::HID_XFER_PACKET));

// A write of a report 0x40 (report id taken from its first byte).
Completion writeReport(vhid::VirtualHidDevice& device, std::vector<uint8_t> report,
                       uint32_t code = 0xB000F);

// A 65-byte report 0x40 carrying the payload: 40, L, payload, zeros.
std::vector<uint8_t> injectionReport(const std::vector<uint8_t>& payload);

// A read request kept alive until it completes; its buffer receives the report.
class PendingRead {
public:
    explicit PendingRead(size_t bufferLength = 65);
    void send(vhid::VirtualHidDevice& device);
    bool isCompleted() const { return m_request.isCompleted(); }
    vhid::DriverStatus status() const { return m_request.completionStatus(); }
    size_t information() const { return m_request.information(); }
    // The bytes the completion reported, as far as the buffer holds them.
    std::vector<uint8_t> received() const;

private:
    std::vector<uint8_t> m_buffer;
    vhid::FwRequest m_request;
};

// Collects the driver's trace lines while it lives. One at a time, on one thread.
class TraceCapture {
public:
    TraceCapture();
    ~TraceCapture();
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    const std::vector<std::string>& lines() const { return m_lines; }

private:
    static void collect(const char* message);

    std::vector<std::string> m_lines;
};

} // namespace vhidtest
