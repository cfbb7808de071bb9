// Writers on other threads: the loopback keeps a read pending for them, each
// pending read is completed by exactly one write, and feature requests running
// beside each other see whole attribute sets.

#include "DriverRequests.h"

#include "driver/HidRequestCode.h"
#include "driver/loopback/VirtualHidLoopback.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

using namespace vhidtest;
using vhid::DriverStatus;
namespace Code = vhid::HidRequestCode;

namespace {

using Bytes = std::vector<uint8_t>;

// The payload carries the writer in byte 1 and the number in bytes 2 and 3, low byte first: 500 is
// 0x01F4, so byte 2 is 0xF4 and byte 3 is 0x01. The tests rebuild order and origin from these
// bytes alone.
Bytes numberedReport(uint8_t writer, uint16_t number)
{
    return injectionReport({0x09, writer, static_cast<uint8_t>(number & 0xFF), static_cast<uint8_t>(number >> 8), 0,
                            0, 0, 0});
}

} // namespace

TEST(LoopbackThreads, WriterOnAnotherThreadDeliversEveryReportInOrder)
{
    constexpr uint16_t kReports = 3000; // more than the reader keeps: the handler sees them all
    vhid::VirtualHidLoopback loopback;
    std::mutex seenMutex;
    std::vector<Bytes> seen;
    // The handler sees reports independently of the store that takeReceived() empties, so the
    // order check does not depend on how fast the main thread drains.
    loopback.setReportHandler([&](const uint8_t* report, size_t length) {
        std::lock_guard lock(seenMutex);
        seen.emplace_back(report, report + length);
    });

    std::atomic<int> failures{0};
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (uint16_t n = 0; n < kReports; ++n) {
            const Bytes report = numberedReport(1, n);
            if (!loopback.writeOutputReport(report.data(), report.size()))
                ++failures;
        }
        done = true;
    });
    // The main thread drains the store meanwhile.
    size_t taken = 0;
    // A report can still be stored between the last pass of this loop and the moment done is read
    // as true, which is why one more take follows the join.
    while (!done) {
        taken += loopback.takeReceived().size();
        std::this_thread::yield();
    }
    writer.join();
    taken += loopback.takeReceived().size();

    EXPECT_EQ(failures, 0);
    // A report is either handed out by takeReceived() or counted as dropped, so the two add up to
    // 3000 however the threads interleave.
    EXPECT_EQ(taken + loopback.droppedReportCount(), kReports);
    std::lock_guard lock(seenMutex);
    ASSERT_EQ(seen.size(), kReports);
    for (uint16_t n = 0; n < kReports; ++n) {
        const Bytes written = numberedReport(1, n);
        // The loopback delivers the report without its first two bytes, so the eight bytes from
        // offset 2 up to 10 are what the handler must have seen.
        ASSERT_EQ(seen[n], Bytes(written.begin() + 2, written.begin() + 10)) << n;
    }
}

TEST(LoopbackThreads, RacingWritersNeverShareARead)
{
    constexpr int kWriters = 4;
    constexpr uint16_t kReportsEach = 500;
    vhid::VirtualHidLoopback loopback;
    std::atomic<int> accepted{0};
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        // w is captured by value because the loop changes it while earlier threads are running.
        // The other captures are references to locals that outlive the threads, since the joins
        // come before the end of the test.
        writers.emplace_back([&, w] {
            for (uint16_t n = 0; n < kReportsEach; ++n) {
                const Bytes report = numberedReport(static_cast<uint8_t>(w), n);
                // A write that finds the read taken by another writer fails; that is allowed.
                if (loopback.writeOutputReport(report.data(), report.size()))
                    ++accepted;
            }
        });
    }
    for (auto& writer : writers)
        writer.join();

    const auto received = loopback.takeReceived();
    // With nothing accepted, the count and order checks below would pass on an empty list and
    // prove nothing.
    EXPECT_GT(accepted.load(), 0);
    EXPECT_EQ(received.size() + loopback.droppedReportCount(), static_cast<size_t>(accepted.load()));
    // Each writer's reports arrive in its own order, none twice.
    std::vector<int> last(kWriters, -1);
    // Starting at -1 lets number 0 pass. The strict comparison rejects a repeated or swapped
    // report but permits gaps, which refused writes and dropped reports leave behind.
    for (const Bytes& report : received) {
        ASSERT_EQ(report.size(), 8u);
        const int writer = report[1];
        const int number = report[2] | (report[3] << 8);
        // This has to stop the test on failure, because writer is the index into last just below.
        ASSERT_LT(writer, kWriters);
        EXPECT_GT(number, last[writer]);
        last[writer] = number;
    }
    EXPECT_TRUE(loopback.isOpen());
}

// The setter writes one value into three words at once, so a reader that finds unequal words has
// caught a half-applied set. For k = 300 (0x012C) the words are 2C 01, 2C 01, 2C 01.
TEST(LoopbackThreads, FeatureRequestsSeeWholeAttributeSets)
{
    vhid::VirtualHidLoopback loopback;
    std::atomic<bool> stop{false};
    std::thread setter([&] {
        for (uint16_t k = 1; k <= 2000; ++k) {
            Bytes set = {0x40, 0x00, static_cast<uint8_t>(k), static_cast<uint8_t>(k >> 8), static_cast<uint8_t>(k),
                         static_cast<uint8_t>(k >> 8), static_cast<uint8_t>(k), static_cast<uint8_t>(k >> 8), 0, 0};
            EXPECT_EQ(sendPacket(loopback.device(), Code::SetFeature, set, 0x40, false).status, DriverStatus::Success);
        }
        stop = true;
    });
    int mixed = 0;
    int failed = 0;
    while (!stop) {
        Bytes get(7, 0);
        failed += sendPacket(loopback.device(), Code::GetFeature, get, 0x40, true).status != DriverStatus::Success;
        // The three words start at byte 1 here, after the report ID: low bytes at 1, 3 and 5, high
        // bytes at 2, 4 and 6. A low byte of 0x9E is taken as the initial attributes and is not
        // compared.
        if (get[1] != 0x9E && !(get[1] == get[3] && get[3] == get[5] && get[2] == get[4] && get[4] == get[6]))
            ++mixed;
        Bytes attributes(32, 0);
        failed += sendForOutput(loopback.device(), Code::GetDeviceAttributes, attributes).status != DriverStatus::Success;
        // vendor id 0x3B9E before the first set, then all three words alike
        if (attributes[4] != 0x9E && !(attributes[4] == attributes[6] && attributes[6] == attributes[8]
                                       && attributes[5] == attributes[7] && attributes[7] == attributes[9]))
            ++mixed;
    }
    setter.join();
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(mixed, 0);
}
