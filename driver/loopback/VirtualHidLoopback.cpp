/*
 * Joins a device and a reader into a loop: a write is wrapped in a request and sent to the device,
 * and the report it carries comes back through the reader's pending read. The reader is started
 * only if the device started, and the calls for received reports pass straight to it.
 */
#include "driver/loopback/VirtualHidLoopback.h"

#include "driver/HidRequestCode.h"
#include "driver/framework/FwRequest.h"
#include "driver/framework/FwTrace.h"
#include "driver/framework/HidClassTypes.h"
#include "driver/framework/MemoryRegistryStore.h"

#include <array>
#include <cstring>
#include <utility>

namespace vhid {

VirtualHidLoopback::VirtualHidLoopback()
    : VirtualHidLoopback(std::make_shared<MemoryRegistryStore>())
{
}

VirtualHidLoopback::VirtualHidLoopback(std::shared_ptr<const FwRegistryStore> hardwareKey)
    : m_device(std::move(hardwareKey)), m_reader(m_device)
{
    if (m_device.isStarted())
        m_reader.start();
}

VirtualHidLoopback::~VirtualHidLoopback()
{
    // Stopping comes first, so that a read completing before the removal does not post another
    // one.
    m_reader.stop();
    m_device.remove(); // cancels the pending read before the reader goes
}

bool VirtualHidLoopback::isOpen() const
{
    return m_device.isStarted() && m_reader.isReadPending();
}

bool VirtualHidLoopback::writeOutputReport(const uint8_t* data, size_t len)
{
    if (data == nullptr || len != kOutputReportLength) {
        fwTrace("VirtualHid: a write must be one whole 65-byte report");
        return false;
    }
    // The HID class hands the driver its own copy of the caller's report.
    std::array<uint8_t, kOutputReportLength> report;
    std::memcpy(report.data(), data, report.size());
    // The first byte doubles as the report id and also stays in the data, so size counts it.
    HID_XFER_PACKET packet{report.data(), static_cast<uint32_t>(report.size()), report[0]};

    FwRequest request;
    request.prepare(HidRequestCode::WriteReport, sizeof(packet), nullptr, 0);
    request.setUserBuffer(&packet);
    m_device.sendRequest(request);
    // A request that is still open at this point counts as a failed write.
    return request.isCompleted() && isSuccess(request.completionStatus());
}

std::vector<std::vector<uint8_t>> VirtualHidLoopback::takeReceived()
{
    return m_reader.takeReceived();
}

uint64_t VirtualHidLoopback::droppedReportCount() const
{
    return m_reader.droppedCount();
}

void VirtualHidLoopback::setReportHandler(HidClassReader::ReportHandler handler)
{
    m_reader.setReportHandler(std::move(handler));
}

} // namespace vhid
