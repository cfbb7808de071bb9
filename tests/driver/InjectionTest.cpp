// Written reports 0x40 and the pending reads they complete, at the driver and
// through the host loopback.

#include "DriverRequests.h"

#include "driver/HidRequestCode.h"
#include "driver/loopback/HidClassReader.h"
#include "driver/loopback/VirtualHidDevice.h"
#include "driver/loopback/VirtualHidLoopback.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

using namespace vhidtest;
using vhid::DriverStatus;
namespace Code = vhid::HidRequestCode;

namespace {

using Bytes = std::vector<uint8_t>;

// Ten bytes long, which is the count the tests expect as information from both the write and the
// read.
const Bytes kPenPayload = {0x05, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99};

// Gives consecutive byte values, wrapping after 255; sequence(63, 1) is 1 to 63, so a shifted or
// cut payload shows up in a comparison.
Bytes sequence(size_t length, uint8_t first)
{
    Bytes bytes(length);
    for (size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<uint8_t>(first + i);
    return bytes;
}

} // namespace

// Reads are sent by hand here, so that nothing re-posts them.
class Injection : public testing::Test {
protected:
    // Members are destroyed in reverse order of declaration, so device has to stay declared after
    // reads. The unique_ptr keeps each request at a fixed address while it is pending.
    std::deque<std::unique_ptr<PendingRead>> reads; // outlive the device, which cancels them
    vhid::VirtualHidDevice device;

    // The returned reference stays valid when more reads are posted, because the deque holds
    // pointers and nothing is removed from it.
    PendingRead& postRead(size_t bufferLength = 65)
    {
        reads.push_back(std::make_unique<PendingRead>(bufferLength));
        reads.back()->send(device);
        return *reads.back();
    }
};

TEST_F(Injection, ReadWaitsUntilAReportArrives)
{
    PendingRead& read = postRead();
    EXPECT_FALSE(read.isCompleted());

    const Completion write = writeReport(device, injectionReport(kPenPayload));
    EXPECT_TRUE(write.completed);
    EXPECT_EQ(write.status, DriverStatus::Success);
    // The write reports the payload's length, not the 65 bytes of the whole report.
    EXPECT_EQ(write.information, 10u);
    ASSERT_TRUE(read.isCompleted());
    EXPECT_EQ(read.status(), DriverStatus::Success);
    EXPECT_EQ(read.information(), 10u);
    EXPECT_EQ(read.received(), kPenPayload);
}

TEST_F(Injection, SecondWriteWithOneReadPendingFails)
{
    PendingRead& read = postRead();
    EXPECT_EQ(writeReport(device, injectionReport(kPenPayload)).status, DriverStatus::Success);
    // The first write used up the only read, and a report is not kept for a later one, so this
    // write fails and the completed read keeps its data.
    const Completion second = writeReport(device, injectionReport({0x09, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(second.status, DriverStatus::InvalidParameter);
    EXPECT_EQ(second.information, 0u);
    EXPECT_EQ(read.received(), kPenPayload);

    // The next write with a read pending is handled as usual.
    PendingRead& next = postRead();
    EXPECT_EQ(writeReport(device, injectionReport({0x04, 1, 0xFF, 0})).status, DriverStatus::Success);
    EXPECT_EQ(next.received(), (Bytes{0x04, 1, 0xFF, 0}));
}

TEST_F(Injection, ReadsCompleteOldestFirst)
{
    PendingRead& first = postRead();
    PendingRead& second = postRead();
    EXPECT_EQ(writeReport(device, injectionReport({0x04, 1, 2, 3})).status, DriverStatus::Success);
    EXPECT_TRUE(first.isCompleted());
    EXPECT_FALSE(second.isCompleted());
    // The second write uses the other request code, which shows that both codes take reads from
    // the same queue.
    EXPECT_EQ(writeReport(device, injectionReport({0x04, 4, 5, 6}), Code::SetOutputReport).status,
              DriverStatus::Success);
    EXPECT_EQ(first.received(), (Bytes{0x04, 1, 2, 3}));
    EXPECT_EQ(second.received(), (Bytes{0x04, 4, 5, 6}));
}

// Written reports the driver ignores: the write succeeds, the read stays pending.
struct IgnoredRow {
    const char* name;
    Bytes report;
};

class IgnoredWrites : public Injection, public testing::WithParamInterface<IgnoredRow> {};

TEST_P(IgnoredWrites, LeaveTheReadPendingWithALogLine)
{
    PendingRead& read = postRead();
    // Created after the read has been posted, so only lines traced by the writes are counted.
    TraceCapture trace;
    const Completion write = writeReport(device, GetParam().report);
    EXPECT_TRUE(write.completed);
    EXPECT_EQ(write.status, DriverStatus::Success);
    EXPECT_EQ(write.information, 0u);
    EXPECT_FALSE(read.isCompleted());
    EXPECT_EQ(trace.lines().size(), 1u);

    // The same read is then completed by a valid write, which proves that it was still usable and
    // not just unreported. That write adds no trace line, so the count stays at 1.
    EXPECT_EQ(writeReport(device, injectionReport(kPenPayload)).status, DriverStatus::Success);
    EXPECT_EQ(read.received(), kPenPayload);
    EXPECT_EQ(trace.lines().size(), 1u);
}

// Changes only the declared length and leaves the size alone. The report must have at least two
// bytes.
Bytes withLength(Bytes report, uint8_t length)
{
    report[1] = length;
    return report;
}

Bytes withId(Bytes report, uint8_t id)
{
    report[0] = id;
    return report;
}

// The rows cover a length byte above 63, a wrong report id, a report too short for its header, and
// a payload running past the end: that row declares 10 bytes but only 9 follow. NoBytes sends a
// null pointer with length 0, which is ignored, unlike a null pointer with a nonzero length, which
// is refused.
INSTANTIATE_TEST_SUITE_P(
    Injection, IgnoredWrites,
    testing::Values(IgnoredRow{"Payload64", withLength(injectionReport(sequence(63, 1)), 64)},
                    IgnoredRow{"Payload255", withLength(injectionReport(sequence(63, 1)), 255)},
                    IgnoredRow{"OtherReportId", withId(injectionReport(kPenPayload), 0x41)},
                    IgnoredRow{"ReportIdZero", withId(injectionReport(kPenPayload), 0x00)},
                    IgnoredRow{"OneByte", Bytes{0x40}},
                    IgnoredRow{"NoBytes", Bytes{}},
                    IgnoredRow{"PayloadPastTheEnd", Bytes{0x40, 10, 5, 1, 2, 3, 4, 5, 6, 7, 8}},
                    IgnoredRow{"PayloadOver63InALongerReport", withLength([] {
                                   // Here the declared 100 bytes would fit in the 198 after the
                                   // header, so only the limit of 63 can cause the report to be
                                   // ignored.
                                   Bytes report(200, 0x5A);
                                   report[0] = 0x40;
                                   return report;
                               }(), 100)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Injection, PayloadOf63IsAccepted)
{
    PendingRead& read = postRead();
    // The largest payload that fits: 65 bytes less the id and length bytes.
    const Bytes payload = sequence(63, 1);
    const Completion write = writeReport(device, injectionReport(payload));
    EXPECT_EQ(write.status, DriverStatus::Success);
    EXPECT_EQ(write.information, 63u);
    EXPECT_EQ(read.received(), payload);
}

TEST_F(Injection, ExactlyTheReportedBytesAreCopied)
{
    PendingRead& read = postRead();
    // The report may be shorter than 65 bytes as long as it holds its payload. The length byte 3
    // covers 04 01 02, so AB CD must not reach the reader.
    const Bytes report = {0x40, 3, 0x04, 1, 2, 0xAB, 0xCD};
    EXPECT_EQ(writeReport(device, report).status, DriverStatus::Success);
    EXPECT_EQ(read.information(), 3u);
    EXPECT_EQ(read.received(), (Bytes{0x04, 1, 2}));
}

TEST_F(Injection, ReadBufferTooSmallFailsBothRequests)
{
    // Four bytes cannot hold the ten-byte payload. The read is used up all the same, completing
    // with its own status, while the write fails with a different one.
    PendingRead& read = postRead(4);
    const Completion write = writeReport(device, injectionReport(kPenPayload));
    EXPECT_EQ(write.status, DriverStatus::InvalidParameter);
    ASSERT_TRUE(read.isCompleted());
    EXPECT_EQ(read.status(), DriverStatus::BufferTooSmall);
    EXPECT_EQ(read.information(), 0u);
}

TEST_F(Injection, WriteRequestTooSmallForItsPacket)
{
    PendingRead& read = postRead();
    Bytes report = injectionReport(kPenPayload);
    const Completion write =
        sendPacket(device, Code::WriteReport, report, 0x40, false, sizeof(vhid::HID_XFER_PACKET) - 1);
    // With one byte too few declared, the write is refused before a read is taken from the queue,
    // so the read stays pending.
    EXPECT_EQ(write.status, DriverStatus::BufferTooSmall);
    EXPECT_FALSE(read.isCompleted());
}

// Requests whose packet is missing, or names bytes without giving them, are
// refused before anything is read from them.
TEST_F(Injection, PacketRequestsWithoutTheirBytesAreRefused)
{
    PendingRead& read = postRead();
    for (uint32_t code : {Code::WriteReport, Code::SetOutputReport, Code::SetFeature, Code::GetFeature,
                          Code::GetInputReport}) {
        const bool readSide = code == Code::GetFeature || code == Code::GetInputReport;
        // Names 65 bytes but has no pointer to them.
        vhid::HID_XFER_PACKET packet{nullptr, 65, 0x40};
        // Each code is tried first with no packet at all, then with the packet whose report
        // pointer is null. On the read side the output buffer is the same in both rounds, so only
        // the user buffer differs.
        for (void* userBuffer : {static_cast<void*>(nullptr), static_cast<void*>(&packet)}) {
            vhid::FwRequest request;
            if (readSide)
                request.prepare(code, 0, &packet, sizeof(packet));
            else
                request.prepare(code, sizeof(packet), nullptr, 0);
            request.setUserBuffer(userBuffer);
            device.sendRequest(request);
            EXPECT_TRUE(request.isCompleted());
            EXPECT_EQ(request.completionStatus(), DriverStatus::InvalidParameter) << std::hex << code;
            EXPECT_EQ(request.information(), 0u);
        }
    }
    // None of the ten refused requests may have used up the read.
    EXPECT_FALSE(read.isCompleted());
}

TEST_F(Injection, RemovingTheDeviceCancelsPendingReads)
{
    PendingRead& read = postRead();
    // Removal completes the waiting read at once, so it is not left open until the device is
    // destroyed.
    device.remove();
    ASSERT_TRUE(read.isCompleted());
    EXPECT_EQ(read.status(), DriverStatus::Cancelled);

    // A read sent after removal is completed immediately with an error rather than queued, since
    // no report could ever complete it.
    PendingRead& late = postRead();
    EXPECT_TRUE(late.isCompleted());
    EXPECT_EQ(late.status(), DriverStatus::InvalidDeviceState);
}

// ---- the host loopback

// The reports the output side writes (pen, absolute mouse, relative mouse, wheel).
class LoopbackReports : public testing::TestWithParam<Bytes> {};

TEST_P(LoopbackReports, ArriveAsTheirInnerReport)
{
    vhid::VirtualHidLoopback loopback;
    ASSERT_TRUE(loopback.isOpen());
    Bytes report = injectionReport(GetParam());
    // Fills the padding with a nonzero value, so that any byte delivered beyond the payload would
    // show. For a five-byte payload the fill starts at offset 7.
    std::fill(report.begin() + 2 + static_cast<std::ptrdiff_t>(GetParam().size()), report.end(), 0xA5);
    EXPECT_TRUE(loopback.writeOutputReport(report.data(), report.size()));
    // The comparison covers the number of reports as well: one write gives exactly one report,
    // without the outer id and length.
    EXPECT_EQ(loopback.takeReceived(), std::vector<Bytes>{GetParam()});
    EXPECT_TRUE(loopback.isOpen());
}

INSTANTIATE_TEST_SUITE_P(
    VirtualHidLoopback, LoopbackReports,
    testing::Values(Bytes{0x05, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99},
                    Bytes{0x08, 0x31, 0xFF, 0x7F, 0x00, 0x40, 0xFF, 0x1F, 0x81, 0x7F},
                    Bytes{0x09, 0x01, 0x34, 0x12, 0x78, 0x56, 0x00, 0x10},
                    Bytes{0x04, 0x02, 0xFB, 0x05, 0x00},
                    Bytes{0x04, 0x00, 0x00, 0x00, 0xFF}));

TEST(VirtualHidLoopback, KeepsAReadPendingAfterEveryWrite)
{
    vhid::VirtualHidLoopback loopback;
    std::vector<Bytes> expected;
    // A write fails when no read is pending, so 50 in a row can succeed only if the loopback posts
    // a new read after each completed one.
    for (uint8_t i = 0; i < 50; ++i) {
        const Bytes payload = {0x04, i, static_cast<uint8_t>(i * 3), 0, 0};
        const Bytes report = injectionReport(payload);
        ASSERT_TRUE(loopback.writeOutputReport(report.data(), report.size()));
        expected.push_back(payload);
    }
    EXPECT_EQ(loopback.takeReceived(), expected);
    // Taking the reports also empties the queue, so a second call returns nothing.
    EXPECT_TRUE(loopback.takeReceived().empty());
    EXPECT_EQ(loopback.droppedReportCount(), 0u);
}

TEST(VirtualHidLoopback, RefusesWritesThatAreNotOneWholeReport)
{
    vhid::VirtualHidLoopback loopback;
    const Bytes report = injectionReport(kPenPayload);
    // Lengths of 64 and 66 and a null pointer are all refused; only a full 65-byte report is
    // passed on. A refusal neither delivers a report nor closes the loopback.
    EXPECT_FALSE(loopback.writeOutputReport(report.data(), 64));
    EXPECT_FALSE(loopback.writeOutputReport(nullptr, 65));
    Bytes longer = report;
    longer.push_back(0);
    EXPECT_FALSE(loopback.writeOutputReport(longer.data(), longer.size()));
    EXPECT_TRUE(loopback.takeReceived().empty());
    EXPECT_TRUE(loopback.isOpen());

    // A report the driver ignores is still a successful write that delivers nothing.
    const Bytes ignored = withLength(report, 64);
    // The size is right here and only the inner length of 64 is too large, so the write reaches
    // the driver and succeeds there.
    EXPECT_TRUE(loopback.writeOutputReport(ignored.data(), ignored.size()));
    EXPECT_TRUE(loopback.takeReceived().empty());
}

TEST(VirtualHidLoopback, HandlerSeesEachReportOnTheWritersThread)
{
    vhid::VirtualHidLoopback loopback;
    std::vector<Bytes> seen;
    loopback.setReportHandler([&seen](const uint8_t* report, size_t length) { seen.emplace_back(report, report + length); });
    const Bytes report = injectionReport(kPenPayload);
    ASSERT_TRUE(loopback.writeOutputReport(report.data(), report.size()));
    // Checked directly after the write without any waiting, so the handler must have run before
    // writeOutputReport returned.
    EXPECT_EQ(seen, std::vector<Bytes>{kPenPayload});
    loopback.setReportHandler(nullptr);
    ASSERT_TRUE(loopback.writeOutputReport(report.data(), report.size()));
    EXPECT_EQ(seen.size(), 1u);
    // The handler does not replace the queue: the report it saw and the one written after it was
    // cleared are both still there to take.
    EXPECT_EQ(loopback.takeReceived().size(), 2u);
}

TEST(HidClassReader, KeepsTheNewestReportsWhenFull)
{
    vhid::VirtualHidDevice device;
    // Holds at most 3 reports. Of the five written below, 1 and 2 are pushed out, 3 to 5 remain
    // and the dropped count is 2.
    vhid::HidClassReader reader(device, 3);
    // Declared after reader and therefore destroyed before it, even when a failed ASSERT leaves
    // the test early.
    struct RemoveFirst { // the pending read goes before the reader does
        vhid::VirtualHidDevice& device;
        ~RemoveFirst() { device.remove(); }
    } removeFirst{device};
    ASSERT_TRUE(reader.start());
    for (uint8_t i = 1; i <= 5; ++i)
        ASSERT_EQ(writeReport(device, injectionReport({0x04, i, 0, 0, 0})).status, DriverStatus::Success);
    EXPECT_EQ(reader.takeReceived(), (std::vector<Bytes>{{0x04, 3, 0, 0, 0}, {0x04, 4, 0, 0, 0}, {0x04, 5, 0, 0, 0}}));
    EXPECT_EQ(reader.droppedCount(), 2u);

    // Stopping does not cancel the read already pending: report 6 still completes it and is
    // queued. No new read follows, so report 7 finds none and its write fails.
    reader.stop();
    EXPECT_EQ(writeReport(device, injectionReport({0x04, 6, 0, 0, 0})).status, DriverStatus::Success);
    EXPECT_FALSE(reader.isReadPending());
    EXPECT_EQ(writeReport(device, injectionReport({0x04, 7, 0, 0, 0})).status, DriverStatus::InvalidParameter);
    EXPECT_EQ(reader.takeReceived().size(), 1u);
}

TEST(VirtualHidLoopback, DeviceRequestsReachTheSameDriver)
{
    vhid::VirtualHidLoopback loopback;
    // The written report starts with its id 0x40, but the one read back does not: get receives the
    // seven bytes that follow the id in set. The id for the read travels in the packet instead.
    Bytes set = {0x40, 0x00, 0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x00, 0x00};
    EXPECT_EQ(sendPacket(loopback.device(), Code::SetFeature, set, 0x40, false).status, DriverStatus::Success);
    Bytes get(7, 0);
    EXPECT_EQ(sendPacket(loopback.device(), Code::GetFeature, get, 0x40, true).status, DriverStatus::Success);
    EXPECT_EQ(get, (Bytes{0x00, 0x01, 0x00, 0x02, 0x00, 0x03, 0x00}));
}
