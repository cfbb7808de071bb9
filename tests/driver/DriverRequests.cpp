/*
 * Builds framework requests, sends them to a virtual HID device and returns a snapshot of how each
 * one ended. writeReport goes through sendPacket, which wraps the report in a packet, while
 * PendingRead keeps its request and buffer as members so that the device can complete it after
 * send has returned. TraceCapture links the trace sink, a plain function pointer, to the live
 * object through one file-level pointer.
 */
#include "DriverRequests.h"

#include "driver/HidRequestCode.h"
#include "driver/framework/FwTrace.h"

#include <algorithm>

namespace vhidtest {

using vhid::FwRequest;
using vhid::HID_XFER_PACKET;

namespace {

TraceCapture* g_traceCapture = nullptr;

Completion completionOf(const FwRequest& request)
{
    return {request.isCompleted(), request.completionStatus(), request.information()};
}

} // namespace

Completion sendForOutput(vhid::VirtualHidDevice& device, uint32_t code, std::vector<uint8_t>& output,
                         uintptr_t type3Input)
{
    FwRequest request;
    request.prepare(code, 0, output.empty() ? nullptr : output.data(), output.size());
    request.setType3InputValue(type3Input);
    device.sendRequest(request);
    return completionOf(request);
}

Completion sendPacket(vhid::VirtualHidDevice& device, uint32_t code, std::vector<uint8_t>& report,
                      uint8_t reportId, bool readSide, size_t requestLength)
{
    // The packet points at the caller's bytes rather than a copy, so the answer to a get request
    // lands directly in report.
    HID_XFER_PACKET packet{report.empty() ? nullptr : report.data(), static_cast<uint32_t>(report.size()),
                           reportId};
    FwRequest request;
    // Only the declared length moves between the output and the input side; in both cases the
    // device can reach the packet through the user buffer set below.
    if (readSide)
        request.prepare(code, 0, &packet, requestLength);
    else
        request.prepare(code, requestLength, nullptr, 0);
    request.setUserBuffer(&packet);
    device.sendRequest(request);
    return completionOf(request);
}

Completion writeReport(vhid::VirtualHidDevice& device, std::vector<uint8_t> report, uint32_t code)
{
    const uint8_t reportId = report.empty() ? 0 : report[0];
    return sendPacket(device, code, report, reportId, false);
}

std::vector<uint8_t> injectionReport(const std::vector<uint8_t>& payload)
{
    std::vector<uint8_t> report(65, 0);
    report[0] = 0x40;
    report[1] = static_cast<uint8_t>(payload.size());
    // After the id and length bytes 65 - 2 = 63 bytes are left, so the copy stops there, whatever
    // the payload's size.
    std::copy_n(payload.begin(), std::min<size_t>(payload.size(), 63), report.begin() + 2);
    return report;
}

PendingRead::PendingRead(size_t bufferLength) : m_buffer(bufferLength, 0xEE) {}

void PendingRead::send(vhid::VirtualHidDevice& device)
{
    m_request.prepare(vhid::HidRequestCode::ReadReport, 0, m_buffer.empty() ? nullptr : m_buffer.data(),
                      m_buffer.size());
    device.sendRequest(m_request);
}

std::vector<uint8_t> PendingRead::received() const
{
    // The reported count comes from the device, so it is capped at the buffer size to keep the end
    // iterator in range.
    const size_t length = std::min(m_request.information(), m_buffer.size());
    return {m_buffer.begin(), m_buffer.begin() + static_cast<std::ptrdiff_t>(length)};
}

TraceCapture::TraceCapture()
{
    // The target is set before the sink is installed, and the destructor undoes this in reverse,
    // so the sink is not installed without a target.
    g_traceCapture = this;
    vhid::fwSetTraceSink(&TraceCapture::collect);
}

TraceCapture::~TraceCapture()
{
    vhid::fwSetTraceSink(nullptr);
    g_traceCapture = nullptr;
}

void TraceCapture::collect(const char* message)
{
    if (g_traceCapture != nullptr)
        g_traceCapture->m_lines.emplace_back(message);
}

} // namespace vhidtest
