/*
 * Checks that the recording clock loses neither a pause nor a tick when four threads sleep and
 * read the count at the same time, by comparing the list and the clock after all threads are
 * joined.
 */
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <thread>
#include <vector>

using namespace platform;

TEST(RecordingClockThreads, PausesFromManyThreadsAreAllRecorded)
{
    Clock::setRecordingPauses(true);
    Clock::clearRecordedPauses();
    const std::uint64_t start = Clock::tickCount64();

    constexpr int kThreads = 4;
    constexpr int kPauses = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kPauses; ++i) {
                Clock::sleepMs(static_cast<std::uint32_t>(t + 1));
                (void)Clock::tickCount();
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    const std::vector<std::uint32_t> pauses = Clock::recordedPauses();
    // The 64-bit start value makes the sum 64 bits wide, as accumulate adds in the type of that
    // value.
    const std::uint64_t total = std::accumulate(pauses.begin(), pauses.end(), std::uint64_t{0});
    EXPECT_EQ(pauses.size(), static_cast<std::size_t>(kThreads * kPauses));
    // 500 * (1 + 2 + 3 + 4) = 5000 ms, from 4 * 500 = 2000 entries.
    EXPECT_EQ(total, std::uint64_t{kPauses} * (1 + 2 + 3 + 4));
    EXPECT_EQ(Clock::tickCount64(), start + total);

    Clock::setRecordingPauses(false);
    Clock::clearRecordedPauses();
}
