// Windows only (run under Wine): the agent's objects as the system sees them, another process
// handing input over by the protocol, native names of a real process, and the foreground report
// reaching a window of another process.

#include "agent/AgentLog.h"
#include "agent/DrivePath.h"
#include "agent/ForegroundReport.h"
#include "agent/InjectionArea.h"
#include "platform/ConsoleUser.h"
#include "platform/InputInjector.h"
#include "platform/NativePaths.h"
#include "platform/WinEventHook.h"
#include "platform/WindowSystem.h"
#include "tests/agent/AgentTestSupport.h"
#include "tests/platform/ChildProcess.h"
#include "tests/platform/WindowsDacl.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>

using namespace agenttest;
using namespace platformtest::dacl;
using platformtest::exitCodeOf;
using platformtest::kPatienceMs;
using platformtest::startChild;

namespace {

constexpr char kForeignSid[] = "S-1-5-21-1-2-3-1001";

std::wstring wide(const std::string& text)
{
    return std::wstring(text.begin(), text.end()); // the names here are ASCII
}

// Opens the three objects as CAction::OpenSessionAgent does and hands over two records.
STYLORA_CHILD_ROLE(handOver)
{
    AreaWriter writer({arguments.at(0), arguments.at(1), arguments.at(2)});
    if (!writer.isValid())
        return 3;
    return writer.write(makeArea(2)) ? 0 : 2;
}

// Opens the event for signalling; exit code 5 when access is denied.
STYLORA_CHILD_ROLE(openForSignal)
{
    HANDLE event = OpenEventW(EVENT_MODIFY_STATE, FALSE, wide(arguments.at(0)).c_str());
    if (!event)
        return GetLastError() == ERROR_ACCESS_DENIED ? 5 : 3;
    CloseHandle(event);
    return 0;
}

// ---- a main window in a child process ---------------------------------------------------------

std::string g_Expected;
int g_Verdict = 1;

LRESULT CALLBACK mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COPYDATA) {
        const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        const bool good = copy->dwData == 0 && copy->cbData == g_Expected.size() + 1
                          && std::memcmp(copy->lpData, g_Expected.c_str(), g_Expected.size() + 1) == 0;
        g_Verdict = good ? 0 : 4;
        PostQuitMessage(0);
        return TRUE;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// A window of the main program's class and title that waits for one report of the path given.
STYLORA_CHILD_ROLE(mainWindow)
{
    g_Expected = arguments.at(0);
    const std::wstring className = wide(std::string(platform::kQtTopLevelWindowClasses[0]));
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = mainWindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = className.c_str();
    if (!RegisterClassW(&windowClass))
        return 2;
    HWND window = CreateWindowW(className.c_str(), L"Stylora", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    if (!window)
        return 3;
    SetTimer(window, 1, kPatienceMs, nullptr);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.message == WM_TIMER)
            break;
        DispatchMessageW(&message);
    }
    DestroyWindow(window);
    return g_Verdict;
}

// A window of the main program's class and title whose thread never looks at its messages.
STYLORA_CHILD_ROLE(hungMainWindow)
{
    const std::wstring className = wide(std::string(platform::kQtTopLevelWindowClasses[0]));
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = className.c_str();
    if (!RegisterClassW(&windowClass))
        return 2;
    if (!CreateWindowW(className.c_str(), L"Stylora", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                       GetModuleHandleW(nullptr), nullptr))
        return 3;
    Sleep(kPatienceMs);
    return 0;
}

// ---- the objects' security ------------------------------------------------------------------

struct ObjectKind {
    const char* label;
    ACCESS_MASK allAccess;
    HANDLE (*openToRead)(const std::wstring& name);
    std::string InjectionArea::Names::*name;
};

void PrintTo(const ObjectKind& kind, std::ostream* out)
{
    *out << kind.label;
}

const ObjectKind kKinds[] = {
    {"Area", SECTION_ALL_ACCESS, [](const std::wstring& n) { return OpenFileMappingW(READ_CONTROL, FALSE, n.c_str()); },
     &InjectionArea::Names::area},
    {"Mutex", MUTEX_ALL_ACCESS, [](const std::wstring& n) { return OpenMutexW(READ_CONTROL, FALSE, n.c_str()); },
     &InjectionArea::Names::mutex},
    {"Event", EVENT_ALL_ACCESS, [](const std::wstring& n) { return OpenEventW(READ_CONTROL, FALSE, n.c_str()); },
     &InjectionArea::Names::event},
};

class AgentObjectSecurity : public testing::TestWithParam<ObjectKind> {};

TEST_P(AgentObjectSecurity, AdmitsLocalSystemAndTheConsoleUserOnly)
{
    std::string why;
    const std::string user = platform::ConsoleUser::sid(&why);
    ASSERT_TRUE(platform::ConsoleUser::isWellFormedSid(user)) << user << " " << why;
    const InjectionArea::Names names = uniqueNames("dacl");
    const InjectionArea area = InjectionArea::create(names, user);
    ASSERT_TRUE(area.isComplete());

    const Dacl dacl = readDacl(GetParam().openToRead(wide(names.*GetParam().name)));
    ASSERT_TRUE(dacl.read) << dacl.error;
    EXPECT_TRUE(dacl.isProtected) << "no entries inherited from elsewhere";
    ASSERT_EQ(dacl.entries.size(), 2u);
    EXPECT_EQ(dacl.entries[0].who, WinLocalSystemSid);
    EXPECT_EQ(dacl.entries[1].sid, user);
    for (const Ace& ace : dacl.entries)
        EXPECT_TRUE(grantsAll(ace.mask, GetParam().allAccess)) << std::hex << ace.mask;
}

INSTANTIATE_TEST_SUITE_P(Kinds, AgentObjectSecurity, testing::ValuesIn(kKinds),
                         [](const testing::TestParamInfo<ObjectKind>& info) { return std::string(info.param.label); });

TEST(AgentObjectSecurityRefusals, NoObjectWithoutAWellFormedSid)
{
    using platform::ObjectSecurity;
    for (const char* sid : {"", "S-1-5-21-1)(A;;GA;;;WD", "S-1-5", "WD"}) {
        const std::string name = platformtest::uniqueName("nosid", "Global\\");
        const platform::NamedEvent event =
            platform::NamedEvent::create(name, platform::NamedEvent::Reset::Auto, false, ObjectSecurity::SystemAndUser, sid);
        EXPECT_FALSE(event.isValid()) << sid;
        EXPECT_FALSE(event.errorText().empty());
        EXPECT_FALSE(platform::NamedEvent::open(name).isValid()) << "nothing made with default security";
        EXPECT_FALSE(platform::NamedMutex::create(name + "m", false, ObjectSecurity::SystemAndUser, sid).isValid());
        EXPECT_FALSE(platform::SharedMemory::create(name + "s", 96, ObjectSecurity::SystemAndUser, sid).isValid());
    }
}

TEST(AgentObjectSecurityRefusals, AnotherUsersObjectIsRefusedToASecondProcess)
{
    const std::string name = platformtest::uniqueName("foreign", "Global\\");
    const platform::NamedEvent event = platform::NamedEvent::create(
        name, platform::NamedEvent::Reset::Auto, false, platform::ObjectSecurity::SystemAndUser, kForeignSid);
    ASSERT_TRUE(event.isValid()) << event.errorText();
    platform::Process child = startChild("openForSignal", {name});
    EXPECT_EQ(exitCodeOf(child), 5);
}

// ---- another process hands input over ---------------------------------------------------------

TEST(AgentHandOver, AnotherProcessWritesByTheProtocolAndTheCoreTakesIt)
{
    SimulatedSession session;
    const InjectionArea::Names names = uniqueNames("handover");
    InjectionArea area = InjectionArea::create(names, platform::ConsoleUser::sid());
    ASSERT_TRUE(area.isComplete());
    platform::Process child = startChild("handOver", {names.area, names.mutex, names.event});
    ASSERT_EQ(exitCodeOf(child), 0);
    EXPECT_EQ(area.takeOne(kPatienceMs), InjectionArea::Step::Injected);
    EXPECT_EQ(platform::InputInjector::recordedCount(), 2u);
    AreaWriter reader(names);
    EXPECT_EQ(reader.read().count, 0);
}

// ---- native names and the report to another process ------------------------------------------

TEST(AgentNativeNames, ThisProcesssNativeNameConvertsToItsFullImagePath)
{
    char nativeName[ForegroundReport::kImageNameSize];
    ASSERT_TRUE(platform::NativePaths::processImageName(GetCurrentProcessId(), nativeName, sizeof nativeName));
    EXPECT_EQ(std::strncmp(nativeName, "\\Device\\", 8), 0) << nativeName;
    std::vector<platform::DosDrive> drives;
    ASSERT_TRUE(DrivePath::systemDrives(drives));
    char fullPath[1024];
    ASSERT_TRUE(platform::WindowSystem::processImagePath(GetCurrentProcessId(), fullPath, sizeof fullPath));
    EXPECT_EQ(DrivePath::fromNativeName(nativeName, drives), fullPath);
}

// Waits until the child announced its main window, then puts a window of this process in the
// foreground (Wine raises no state change for it: the tests call the hook's callback themselves).
// Null when the child announced none.
HWND ownWindowInForegroundOnceMainWindowIsKnown()
{
    for (int i = 0; i < 2000 && ForegroundReport::mainWindow() == 0; ++i)
        Sleep(5);
    if (ForegroundReport::mainWindow() == 0)
        return nullptr;
    HWND own = CreateWindowW(L"STATIC", L"foreground", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                             nullptr, GetModuleHandleW(nullptr), nullptr);
    if (own != nullptr)
        SetForegroundWindow(own);
    return own;
}

TEST(AgentForegroundReport, AMainWindowInAnotherProcessReceivesThePath)
{
    char fullPath[1024];
    ASSERT_TRUE(platform::WindowSystem::processImagePath(GetCurrentProcessId(), fullPath, sizeof fullPath));
    platform::Process child = startChild("mainWindow", {fullPath});
    ASSERT_TRUE(child.isValid());
    HWND own = ownWindowInForegroundOnceMainWindowIsKnown();
    ASSERT_NE(own, nullptr);
    ASSERT_EQ(GetForegroundWindow(), own);
    ForegroundReport report;
    EXPECT_EQ(report.onEvent(platform::WinEventHook::kEventObjectStateChange), ForegroundReport::Outcome::Sent);
    EXPECT_EQ(exitCodeOf(child), 0);
    DestroyWindow(own);
}

TEST(AgentForegroundReport, AMainWindowThatDoesNotAnswerIsGivenUpAfterTheLimit)
{
    AgentLog::clearForTesting();
    platform::Process child = startChild("hungMainWindow", {});
    ASSERT_TRUE(child.isValid());
    HWND own = ownWindowInForegroundOnceMainWindowIsKnown();
    ASSERT_NE(own, nullptr);
    ForegroundReport report;
    // Returns (after the limit, or at once when the system deems the window hung): the hook's
    // thread goes on.
    EXPECT_EQ(report.onEvent(platform::WinEventHook::kEventObjectStateChange), ForegroundReport::Outcome::Dropped);
    const std::vector<std::string> lines = AgentLog::linesForTesting();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("dropped"), std::string::npos) << lines[0];
    DestroyWindow(own);
    child.terminate();
}

} // namespace
