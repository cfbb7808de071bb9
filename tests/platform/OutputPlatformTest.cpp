// Platform services of the pointer and Wintab output: input injection, mouse settings, the
// window system and the virtual HID device's file. The simulated
// forms run everywhere; the checks marked "system" run where the system provides the
// service (under Wine in the cross build).

#include "platform/Clock.h"
#include "platform/HidDeviceFile.h"
#include "platform/InputInjector.h"
#include "platform/MouseSettings.h"
#include "platform/Process.h"
#include "platform/WindowSystem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace platform;

namespace {

// Tests the platform services behind pointer and tablet output against simulated forms that record
// calls or answer from data the test supplies. Those forms are switched by process-wide static
// settings, so the fixture turns them on and empties them before each test and restores them
// afterwards. The two System tests turn one simulation off again and skip themselves if the
// service still reports that it is simulated.
class OutputPlatformTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InputInjector::setRecordingForTesting(true);
        InputInjector::clearRecordedInputs();
        WindowSystem::setSimulatedForTesting(true);
        WindowSystem::clearForTesting();
        HidDeviceFile::setSimulatedForTesting(true);
        HidDeviceFile::detachAllForTesting();
    }

    // Runs after a failed or skipped test as well, so the process-wide state does not leak into
    // the next one. The clock's pause recording is not covered here; the test that uses it
    // restores it itself.
    void TearDown() override
    {
        InputInjector::setRecordingForTesting(false);
        InputInjector::clearRecordedInputs();
        WindowSystem::clearForTesting();
        WindowSystem::setSimulatedForTesting(false);
        HidDeviceFile::detachAllForTesting();
        HidDeviceFile::setSimulatedForTesting(false);
        MouseSettings::clearForTesting();
    }
};

TEST_F(OutputPlatformTest, InputRecordHasTheSystemLayout)
{
    const InputRecord record = makeMouseInput(-5, 7, MouseEventMove | MouseEventAbsolute, 0xFFFFFF88u);
    // The record is compared as raw bytes because the system reads it by offset. The static_assert
    // stops the build if the struct is not 40 bytes long.
    std::uint8_t bytes[40];
    static_assert(sizeof record == sizeof bytes);
    std::memcpy(bytes, &record, sizeof bytes);
    std::int32_t dx;
    std::uint32_t mouseData;
    std::uint32_t flags;
    // Offsets in the record: type at 0, the mouse part from 8, with dx at 8, the wheel or button
    // data at 16 and the flags at 20. Copying avoids reading the byte buffer through a pointer of
    // another type.
    std::memcpy(&dx, bytes + 8, 4);
    std::memcpy(&mouseData, bytes + 16, 4);
    std::memcpy(&flags, bytes + 20, 4);
    EXPECT_EQ(bytes[0], InputTypeMouse);
    EXPECT_EQ(dx, -5);
    EXPECT_EQ(mouseData, 0xFFFFFF88u);
    // Move is 0x0001 and absolute is 0x8000, which together give 0x8001.
    EXPECT_EQ(flags, 0x8001u);

    // The keyboard part starts at the same offset 8 but has 16-bit key and scan fields, so its
    // flags are at 12. Extended key 0x01 and key up 0x02 give 0x03.
    const InputRecord key = makeKeyboardInput(0x11, 0x1D, KeyEventExtendedKey | KeyEventKeyUp);
    std::memcpy(bytes, &key, sizeof bytes);
    EXPECT_EQ(bytes[0], InputTypeKeyboard);
    EXPECT_EQ(bytes[8], 0x11);  // virtual key
    EXPECT_EQ(bytes[10], 0x1D); // scan code
    EXPECT_EQ(bytes[12], 0x03); // flags
}

TEST_F(OutputPlatformTest, InjectorRecordsWholeCallsAndRefusesBadSizes)
{
    const InputRecord records[2] = {makeMouseInput(0, 0, MouseEventLeftDown), makeMouseInput(0, 0, MouseEventLeftUp)};

    // 39 is one less than the record size. A wrong size or a null array must send nothing and
    // record nothing, which the count below confirms.
    EXPECT_EQ(InputInjector::sendInput(2, records, 39), 0u);
    EXPECT_EQ(InputInjector::sendInput(2, nullptr, sizeof(InputRecord)), 0u);
    EXPECT_EQ(InputInjector::recordedCount(), 0u);

    EXPECT_EQ(InputInjector::sendInput(2, records, sizeof(InputRecord)), 2u);
    const std::vector<InputRecord> recorded = InputInjector::recordedInputs();
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_EQ(recorded[0].mouse.flags, std::uint32_t(MouseEventLeftDown));
    EXPECT_EQ(recorded[1].mouse.flags, std::uint32_t(MouseEventLeftUp));
}

TEST_F(OutputPlatformTest, MouseButtonSwapOverride)
{
    // Both values are forced in turn, so the test does not depend on how the machine's mouse is
    // set up.
    MouseSettings::setButtonsSwappedForTesting(true);
    EXPECT_TRUE(MouseSettings::buttonsSwapped());
    MouseSettings::setButtonsSwappedForTesting(false);
    EXPECT_FALSE(MouseSettings::buttonsSwapped());
}

TEST_F(OutputPlatformTest, SimulatedDesktopAnswersIntoFixedBuffers)
{
    WindowSystem::addWindowForTesting(0x10, 99, "Chrome_WidgetWin_1");
    WindowSystem::setForegroundWindowForTesting(0x10);
    WindowSystem::addProcessForTesting(99, "C:\\Apps\\StylusPressurePlugin.exe");

    EXPECT_EQ(WindowSystem::foregroundWindow(), 0x10u);
    EXPECT_EQ(WindowSystem::windowProcessId(0x10), 99u);
    EXPECT_EQ(WindowSystem::windowProcessId(0x11), 0u);

    char name[8];
    // Eight bytes hold seven characters and the terminator, so the longer class name is cut to
    // "Chrome_" and the returned length excludes the terminator.
    EXPECT_EQ(WindowSystem::windowClassName(0x10, name, sizeof name), 7u);
    EXPECT_STREQ(name, "Chrome_");
    // An unknown window must also clear the buffer, or the name from the call before would still
    // be there.
    EXPECT_EQ(WindowSystem::windowClassName(0x11, name, sizeof name), 0u);
    EXPECT_STREQ(name, "");

    char path[64];
    ASSERT_TRUE(WindowSystem::processImagePath(99, path, sizeof path));
    EXPECT_STREQ(path, "C:\\Apps\\StylusPressurePlugin.exe");
    char shortPath[10];
    // Unlike the class name, a path that does not fit is a failure and not a shortened result.
    EXPECT_FALSE(WindowSystem::processImagePath(99, shortPath, sizeof shortPath)); // a cut path is no path
    EXPECT_FALSE(WindowSystem::processImagePath(100, path, sizeof path));
    WindowSystem::removeProcessForTesting(99);
    EXPECT_FALSE(WindowSystem::processImagePath(99, path, sizeof path));
}

TEST_F(OutputPlatformTest, SimulatedDesktopRecordsPostedMessagesInOrder)
{
    EXPECT_TRUE(WindowSystem::postMessage(0x10, 0x7FF5, 3, 0x00010001));
    EXPECT_TRUE(WindowSystem::postMessage(0x10, 0x7FF0, 0xFFFFFFFFu, 3));
    // Window 0 is refused and leaves no entry, so the expected list holds two messages, not three.
    EXPECT_FALSE(WindowSystem::postMessage(0, 0x7FF0, 1, 3));
    const std::vector<PostedMessage> expected = {{0x10, 0x7FF5, 3, 0x00010001}, {0x10, 0x7FF0, 0xFFFFFFFFu, 3}};
    EXPECT_EQ(WindowSystem::postedMessages(), expected);
    WindowSystem::clearPostedMessages();
    EXPECT_TRUE(WindowSystem::postedMessages().empty());
}

// Window lookup by class and title, and synchronous messages with a time-out: a window that
// never answers costs the time-out on the platform clock.
TEST_F(OutputPlatformTest, SimulatedDesktopFindsWindowsByClassAndTitleAndRecordsSentMessages)
{
    WindowSystem::addWindowForTesting(0x20, 7, "Qt680QWindowIcon");
    EXPECT_EQ(WindowSystem::findWindow("Qt680QWindowIcon", "StyloraUIService"), 0u) << "no title yet";
    WindowSystem::setWindowTitleForTesting(0x20, "StyloraUIService");
    // This second window shares the title but not the class, so the lookup below passes only if
    // both are compared.
    WindowSystem::addWindowForTesting(0x21, 7, "OtherClass");
    WindowSystem::setWindowTitleForTesting(0x21, "StyloraUIService");
    EXPECT_EQ(WindowSystem::findWindow("Qt680QWindowIcon", "StyloraUIService"), 0x20u);
    // Differs from the stored title in the first letter's case alone: the comparison is
    // case-sensitive.
    EXPECT_EQ(WindowSystem::findWindow("Qt680QWindowIcon", "styloraUIService"), 0u);

    // With pauses recorded, the hung window's second of waiting shows up as an entry in a list
    // that can be checked.
    Clock::setRecordingPauses(true);
    Clock::clearRecordedPauses();
    EXPECT_TRUE(WindowSystem::sendMessageTimeout(0x20, 0x5F5, 0, 0, 1000));
    EXPECT_TRUE(Clock::recordedPauses().empty());
    // A missing window fails at once: it adds neither a pause nor a sent message, as the two lists
    // below show.
    EXPECT_FALSE(WindowSystem::sendMessageTimeout(0x99, 0x5F5, 0, 0, 1000)) << "no such window";
    WindowSystem::setWindowHungForTesting(0x20, true);
    // The hung window costs the full 1000 ms, and its message is still listed as sent although the
    // call failed.
    EXPECT_FALSE(WindowSystem::sendMessageTimeout(0x20, 0x5F5, 1, -2, 1000));
    EXPECT_EQ(Clock::recordedPauses(), (std::vector<std::uint32_t>{1000}));
    Clock::clearRecordedPauses();
    Clock::setRecordingPauses(false);
    const std::vector<PostedMessage> expected = {{0x20, 0x5F5, 0, 0}, {0x20, 0x5F5, 1, -2}};
    EXPECT_EQ(WindowSystem::sentMessages(), expected);
    // Sent and posted messages are kept in separate lists.
    EXPECT_TRUE(WindowSystem::postedMessages().empty());
    WindowSystem::clearForTesting();
    EXPECT_TRUE(WindowSystem::sentMessages().empty());
    EXPECT_EQ(WindowSystem::findWindow("Qt680QWindowIcon", "StyloraUIService"), 0u);
}

// The simulated desktop records which windows were kept from taking the focus.
TEST_F(OutputPlatformTest, SimulatedDesktopRecordsTheNoActivateStyle)
{
    // Window 0x20 was never added in this test: the style is recorded by handle alone, and only
    // handle 0 is refused.
    EXPECT_FALSE(WindowSystem::hasNoActivateStyle(0x20));
    EXPECT_TRUE(WindowSystem::addNoActivateStyle(0x20));
    EXPECT_TRUE(WindowSystem::hasNoActivateStyle(0x20));
    EXPECT_FALSE(WindowSystem::hasNoActivateStyle(0x21));
    EXPECT_FALSE(WindowSystem::addNoActivateStyle(0));
    EXPECT_FALSE(WindowSystem::hasNoActivateStyle(0));
    WindowSystem::clearForTesting();
    EXPECT_FALSE(WindowSystem::hasNoActivateStyle(0x20));
}

TEST_F(OutputPlatformTest, SimulatedDeviceFileWritesToItsSink)
{
    std::vector<std::uint8_t> written;
    // The sink stands in for the driver. What it returns becomes the result of write(), and
    // accepting only 65 bytes lets the test see a refused report. It captures "written" by
    // reference, so that must outlive the writes.
    HidDeviceFile::attachForTesting("vendor", [&](const std::uint8_t* data, std::size_t size) {
        written.assign(data, data + size);
        return size == 65;
    });
    HidDeviceFile::attachForTesting("busy", nullptr, 32); // sharing violation

    HidDeviceFile missing = HidDeviceFile::open("nothing");
    EXPECT_FALSE(missing.isValid());
    // 2 is the Windows code for a file that was not found. The busy device gives the code it was
    // attached with, so callers can tell absent from in use.
    EXPECT_EQ(missing.errorCode(), 2u);
    EXPECT_FALSE(missing.write("x", 1));
    HidDeviceFile busy = HidDeviceFile::open("busy");
    EXPECT_FALSE(busy.isValid());
    EXPECT_EQ(busy.errorCode(), 32u);

    HidDeviceFile file = HidDeviceFile::open("vendor");
    ASSERT_TRUE(file.isValid());
    // The remaining 62 bytes are zero, as the initialiser names only the first three.
    std::uint8_t report[65] = {0x40, 5, 4};
    EXPECT_TRUE(file.write(report, sizeof report));
    EXPECT_EQ(written.size(), 65u);
    EXPECT_EQ(written[2], 4);
    EXPECT_FALSE(file.write(report, 64));

    // The open device moves along with the handle; after close() the new handle must refuse writes
    // too.
    HidDeviceFile moved = std::move(file);
    EXPECT_TRUE(moved.write(report, sizeof report));
    moved.close();
    EXPECT_FALSE(moved.isValid());
    EXPECT_FALSE(moved.write(report, sizeof report));
}

// --- the system's own services, where there are any -----------------------------------

TEST_F(OutputPlatformTest, SystemNamesThisProcessImage)
{
    WindowSystem::setSimulatedForTesting(false);
    // Where there is no window system, the simulation stays on even after being switched off, and
    // the test skips.
    if (WindowSystem::isSimulated())
        GTEST_SKIP() << "no window system here";
    char path[1024];
    ASSERT_TRUE(WindowSystem::processImagePath(Process::currentId(), path, sizeof path));
    const std::string text(path);
    const std::string exe = Process::currentExecutablePath();
    // Only the file names are compared, since the two sources may write the folder part
    // differently; this one may use either separator.
    const std::string base = exe.substr(exe.find_last_of("\\/") + 1);
    EXPECT_EQ(text.substr(text.find_last_of('\\') + 1), base);
    // Four bytes cannot hold the path, so the real system must refuse a cut path just as the
    // simulated desktop does.
    char tiny[4];
    EXPECT_FALSE(WindowSystem::processImagePath(Process::currentId(), tiny, sizeof tiny));
    EXPECT_FALSE(WindowSystem::postMessage(0x7FFFFFF0, 0x7FF0, 0, 0)); // no such window
}

TEST_F(OutputPlatformTest, SystemDeviceFileOfMissingPathFails)
{
    HidDeviceFile::setSimulatedForTesting(false);
    if (HidDeviceFile::isSimulated())
        GTEST_SKIP() << "no device files here";
    // A well-formed device path that names no device. Only a non-zero error code is required,
    // because the exact number is left to the system.
    HidDeviceFile file = HidDeviceFile::open("\\\\?\\hid#stylora_missing#0#{4d1e55b2-f16f-11cf-88cb-001111000030}");
    EXPECT_FALSE(file.isValid());
    EXPECT_NE(file.errorCode(), 0u);
}

} // namespace
