/*
 * Runs a loop around one reused request: postRead sends it, and its completion stores the report
 * and posts it again until stop() or a failed read. Stored reports sit in a ring guarded by
 * m_mutex, while the pending and stopped flags are atomics that are read without the lock.
 */
#include "driver/loopback/HidClassReader.h"

#include "driver/HidRequestCode.h"
#include "driver/framework/FwTrace.h"
#include "driver/loopback/VirtualHidDevice.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace vhid {

HidClassReader::HidClassReader(VirtualHidDevice& device, size_t capacity)
    : m_device(device), m_reports(std::max<size_t>(capacity, 1))
{
}

bool HidClassReader::start()
{
    m_stopped.store(false, std::memory_order_release);
    if (!isReadPending())
        postRead();
    // A read refused during the send has already cleared the flag again, so this gives false.
    return isReadPending();
}

void HidClassReader::stop()
{
    m_stopped.store(true, std::memory_order_release);
}

std::vector<std::vector<uint8_t>> HidClassReader::takeReceived()
{
    std::lock_guard lock(m_mutex);
    std::vector<std::vector<uint8_t>> taken;
    taken.reserve(m_count);
    for (size_t i = 0; i < m_count; ++i) {
        // The index wraps round the ring: with 4 slots, m_first 3 and m_count 2, this reads slot 3
        // and then slot 0.
        const StoredReport& report = m_reports[(m_first + i) % m_reports.size()];
        taken.emplace_back(report.bytes.begin(), report.bytes.begin() + report.length);
    }
    m_first = 0;
    m_count = 0;
    return taken;
}

uint64_t HidClassReader::droppedCount() const
{
    std::lock_guard lock(m_mutex);
    return m_dropped;
}

void HidClassReader::setReportHandler(ReportHandler handler)
{
    // An empty function becomes a null pointer, which store() tests before calling.
    auto shared = handler ? std::make_shared<const ReportHandler>(std::move(handler)) : nullptr;
    std::lock_guard lock(m_mutex);
    m_handler = std::move(shared);
}

void HidClassReader::onReadCompleted(FwRequest& request, void* context)
{
    static_cast<HidClassReader*>(context)->readCompleted(request);
}

void HidClassReader::readCompleted(FwRequest& request)
{
    m_readPending.store(false, std::memory_order_release);
    if (!isSuccess(request.completionStatus())) {
        // Cancelled at removal, or refused: post nothing more.
        if (request.completionStatus() != DriverStatus::Cancelled)
            fwTrace("VirtualHid: read request failed, reading stops");
        return;
    }
    // The buffer stays ours until the next read is posted.
    const size_t length = std::min(request.information(), m_readBuffer.size());
    store(m_readBuffer.data(), length);
    if (!m_stopped.load(std::memory_order_acquire))
        postRead();
}

void HidClassReader::store(const uint8_t* report, size_t length)
{
    std::shared_ptr<const ReportHandler> handler;
    {
        std::lock_guard lock(m_mutex);
        // A full ring gives up its oldest report: with 4 slots and m_first 3, m_first becomes 0
        // and the new report lands in slot 3.
        if (m_count == m_reports.size()) {
            m_first = (m_first + 1) % m_reports.size();
            --m_count;
            ++m_dropped;
        }
        StoredReport& slot = m_reports[(m_first + m_count) % m_reports.size()];
        slot.length = static_cast<uint8_t>(length);
        std::memcpy(slot.bytes.data(), report, length);
        ++m_count;
        // The copied pointer keeps the handler alive after the unlock, even if setReportHandler
        // replaces it meanwhile.
        handler = m_handler;
    }
    if (handler)
        (*handler)(report, length);
}

void HidClassReader::postRead()
{
    m_readRequest.prepare(HidRequestCode::ReadReport, 0, m_readBuffer.data(), m_readBuffer.size());
    m_readRequest.setCompletionRoutine(&HidClassReader::onReadCompleted, this);
    // Set before sending, because the request can complete inside sendRequest; setting it
    // afterwards would overwrite the false stored by readCompleted.
    m_readPending.store(true, std::memory_order_release);
    m_device.sendRequest(m_readRequest);
}

} // namespace vhid
