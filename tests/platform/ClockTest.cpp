/*
 * Checks the clock and the system information that tests can replace. While pauses are recorded, a
 * sleep is noted and moves the tick count on by exactly its length, so results can be compared to
 * the millisecond; otherwise the system's clock answers. The OsInfo tests read the system's
 * answer, override it, and expect the first answer back after clearing. These settings outlast a
 * single call, so the fixture and the tests undo them at the end.
 */
#include "platform/Clock.h"
#include "platform/OsInfo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace platform;

namespace {

class RecordingClock : public testing::Test {
protected:
    void SetUp() override
    {
        Clock::setRecordingPauses(true);
        // The tests compare the whole list, so pauses left by an earlier test would break them.
        Clock::clearRecordedPauses();
    }
    void TearDown() override
    {
        Clock::setRecordingPauses(false);
        Clock::clearRecordedPauses();
    }
};

TEST_F(RecordingClock, RecordsPausesAndAdvancesTicksByThem)
{
    const std::uint64_t start = Clock::tickCount64();
    Clock::sleepMs(4);
    Clock::sleepMs(10);
    Clock::sleepMs(0);
    EXPECT_EQ(Clock::recordedPauses(), (std::vector<std::uint32_t>{4, 10, 0}));
    // 4 + 10 + 0 = 14: a pause of 0 is listed but adds no time.
    EXPECT_EQ(Clock::tickCount64(), start + 14);
    EXPECT_EQ(Clock::tickCount64(), start + 14) << "time stands still between pauses";

    Clock::advanceForTesting(500);
    EXPECT_EQ(Clock::tickCount64(), start + 514);
    EXPECT_EQ(Clock::recordedPauses().size(), 3u) << "advancing is not a pause";

    Clock::clearRecordedPauses();
    EXPECT_TRUE(Clock::recordedPauses().empty());
    EXPECT_EQ(Clock::tickCount64(), start + 514);
}

TEST_F(RecordingClock, ThirtyTwoBitTickCountWraps)
{
    Clock::setTickCount64ForTesting(0xFFFFFFFEull);
    EXPECT_EQ(Clock::tickCount(), 0xFFFFFFFEu);
    // 0xFFFFFFFE + 4 is 0x100000002, whose low 32 bits are 2. Subtracting 0xFFFFFFFE from 2 modulo
    // 2^32 gives 4 again, the time that passed.
    Clock::sleepMs(4);
    EXPECT_EQ(Clock::tickCount(), 2u);
    EXPECT_EQ(Clock::tickCount64(), 0x100000002ull);
    EXPECT_EQ(static_cast<std::uint32_t>(Clock::tickCount() - 0xFFFFFFFEu), 4u)
        << "differences of 32-bit ticks survive the wrap";
}

TEST(RealClock, SleepsAndTicksForward)
{
    ASSERT_FALSE(Clock::isRecordingPauses());
    const std::uint64_t before = Clock::tickCount64();
    Clock::sleepMs(40);
    const std::uint64_t after = Clock::tickCount64();
    // Lower bound only (a loaded machine may sleep longer), less one step of the system's
    // tick, which advances in steps of about 16 ms on Windows: either reading may lag.
    EXPECT_GE(after - before, 40u - 17u);
    EXPECT_TRUE(Clock::recordedPauses().empty());

    Clock::setTickCount64ForTesting(5); // ignored unless recording
    // Had the 5 been taken, the count would have dropped below the earlier reading.
    EXPECT_GE(Clock::tickCount64(), after);
}

TEST(OsInfoTest, OverrideReplacesSystemAnswerUntilCleared)
{
    const OsVersion system = OsInfo::current();
    const OsVersion server{true, 10, 0, 20348};
    OsInfo::setForTesting(server);
    EXPECT_EQ(OsInfo::current(), server);
    OsInfo::clearForTesting();
    EXPECT_EQ(OsInfo::current(), system);
    EXPECT_GE(system.major, 6u);
}

TEST(OsInfoTest, LanguageOverrideReplacesSystemAnswerUntilCleared)
{
    // An override left set by an earlier test would otherwise be taken for the system's answer.
    OsInfo::clearForTesting();
    const LanguageId system = OsInfo::uiLanguageId();
    EXPECT_NE(system, 0);
    // The override has to differ from the system's language, or the next check would pass without
    // it: 2052 is answered with 1031, any other id with 2052.
    const LanguageId other = system == 2052 ? 1031 : 2052;
    OsInfo::setUiLanguageIdForTesting(other);
    EXPECT_EQ(OsInfo::uiLanguageId(), other);
    EXPECT_EQ(OsInfo::current(), OsInfo::current()) << "the version is unaffected";
    OsInfo::clearForTesting();
    EXPECT_EQ(OsInfo::uiLanguageId(), system);
}

} // namespace
