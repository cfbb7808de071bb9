// The agent's core, on the host and under Wine: what the injection step takes from the shared
// area, native names as drive-letter paths, the foreground rule, and the start-up's refusals.

#include "agent/AgentLog.h"
#include "agent/DrivePath.h"
#include "agent/ForegroundReport.h"
#include "agent/InjectionArea.h"
#include "agent/SessionAgent.h"
#include "platform/Clock.h"
#include "platform/ConsoleUser.h"
#include "platform/InputInjector.h"
#include "platform/NativePaths.h"
#include "platform/WinEventHook.h"
#include "platform/WindowSystem.h"
#include "tests/agent/AgentTestSupport.h"
#include "tests/platform/ChildProcess.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

using namespace agenttest;
using platform::DosDrive;
using platform::InputInjector;
using platform::NativePaths;
using platform::SentCopyData;
using platform::WindowSystem;

namespace {

// ---- the injection step --------------------------------------------------------------------

struct AreaCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* label;
    platform::SHAREMAPDATA area;
    InjectionArea::Step step;
    std::size_t injected; // records in the one sendInput, 0: no sendInput
};

// GoogleTest finds this by argument type and prints the label in its messages instead of the raw
// bytes of the struct.
void PrintTo(const AreaCase& c, std::ostream* out)
{
    *out << c.label;
}

// Takes the area by value, so the table entries are altered copies; index must be a valid one of
// inputs.
platform::SHAREMAPDATA withType(platform::SHAREMAPDATA area, int index, std::uint32_t type)
{
    area.inputs[index].type = type;
    return area;
}

// Only a count of 1 or 2 with the right record size and accepted types is injected. One bad record
// refuses the whole area: in secondRecordOfType5 the first record is not injected either. The type
// check stops at count, so a type 5 at index 1 does no harm when count is 1.
const AreaCase kAreaCases[] = {
    {"countZero", makeArea(0), InjectionArea::Step::Empty, 0},
    {"countOne", makeArea(1), InjectionArea::Step::Injected, 1},
    {"countTwo", makeArea(2), InjectionArea::Step::Injected, 2},
    {"countThree", makeArea(3), InjectionArea::Step::Refused, 0},
    {"countNegative", makeArea(-1), InjectionArea::Step::Refused, 0},
    {"size28", makeArea(2, 28), InjectionArea::Step::Refused, 0},
    {"secondRecordOfType5", withType(makeArea(2), 1, 5), InjectionArea::Step::Refused, 0},
    {"mouseRecord", withType(makeArea(1), 0, platform::InputTypeMouse), InjectionArea::Step::Injected, 1},
    // A third record beyond count is not looked at.
    {"typeBeyondCount", withType(makeArea(1), 1, 5), InjectionArea::Step::Injected, 1},
};

// The agent's area and a writer of it, in a simulated session.
class AreaFixture {
protected:
    AreaFixture()
        : names(uniqueNames("step")), area(InjectionArea::create(names, platform::ConsoleUser::sid())), writer(names)
    {
    }

    // The order of these members matters: they are built from top to bottom, so the session exists
    // before the area is created, and the area before the writer is given the same names. They are
    // destroyed in reverse, the session last.
    SimulatedSession session;
    InjectionArea::Names names;
    InjectionArea area;
    AreaWriter writer;
};

// A suite has one fixture class, and TEST_P needs a parameterized one. The shared set-up is
// therefore a second base class, built afresh for each test.
class InjectionStep : public testing::TestWithParam<AreaCase>, protected AreaFixture {};
class InjectionStepOnce : public testing::Test, protected AreaFixture {};

TEST_P(InjectionStep, InjectsOnlyOneOrTwoRecordsOfTheSystemsSizeAndZeroesTheCount)
{
    ASSERT_TRUE(area.isComplete() && writer.isValid());
    ASSERT_TRUE(writer.write(GetParam().area));
    // The wait is generous because the writer has already handed the area over; it only runs out
    // when something is broken.
    EXPECT_EQ(area.takeOne(platformtest::kPatienceMs), GetParam().step);
    const std::vector<platform::InputRecord> injected = InputInjector::recordedInputs();
    // Has to be fatal: the loop below uses the number of injected records as an index into the
    // area's inputs.
    ASSERT_EQ(injected.size(), GetParam().injected);
    for (std::size_t i = 0; i < injected.size(); ++i)
        EXPECT_EQ(std::memcmp(&injected[i], &GetParam().area.inputs[i], sizeof injected[i]), 0) << i;
    // Whatever it held, the writer may hand over the next one.
    EXPECT_EQ(writer.read().count, 0);
}

INSTANTIATE_TEST_SUITE_P(Areas, InjectionStep, testing::ValuesIn(kAreaCases),
                         [](const testing::TestParamInfo<AreaCase>& info) { return std::string(info.param.label); });

TEST_F(InjectionStepOnce, TwoRecordsGoInOneSendInputAndABadAreaIsLoggedOnce)
{
    ASSERT_TRUE(area.isComplete() && writer.isValid());

    // The bad area comes twice, so that the log check at the end can tell one line in all from one
    // line per refusal.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(writer.write(makeArea(7)));
        EXPECT_EQ(area.takeOne(platformtest::kPatienceMs), InjectionArea::Step::Refused);
    }
    ASSERT_TRUE(writer.write(makeArea(2)));
    EXPECT_EQ(area.takeOne(platformtest::kPatienceMs), InjectionArea::Step::Injected);
    // The refused ones left nothing behind: exactly the two records of the good one.
    EXPECT_EQ(InputInjector::recordedCount(), 2u);
    // The line comes from the first refusal; neither the second one nor the good area adds
    // another.
    EXPECT_EQ(AgentLog::linesForTesting().size(), 1u);
}

TEST_F(InjectionStepOnce, AnAreaLockedForASecondIsNotRead)
{
    ASSERT_TRUE(area.isComplete() && writer.isValid());
    ASSERT_TRUE(writer.write(makeArea(2)));

    // A writer that hangs holding the mutex (a thread of its own: the mutex belongs to a thread).
    std::atomic<bool> locked{false};
    // The two flags make the order certain: locked says that the thread owns the mutex before
    // takeOne is called, and release keeps it owned until takeOne has returned.
    std::atomic<bool> release{false};
    // Captures by reference, so the thread must be joined before the flags go out of scope.
    std::thread holder([&] {
        platform::NamedMutex mutex = platform::NamedMutex::open(names.mutex);
        // The thread opens its own handle by name, as a writer in another program would.
        if (mutex.lock(platformtest::kPatienceMs) != platform::WaitResult::Signalled)
            return;
        locked = true;
        while (!release)
            std::this_thread::yield();
        mutex.unlock();
    });
    while (!locked && holder.joinable())
        std::this_thread::yield();
    // Not an ASSERT: leaving the test here would destroy a thread that is still joinable, which
    // ends the whole process.
    EXPECT_EQ(area.takeOne(platformtest::kPatienceMs), InjectionArea::Step::MutexTimedOut);
    // Must come before the join, or the holder would spin for ever and the join would never
    // return.
    release = true;
    holder.join();
    EXPECT_TRUE(InputInjector::recordedInputs().empty());
    // The count is still 2 because takeOne zeroes it only after it has the mutex; the records are
    // delayed, not lost.
    EXPECT_EQ(writer.read().count, 2) << "left for the next wake-up";
}

// ---- objects that exist before the agent -----------------------------------------------------

constexpr char kOtherUser[] = "S-1-5-21-1-2-3-1001";

// Whoever made the names first, and for whom.
struct ExistingCase {
    // One row per kind of earlier owner. The maker decides how the objects are made and for which
    // user the agent then runs; accepted says whether the agent may use what it finds.
    const char* label;
    enum Maker { AgentForThisUser, AgentForAnotherUser, AnybodyWithDefaultSecurity } maker;
    bool accepted;
};

void PrintTo(const ExistingCase& c, std::ostream* out)
{
    *out << c.label;
}

const ExistingCase kExistingCases[] = {
    // The console user's own program kept the area open while the agent was restarted.
    {"agentForThisUser", ExistingCase::AgentForThisUser, true},
    // Fast user switching: the other user's program keeps their objects alive.
    {"agentForAnotherUser", ExistingCase::AgentForAnotherUser, false},
    // Somebody took the names first.
    {"anybodyWithDefaultSecurity", ExistingCase::AnybodyWithDefaultSecurity, false},
};

class ExistingObjects : public testing::TestWithParam<ExistingCase> {};

TEST_P(ExistingObjects, AreTakenOnlyWhenTheyAreTheAgentsForThisUser)
{
    SimulatedSession session;
    const std::string thisUser = platform::ConsoleUser::sid();
    const InjectionArea::Names names = uniqueNames("existing");
    // Declared outside the switch so that their handles stay open to the end of the test. A named
    // object disappears with its last handle, and then the agent would simply create new ones.
    InjectionArea earlier;
    platform::SharedMemory squatArea;
    platform::NamedMutex squatMutex;
    platform::NamedEvent squatEvent;
    switch (GetParam().maker) {
    case ExistingCase::AgentForThisUser:
    case ExistingCase::AgentForAnotherUser:
        // Made for the user this process runs as (which stands for LocalSystem too); the agent
        // then runs for that user, or for another one who came to the console.
        earlier = InjectionArea::create(names, thisUser);
        ASSERT_TRUE(earlier.isComplete());
        break;
    case ExistingCase::AnybodyWithDefaultSecurity:
        // No user is passed in these three calls, so the objects have the right names and size but
        // not the security that InjectionArea::create gives its own.
        squatArea = platform::SharedMemory::create(names.area, sizeof(platform::SHAREMAPDATA));
        squatMutex = platform::NamedMutex::create(names.mutex);
        squatEvent = platform::NamedEvent::create(names.event, platform::NamedEvent::Reset::Auto);
        ASSERT_TRUE(squatArea.isValid() && squatMutex.isValid() && squatEvent.isValid());
        break;
    }
    // Only this case changes the user. The objects are always made for thisUser; here the agent
    // asks for them as kOtherUser, so the two do not agree.
    const std::string agentUser = GetParam().maker == ExistingCase::AgentForAnotherUser ? kOtherUser : thisUser;
    InjectionArea area = InjectionArea::create(names, agentUser);
    EXPECT_EQ(area.isComplete(), GetParam().accepted);
    // Checked beside isComplete so that a refusal is told apart from a creation that failed for
    // another reason.
    EXPECT_EQ(area.refusedExisting(), !GetParam().accepted);
    const std::vector<std::string> lines = AgentLog::linesForTesting();
    if (GetParam().accepted) {
        // Shows that the existing objects were really taken over, and not replaced by new ones
        // under the same names.
        EXPECT_TRUE(area.areaAlreadyExisted());
        EXPECT_TRUE(lines.empty());
        return;
    }
    // Fatal, because lines[0] is read next.
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("refused the existing area"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("no input is injected"), std::string::npos) << lines[0];
    // Whatever the maker writes there, nothing reaches this user's desktop.
    AreaWriter writer(names);
    // The writer may not be able to open the objects at all, which is fine here: the test only
    // needs that an attempt to write, where one is possible, has no effect.
    if (writer.isValid())
        writer.write(makeArea(2));
    // A timeout of 0 is enough, since any wake-up from the write above would already have
    // happened. NotWoken shows that the refused area does not listen to the existing event.
    EXPECT_EQ(area.takeOne(0), InjectionArea::Step::NotWoken);
    EXPECT_TRUE(InputInjector::recordedInputs().empty());
}

INSTANTIATE_TEST_SUITE_P(Makers, ExistingObjects, testing::ValuesIn(kExistingCases),
                         [](const testing::TestParamInfo<ExistingCase>& info) { return std::string(info.param.label); });

// ---- native names as drive-letter paths ------------------------------------------------------

struct PathCase {
    // The expected text is empty where the name has no drive-letter path.
    const char* label;
    const char* nativeName;
    const char* expected;
};

void PrintTo(const PathCase& c, std::ostream* out)
{
    *out << c.label;
}

// The first device name is a prefix of the second on purpose: a plain prefix comparison would give
// files on volume 10 the letter C.
const std::vector<DosDrive> kDrives = {
    {"C:", "\\Device\\HarddiskVolume1"},
    {"D:", "\\Device\\HarddiskVolume10"},
    {"E:", "\\Device\\CdRom0"},
};

// In volume10NotVolume1 the C: device matches the first 23 characters, but the next one is "0" and
// not a backslash, so the search goes on to D: and gives D:\x\a.exe. HarddiskVolume11 fails in the
// same way and has no entry of its own. caseIgnored shows that only the comparison ignores case;
// the rest of the path keeps its capitals.
const PathCase kPathCases[] = {
    {"volume1", "\\Device\\HarddiskVolume1\\Windows\\notepad.exe", "C:\\Windows\\notepad.exe"},
    {"volume10NotVolume1", "\\Device\\HarddiskVolume10\\x\\a.exe", "D:\\x\\a.exe"},
    {"caseIgnored", "\\device\\harddiskvolume10\\X\\A.EXE", "D:\\X\\A.EXE"},
    {"networkRedirector", "\\Device\\Mup\\srv\\a.exe", ""},
    {"volumeWithoutLetter", "\\Device\\HarddiskVolume11\\a.exe", ""},
    {"theDeviceItself", "\\Device\\HarddiskVolume1", ""},
    {"empty", "", ""},
};

class NativeNames : public testing::TestWithParam<PathCase> {};

TEST_P(NativeNames, BecomeTheFirstWholeComponentDriveMatch)
{
    // The drives are passed in, so this needs no simulated session.
    EXPECT_EQ(DrivePath::fromNativeName(GetParam().nativeName, kDrives), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Paths, NativeNames, testing::ValuesIn(kPathCases),
                         [](const testing::TestParamInfo<PathCase>& info) { return std::string(info.param.label); });

TEST(NativeNamesLimits, TheRestIsCutAndTheDriveListEndsAtAFailedQuery)
{
    // The rest after the device name is 301 characters, the backslash and 300 times x. The check
    // below holds only while kMaxRest is not above that; the 2 it adds is for "C:".
    const std::string longName = "\\Device\\HarddiskVolume1\\" + std::string(300, 'x');
    const std::string path = DrivePath::fromNativeName(longName, kDrives);
    EXPECT_EQ(path.size(), 2 + DrivePath::kMaxRest);

    SimulatedSession session;
    // The empty device name of D: plays the failed query. E: has a good one but comes after it, so
    // it must be missing from the result, while the call as a whole still succeeds.
    NativePaths::setDrivesForTesting({{"C:", "\\Device\\HarddiskVolume1"}, {"D:", ""}, {"E:", "\\Device\\HarddiskVolume3"}});
    std::vector<DosDrive> drives;
    ASSERT_TRUE(DrivePath::systemDrives(drives));
    EXPECT_EQ(drives, (std::vector<DosDrive>{{"C:", "\\Device\\HarddiskVolume1"}}));
}

// ---- the foreground rule --------------------------------------------------------------------

constexpr platform::WindowHandle kMain = 0x10;
constexpr platform::WindowHandle kPaint = 0x20;
constexpr platform::WindowHandle kFrame = 0x30;
// Belongs to another process than the frame around it, so the reported path shows which of the two
// windows was used.
constexpr platform::WindowHandle kHosted = 0x31;
constexpr std::uint32_t kPaintProcess = 200;
constexpr std::uint32_t kFrameProcess = 300;
constexpr std::uint32_t kHostedProcess = 301;
constexpr std::uint32_t kStateChange = platform::WinEventHook::kEventObjectStateChange;

// Each test gets a new ForegroundReport that has not seen a window yet, so the first state change
// with a known window counts as a switch. The windows and processes are simulated; the tests move
// the foreground, call onEvent and read what the main window was sent.
class ForegroundRule : public testing::Test {
protected:
    void SetUp() override
    {
        NativePaths::setDrivesForTesting(kDrives);
        // The main window is recognised by its class, and its process 100 has no image name here;
        // a test that brings this window to the front must add one.
        addWindow(kMain, 100, platform::kQtTopLevelWindowClasses[0], "Stylora");
        addWindow(kPaint, kPaintProcess, "MSPaintApp", "Untitled - Paint");
        NativePaths::addProcessForTesting(kPaintProcess, "\\Device\\HarddiskVolume10\\x\\a.exe");
        addWindow(kFrame, kFrameProcess, ForegroundReport::kFrameClass, "Calculator");
        NativePaths::addProcessForTesting(kFrameProcess, "\\Device\\HarddiskVolume1\\Windows\\ApplicationFrameHost.exe");
        // Registered without its window, which addHostedChild adds later, so a test can see the
        // frame both empty and filled.
        NativePaths::addProcessForTesting(kHostedProcess, "\\Device\\HarddiskVolume1\\Apps\\Calculator.exe");
    }

    static void addWindow(platform::WindowHandle window, std::uint32_t process, std::string_view className,
                          std::string_view title)
    {
        WindowSystem::addWindowForTesting(window, process, className);
        WindowSystem::setWindowTitleForTesting(window, title);
    }

    // The parent link ties the hosted window to its frame; the process behind it is already known
    // from SetUp.
    static void addHostedChild()
    {
        WindowSystem::addWindowForTesting(kHosted, kHostedProcess, ForegroundReport::kHostedClass);
        WindowSystem::setWindowParentForTesting(kHosted, kFrame);
    }

    // The paths the main window was sent, each checked to be a zero-terminated text of dwData 0.
    static std::vector<std::string> sentPaths()
    {
        std::vector<std::string> paths;
        for (const SentCopyData& sent : WindowSystem::sentCopyData()) {
            // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that
            // returns void.
            EXPECT_EQ(sent.window, kMain);
            EXPECT_EQ(sent.id, 0u);
            EXPECT_TRUE(!sent.bytes.empty() && sent.bytes.back() == '\0');
            // Drops the zero at the end: D:\x\a.exe arrives as 11 bytes and is compared as 10
            // characters.
            paths.push_back(sent.bytes.substr(0, sent.bytes.size() - 1));
        }
        return paths;
    }

    SimulatedSession session;
    ForegroundReport report;
};

TEST_F(ForegroundRule, ReportsEachSwitchAndRepeatedChangesOfOneWindowOnce)
{
    WindowSystem::setForegroundWindowForTesting(kPaint);
    EXPECT_EQ(report.onEvent(kStateChange), ForegroundReport::Outcome::Sent);
    EXPECT_EQ(report.onEvent(kStateChange), ForegroundReport::Outcome::SameWindow);
    EXPECT_EQ(report.onEvent(kStateChange), ForegroundReport::Outcome::SameWindow);
    WindowSystem::setForegroundWindowForTesting(kMain);
    // SetUp leaves process 100 without an image name, so it is added before the main window's own
    // path is reported.
    NativePaths::addProcessForTesting(100, "\\Device\\HarddiskVolume1\\Stylora\\Stylora.exe");
    report.onEvent(kStateChange);
    // Paint was reported before, but only the last window is remembered, so coming back to it is a
    // new switch and is sent a third time in all.
    WindowSystem::setForegroundWindowForTesting(kPaint);
    report.onEvent(kStateChange);
    EXPECT_EQ(sentPaths(), (std::vector<std::string>{"D:\\x\\a.exe", "C:\\Stylora\\Stylora.exe", "D:\\x\\a.exe"}));
}

TEST_F(ForegroundRule, OtherEventsSendNothing)
{
    WindowSystem::setForegroundWindowForTesting(kPaint);
    // The last two values are 0x800B and 0x8009, the direct neighbours of the state change event
    // 0x800A, so a comparison by range instead of by equality would fail here.
    for (std::uint32_t event : {0x8000u, 0x8001u, 0x0003u, 0x800Bu, 0x800Au - 1})
        EXPECT_EQ(report.onEvent(event), ForegroundReport::Outcome::NotStateChange);
    EXPECT_TRUE(WindowSystem::sentCopyData().empty());
}

TEST_F(ForegroundRule, AFrameReportsItsHostedApplicationOrItself)
{
    // No hosted child exists yet, so the frame's own process is reported.
    WindowSystem::setForegroundWindowForTesting(kFrame);
    report.onEvent(kStateChange);
    addHostedChild();
    // Another window in between, so the frame counts as a switch again.
    WindowSystem::setForegroundWindowForTesting(kPaint);
    report.onEvent(kStateChange);
    WindowSystem::setForegroundWindowForTesting(kFrame);
    report.onEvent(kStateChange);
    // Three switches, three paths: the empty frame as itself, Paint, and then the same frame as
    // the application it hosts.
    EXPECT_EQ(sentPaths(), (std::vector<std::string>{"C:\\Windows\\ApplicationFrameHost.exe", "D:\\x\\a.exe",
                                                     "C:\\Apps\\Calculator.exe"}));
}

TEST_F(ForegroundRule, APathWithoutDriveIsTheEmptyTextAndTheDebugBuildIsFound)
{
    // Registers the main window again under the second of the known Qt classes; the report can
    // only be sent if that class is looked for too.
    WindowSystem::addWindowForTesting(kMain, 100, platform::kQtTopLevelWindowClasses[1]);
    // A network name has no drive letter, so its path is empty. That is still sent, unlike a
    // missing image name, which ends the report.
    NativePaths::addProcessForTesting(kPaintProcess, "\\Device\\Mup\\srv\\a.exe");
    WindowSystem::setForegroundWindowForTesting(kPaint);
    EXPECT_EQ(report.onEvent(kStateChange), ForegroundReport::Outcome::Sent);
    const std::vector<SentCopyData> sent = WindowSystem::sentCopyData();
    ASSERT_EQ(sent.size(), 1u);
    // Built with a count, because a string made from the literal "\0" would be empty and not one
    // zero byte long.
    EXPECT_EQ(sent[0].bytes, std::string(1, '\0')) << "cbData 1";
}

TEST_F(ForegroundRule, AWindowThatCannotBeReportedIsNotTriedAgain)
{
    // No main window: dropped, and the same window is not retried when the main window comes.
    WindowSystem::addWindowForTesting(kMain, 100, "SomethingElse");
    // Paint is remembered as the last window even though this report fails, which is why the
    // second event below gives SameWindow although the main window is there by then.
    WindowSystem::setForegroundWindowForTesting(kPaint);
    EXPECT_EQ(report.onEvent(kStateChange), ForegroundReport::Outcome::NoMainWindow);
    WindowSystem::addWindowForTesting(kMain, 100, platform::kQtTopLevelWindowClasses[0]);
    EXPECT_EQ(report.onEvent(kStateChange), ForegroundReport::Outcome::SameWindow);

    NativePaths::clearForTesting(); // no process can be opened now
    // With the drives in place again, the missing process entry is the only reason left for
    // NoImageName.
    NativePaths::setDrivesForTesting(kDrives);
    WindowSystem::setForegroundWindowForTesting(kFrame);
    EXPECT_EQ(report.onEvent(kStateChange), ForegroundReport::Outcome::NoImageName);
    WindowSystem::setForegroundWindowForTesting(0x99); // no process
    EXPECT_EQ(report.onEvent(kStateChange), ForegroundReport::Outcome::NoProcess);
    EXPECT_TRUE(WindowSystem::sentCopyData().empty());
}

TEST_F(ForegroundRule, AMainWindowThatDoesNotAnswerCostsTheLimitAndTheReportIsDropped)
{
    platform::Clock::setRecordingPauses(true);
    // Starts from an empty list, so the single pause checked below belongs to this report.
    platform::Clock::clearRecordedPauses();
    WindowSystem::setWindowHungForTesting(kMain, true);
    WindowSystem::setForegroundWindowForTesting(kPaint);
    EXPECT_EQ(report.onEvent(kStateChange), ForegroundReport::Outcome::Dropped);
    // One entry of exactly the limit: the main window is waited for once, and the report is then
    // given up.
    EXPECT_EQ(platform::Clock::recordedPauses(), std::vector<std::uint32_t>{ForegroundReport::kMainWindowTimeoutMs});
    EXPECT_TRUE(WindowSystem::sentCopyData().empty());
    const std::vector<std::string> lines = AgentLog::linesForTesting();
    ASSERT_EQ(lines.size(), 1u);
    // The log names the path after its translation to a drive letter, the text the main window
    // would have been sent.
    EXPECT_NE(lines[0].find("did not take the foreground report of \"D:\\x\\a.exe\""), std::string::npos) << lines[0];

    // Answering again: the next switch is reported.
    WindowSystem::setWindowHungForTesting(kMain, false);
    // Another window than Paint, so that the event is a switch whatever the report remembers of
    // the dropped one.
    WindowSystem::setForegroundWindowForTesting(kFrame);
    EXPECT_EQ(report.onEvent(kStateChange), ForegroundReport::Outcome::Sent);
    // The recording is static state that outlives this fixture, so it is switched off for the
    // tests that follow.
    platform::Clock::setRecordingPauses(false);
    platform::Clock::clearRecordedPauses();
}

// ---- start-up ---------------------------------------------------------------------------

SessionAgent::Names agentNames(const std::string& label)
{
    // The instance mutex has a name apart from the shared objects, so a test can create it alone
    // and still check that those do not exist.
    return SessionAgent::Names{platformtest::uniqueName(label + "-instance"), uniqueNames(label)};
}

TEST(AgentStart, ASecondAgentInTheSessionCreatesNothing)
{
    SimulatedSession session;
    const SessionAgent::Names names = agentNames("second");
    // Plays the first agent: the mutex of that name exists before the second one starts, and this
    // handle keeps it alive during the test.
    platform::NamedMutex first = platform::NamedMutex::create(names.instanceMutex);
    ASSERT_TRUE(first.isValid());
    SessionAgent second(names);
    // Finding another agent is a normal end with exit code 0, unlike the missing console user
    // below.
    EXPECT_EQ(second.run(), 0);
    // Opening by name succeeds only if somebody created the object, so an invalid result shows
    // that the second agent made none.
    EXPECT_FALSE(platform::SharedMemory::open(names.shared.area, sizeof(platform::SHAREMAPDATA)).isValid());
    EXPECT_FALSE(platform::NamedEvent::open(names.shared.event).isValid());
    EXPECT_FALSE(second.isInjecting());
}

TEST(AgentStart, WithoutAConsoleUserNothingIsCreatedAndTheExitCodeSaysSo)
{
    SimulatedSession session;
    const SessionAgent::Names names = agentNames("nouser");
    // An empty text simulates a console without a user; nullopt, set after the run, takes the
    // simulated value away again.
    platform::ConsoleUser::setSidForTesting(std::string());
    SessionAgent agent(names);
    // The exit code is kept and the user restored before the first check, so a failing assertion
    // cannot leave the setting behind for later tests.
    const int exitCode = agent.run();
    platform::ConsoleUser::setSidForTesting(std::nullopt);
    EXPECT_EQ(exitCode, SessionAgent::kExitNoConsoleUser);
    EXPECT_FALSE(platform::SharedMemory::open(names.shared.area, sizeof(platform::SHAREMAPDATA)).isValid());
    EXPECT_FALSE(platform::NamedMutex::open(names.shared.mutex).isValid());
    EXPECT_FALSE(platform::NamedEvent::open(names.shared.event).isValid());
    // Fatal, because the next line reads the first entry.
    ASSERT_EQ(AgentLog::linesForTesting().size(), 1u);
    EXPECT_NE(AgentLog::linesForTesting()[0].find("no console user"), std::string::npos);
}

} // namespace
