/*
 * Checks the simulated HID bus and device under scripted conditions: opens that fail, queued
 * input, idle waits, refused or stalled writes, and removal. The fixture puts a fresh device on
 * the process-wide bus, so a test can reach it by path or through its own pointer. Clock is shared
 * by the process as well; with recording on, the waits of a call can be asserted as exact numbers.
 * TearDown empties the bus and resets the recording so that neither reaches the next test.
 */
#include "platform/Clock.h"
#include "platform/SimulatedHidBus.h"
#include "platform/SimulatedHidDevice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

using namespace platform;

namespace {

using Bytes = std::vector<std::uint8_t>;

class SimulatedHid : public testing::Test {
protected:
    void SetUp() override
    {
        // The bus and the fixture hold the same object, so a knob turned through this pointer acts
        // on what bus.open() hands out.
        device = std::make_shared<SimulatedHidDevice>(32);
        SimulatedHidBus::instance().add("sim:tablet", device);
    }
    void TearDown() override
    {
        SimulatedHidBus::instance().clear();
        Clock::setRecordingPauses(false);
        Clock::clearRecordedPauses();
    }

    // A report of the length the device was made with: the id in byte 0, the kind in byte 1, zeros
    // after that.
    static Bytes report32(std::uint8_t id, std::uint8_t kind)
    {
        Bytes r(32, 0);
        r[0] = id;
        r[1] = kind;
        return r;
    }

    std::shared_ptr<SimulatedHidDevice> device;
};

TEST_F(SimulatedHid, BusOpensRegisteredPathsAndHonoursFailures)
{
    SimulatedHidBus& bus = SimulatedHidBus::instance();
    EXPECT_EQ(bus.open("sim:other"), nullptr);
    EXPECT_EQ(bus.open("sim:tablet"), device);

    // The failures are used up one per open: two nulls, then the device. With the successful open
    // before them that makes four calls, so failed opens count, while the open of "sim:other" does
    // not reach this device.
    device->failNextOpens(2);
    EXPECT_EQ(bus.open("sim:tablet"), nullptr);
    EXPECT_EQ(bus.open("sim:tablet"), nullptr);
    EXPECT_EQ(bus.open("sim:tablet"), device);
    EXPECT_EQ(device->openCalls(), 4);

    // An open can fail for the device's state or for a missing path. The state is put back first,
    // so the last null can come from the missing path alone.
    device->setRemoved(true);
    EXPECT_EQ(bus.open("sim:tablet"), nullptr);
    device->setRemoved(false);
    bus.remove("sim:tablet");
    EXPECT_FALSE(bus.contains("sim:tablet"));
    EXPECT_EQ(bus.open("sim:tablet"), nullptr);
}

TEST_F(SimulatedHid, ReadsQueuedReportsInOrderAndCutToTheBuffer)
{
    device->queueInputReport({0x02, 0xA1, 0x10});
    device->queueInputReport({0x06, 0x01, 0x00, 0x00, 0x00});
    // The first report has 3 bytes and fits. The second has 5 but is read with room for 2: it
    // gives 2, and its other 3 bytes are dropped, as the empty queue shows.
    std::uint8_t buffer[4] = {};
    EXPECT_EQ(device->read(buffer, sizeof(buffer), 100), 3);
    EXPECT_EQ(buffer[1], 0xA1);
    EXPECT_EQ(device->read(buffer, 2, 100), 2);
    EXPECT_EQ(buffer[0], 0x06);
    EXPECT_EQ(device->queuedInputReports(), 0u);
    EXPECT_EQ(device->readCalls(), 2);
}

TEST_F(SimulatedHid, IdleReadWaitsItsTimeOutOnTheClock)
{
    Clock::setRecordingPauses(true);
    std::uint8_t buffer[32];
    EXPECT_EQ(device->read(buffer, sizeof(buffer), 100), 0);
    // A timeout of 0 polls and adds no pause, so the list still holds just the 100 of the first
    // read.
    EXPECT_EQ(device->read(buffer, sizeof(buffer), 0), 0);
    EXPECT_EQ(Clock::recordedPauses(), std::vector<std::uint32_t>{100});
    EXPECT_EQ(device->lastReadTimeout(), 0);
}

TEST_F(SimulatedHid, RealWaitReadLeavesTheClockAlone)
{
    Clock::setRecordingPauses(true);
    // In this mode an idle read waits without Clock, so nothing is recorded; the timeout of 1
    // keeps the real wait short.
    device->setIdleRead(SimulatedHidDevice::IdleRead::RealWait);
    std::uint8_t buffer[32];
    EXPECT_EQ(device->read(buffer, sizeof(buffer), 1), 0);
    EXPECT_TRUE(Clock::recordedPauses().empty());
}

TEST_F(SimulatedHid, RemovedDeviceFailsAtOnce)
{
    // With recording on, a call that waited for its 100 or 500 would leave a pause behind; the
    // empty list shows that the failures came at once.
    Clock::setRecordingPauses(true);
    device->setRemoved(true);
    std::uint8_t buffer[32];
    EXPECT_EQ(device->read(buffer, sizeof(buffer), 100), -1);
    EXPECT_EQ(device->write(report32(2, 0xB0).data(), 32, 500), -1);
    std::wstring text;
    EXPECT_FALSE(device->string(HidDevice::StringKind::Product, text));
    EXPECT_TRUE(Clock::recordedPauses().empty());
    EXPECT_FALSE(device->lastError().empty());
}

TEST_F(SimulatedHid, WaitingReadWakesForAQueuedReport)
{
    std::uint8_t buffer[32] = {};
    int result = 0;
    std::thread reader([&] { result = device->read(buffer, sizeof(buffer), 10000); });
    // Holds the report back until the read has been entered, so the test covers waking up and not
    // a report that was queued beforehand. The result and the buffer are looked at after join(),
    // when the reader no longer writes them.
    while (device->readCalls() == 0)
        std::this_thread::yield();
    device->queueInputReport(report32(2, 0xA0));
    reader.join();
    EXPECT_EQ(result, 32);
    EXPECT_EQ(buffer[1], 0xA0);
}

TEST_F(SimulatedHid, WritesAreRecordedWithTheirTime)
{
    Clock::setRecordingPauses(true);
    // The tick count is fixed at 1000 and moved by 25, so the second report must be stamped 1025.
    Clock::setTickCount64ForTesting(1000);
    const Bytes first = report32(2, 0xB0);
    EXPECT_EQ(device->write(first.data(), first.size(), 500), 32);
    Clock::advanceForTesting(25);
    const Bytes second = report32(2, 0xB1);
    EXPECT_EQ(device->write(second.data(), second.size(), 500), 32);

    const auto written = device->writtenReports();
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0].bytes, first);
    EXPECT_EQ(written[0].time, 1000u);
    EXPECT_EQ(written[1].bytes, second);
    EXPECT_EQ(written[1].time, 1025u);
    device->clearWrittenReports();
    EXPECT_TRUE(device->writtenReports().empty());
}

TEST_F(SimulatedHid, WriteKnobs)
{
    Clock::setRecordingPauses(true);
    const Bytes command = report32(2, 0xB4);

    // Only whole output reports are taken, as on the real bus.
    EXPECT_EQ(device->write(command.data(), 10, 500), -1);
    // A refused write fails without waiting, whereas a stalled one first uses up its timeout,
    // hence the single pause of 500. Each knob is spent after one write.
    device->refuseNextWrites(1);
    EXPECT_EQ(device->write(command.data(), 32, 500), -1);
    EXPECT_TRUE(Clock::recordedPauses().empty());
    device->stallNextWrites(1);
    EXPECT_EQ(device->write(command.data(), 32, 500), -1);
    EXPECT_EQ(Clock::recordedPauses(), std::vector<std::uint32_t>{500});
    EXPECT_TRUE(device->writtenReports().empty());

    EXPECT_EQ(device->write(command.data(), 32, 500), 32);
    EXPECT_EQ(device->writtenReports().size(), 1u);
    // The short, refused, stalled and good writes all count as calls, but just the good one is
    // recorded as a report.
    EXPECT_EQ(device->writeCalls(), 4);
}

TEST_F(SimulatedHid, ReplyHandlerQueuesAnswers)
{
    // The handler's reports are queued by the time write() returns, so the read below can poll
    // with a timeout of 0. An empty list means no answer.
    device->setReplyHandler([](const Bytes& written) {
        if (written[1] != 0xB4)
            return std::vector<Bytes>{};
        Bytes reply(32, 0);
        reply[0] = 2;
        reply[1] = 0xB4;
        reply[2] = 8;
        reply[4] = 30;
        return std::vector<Bytes>{reply};
    });
    const Bytes other = report32(2, 0xB0);
    const Bytes ask = report32(2, 0xB4);
    EXPECT_EQ(device->write(other.data(), 32, 500), 32);
    EXPECT_EQ(device->queuedInputReports(), 0u);
    EXPECT_EQ(device->write(ask.data(), 32, 500), 32);
    std::uint8_t buffer[32];
    ASSERT_EQ(device->read(buffer, sizeof(buffer), 0), 32);
    EXPECT_EQ(buffer[4], 30);
}

TEST_F(SimulatedHid, IndexedStringsAsTextAndBytes)
{
    // Text and bytes are two views of one string in little-endian UTF-16: "AB" gives 41 00 42 00.
    // The other way, 00 30 00 00 07 gives the characters 0x3000 and 0; the odd fifth byte makes no
    // character but stays in the byte view.
    device->setIndexedString(4, L"AB");
    device->setIndexedStringBytes(110, {0x00, 0x30, 0x00, 0x00, 0x07});
    device->setString(HidDevice::StringKind::SerialNumber, L"SN-1");

    Bytes bytes;
    ASSERT_TRUE(device->indexedStringBytes(4, bytes));
    EXPECT_EQ(bytes, (Bytes{0x41, 0x00, 0x42, 0x00}));
    std::wstring text;
    ASSERT_TRUE(device->indexedString(110, text));
    EXPECT_EQ(text, (std::wstring{wchar_t(0x3000), wchar_t(0)}));
    ASSERT_TRUE(device->indexedStringBytes(110, bytes));
    EXPECT_EQ(bytes.size(), 5u);
    EXPECT_TRUE(device->string(HidDevice::StringKind::SerialNumber, text));
    EXPECT_EQ(text, L"SN-1");
    // Neither this index nor the manufacturer was set, and an unset string is a failure, not an
    // empty text.
    EXPECT_FALSE(device->indexedStringBytes(103, bytes));
    EXPECT_FALSE(device->string(HidDevice::StringKind::Manufacturer, text));
}

} // namespace

// The bus tells its listener of each path put on it and taken off, as the system's HID
// arrival and removal; a replaced device, a path not on the bus and clear() tell nothing.
TEST_F(SimulatedHid, ListenerHearsArrivalsAndRemovals)
{
    SimulatedHidBus& bus = SimulatedHidBus::instance();
    std::vector<NativeEvent> heard;
    bus.setListener([&](const NativeEvent& event) { heard.push_back(event); });
    const std::string path = "\\\\?\\hid#vid_3b9e&pid_5202&mi_00#7&1&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}";
    bus.add(path, std::make_shared<SimulatedHidDevice>(32));
    bus.add(path, std::make_shared<SimulatedHidDevice>(32));
    bus.remove(path);
    bus.remove(path);
    bus.add("sim:second", device);
    bus.clear();
    // The listener refers to the local vector, so it must be off the bus before the test ends.
    // Taking it off ahead of the assertions covers an early return too, and "sim:third" shows that
    // nothing more is heard.
    bus.setListener({});
    bus.add("sim:third", device);

    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0].kind, NativeEvent::Kind::DeviceArrival);
    EXPECT_EQ(heard[0].interfaceClass, kHidInterfaceClass);
    EXPECT_EQ(heard[0].path, path);
    EXPECT_EQ(heard[1].kind, NativeEvent::Kind::DeviceRemoval);
    EXPECT_EQ(heard[1].path, path);
    EXPECT_EQ(heard[2].kind, NativeEvent::Kind::DeviceArrival);
    EXPECT_EQ(heard[2].path, "sim:second");
}
