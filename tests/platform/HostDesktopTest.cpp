// The host's desktop on a virtual X server of the test's own: input delivered through XTEST
// to a client window of the test, the foreground window and its process read as a window
// manager leaves them, and the foreground reports of the watching thread.

// Before Xlib, whose macros (None, Bool) break its templates.
#include <gtest/gtest.h>

#include "platform/DesktopComposition.h"
#include "platform/InputInjector.h"
#include "platform/PlatformLog.h"
#include "platform/SystemInput.h"
#include "platform/SystemNotifications.h"
#include "platform/WindowSystem.h"
#include "platform/host/XConnection.h"
#include "tests/platform/XDesktopClient.h"
#include "tests/platform/XvfbDisplay.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <mutex>
#include <string>
#include <vector>

using namespace platform;

extern char** environ;

namespace {

constexpr std::uint16_t kVkControl = 0x11;
constexpr std::uint16_t kVkF13 = 0x7C;
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

// What the client window received, in a form that compares and prints well.
struct Received {
    int type = 0;            // KeyPress, KeyRelease, ButtonPress, ButtonRelease
    unsigned long value = 0; // the keysym, or the button
    bool control = false;    // Ctrl held (key and button events)

    bool operator==(const Received&) const = default;
    friend void PrintTo(const Received& r, std::ostream* out)
    {
        static const char* const names[] = {"", "", "KeyPress", "KeyRelease", "ButtonPress", "ButtonRelease"};
        *out << (r.type >= 2 && r.type <= 5 ? names[r.type] : "?") << "(" << std::hex << r.value << std::dec
             << (r.control ? ", Ctrl" : "") << ")";
    }
};

Received key(int type, KeySym sym, bool control = false)
{
    return Received{type, sym, control};
}

Received button(int type, unsigned number)
{
    return Received{type, number, false};
}

// A client of the virtual display that also reads what its windows receive.
class Client : public platformtest::XDesktopClient {
public:
    void focus(Window window)
    {
        XSetInputFocus(display(), window, RevertToParent, CurrentTime);
        XSync(display(), False);
    }

    // The key and button events that arrive within the wait, up to count of them.
    std::vector<Received> receive(std::size_t count, int waitMs = 3000)
    {
        std::vector<Received> received;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
        XEvent event;
        while (received.size() < count) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (!nextEvent(&event, int(left.count())))
                break;
            switch (event.type) {
            case MappingNotify:
                XRefreshKeyboardMapping(&event.xmapping);
                break;
            case KeyPress:
            case KeyRelease:
                received.push_back(key(event.type, XLookupKeysym(&event.xkey, 0), event.xkey.state & ControlMask));
                break;
            case ButtonPress:
            case ButtonRelease:
                received.push_back(button(event.type, event.xbutton.button));
                break;
            default:
                break;
            }
        }
        return received;
    }

    // count events, and then whatever else comes within a short wait.
    std::vector<Received> receiveExactly(std::size_t count)
    {
        std::vector<Received> received = receive(count);
        const std::vector<Received> more = receive(1, 50);
        received.insert(received.end(), more.begin(), more.end());
        return received;
    }

    void pointer(int& x, int& y)
    {
        Window rootBack = None, child = None;
        int wx = 0, wy = 0;
        unsigned mask = 0;
        XQueryPointer(display(), root(), &rootBack, &child, &x, &y, &wx, &wy, &mask);
    }
};

std::uint32_t send(const std::vector<InputRecord>& records)
{
    return InputInjector::sendInput(std::uint32_t(records.size()), records.data(), sizeof(InputRecord));
}

InputRecord keyDown(std::uint16_t vk, std::uint32_t flags = 0)
{
    return makeKeyboardInput(vk, 0, flags);
}

InputRecord keyUp(std::uint16_t vk)
{
    return makeKeyboardInput(vk, 0, KeyEventKeyUp);
}

// An absolute move to a screen pixel, as 0..65535 across the screen.
InputRecord moveTo(int x, int y)
{
    return makeMouseInput((x * 65536 + kScreenWidth / 2) / kScreenWidth, (y * 65536 + kScreenHeight / 2) / kScreenHeight,
                          MouseEventMove | MouseEventAbsolute);
}

class HostDesktop : public testing::Test {
protected:
    void SetUp() override
    {
        if (!platformtest::XvfbDisplay::isRunning())
            GTEST_SKIP() << platformtest::XvfbDisplay::why();
        ASSERT_NE(m_Client.display(), nullptr);
        ASSERT_TRUE(SystemInput::isAvailable());
        InputInjector::setRecordingForTesting(false);
        WindowSystem::setSimulatedForTesting(false);
        PlatformLog::setCapturingForTesting(true);
        PlatformLog::clearForTesting();
    }

    void TearDown() override
    {
        PlatformLog::setCapturingForTesting(false);
        PlatformLog::clearForTesting();
    }

    // A focused window with the pointer over it.
    Window openFocusedWindow()
    {
        const Window window = m_Client.openWindow(100, 100);
        m_Client.focus(window);
        EXPECT_EQ(send({moveTo(200, 200)}), 1u);
        return window;
    }

    Client m_Client;
};

TEST_F(HostDesktop, CtrlCAndAClickArriveInOrder)
{
    openFocusedWindow();
    const std::vector<InputRecord> records = {
        keyDown(kVkControl),
        keyDown('C'),
        keyUp('C'),
        keyUp(kVkControl),
        makeMouseInput(0, 0, MouseEventLeftDown),
        makeMouseInput(0, 0, MouseEventLeftUp),
    };
    EXPECT_EQ(send(records), records.size());
    const std::vector<Received> want = {
        key(KeyPress, XK_Control_L), key(KeyPress, XK_c, true),    key(KeyRelease, XK_c, true),
        key(KeyRelease, XK_Control_L, true), button(ButtonPress, 1), button(ButtonRelease, 1),
    };
    EXPECT_EQ(m_Client.receiveExactly(want.size()), want);
}

TEST_F(HostDesktop, ModifierSidesAndAKeyTheMapLacks)
{
    openFocusedWindow();
    // The generic Ctrl with the extended flag is the right-hand one; F13 has no keycode in
    // the server's map and gets a spare one.
    const std::vector<InputRecord> records = {
        keyDown(kVkControl, KeyEventExtendedKey), makeKeyboardInput(kVkControl, 0, KeyEventExtendedKey | KeyEventKeyUp),
        keyDown(0xA1), keyUp(0xA1), keyDown(kVkF13), keyUp(kVkF13), keyDown(kVkF13), keyUp(kVkF13),
    };
    EXPECT_EQ(send(records), records.size());
    const std::vector<Received> want = {
        key(KeyPress, XK_Control_R), key(KeyRelease, XK_Control_R, true), key(KeyPress, XK_Shift_R),
        key(KeyRelease, XK_Shift_R),  key(KeyPress, XK_F13),                key(KeyRelease, XK_F13),
        key(KeyPress, XK_F13),        key(KeyRelease, XK_F13),
    };
    EXPECT_EQ(m_Client.receiveExactly(want.size()), want);
}

struct MouseCase {
    const char* name;
    std::vector<InputRecord> records;
    std::vector<Received> want;
};

class HostDesktopMouse : public HostDesktop, public testing::WithParamInterface<MouseCase> {};

TEST_P(HostDesktopMouse, ButtonsAndWheels)
{
    openFocusedWindow();
    const MouseCase& c = GetParam();
    EXPECT_EQ(send(c.records), c.records.size());
    EXPECT_EQ(m_Client.receiveExactly(c.want.size()), c.want);
}

std::uint32_t delta(int value)
{
    return static_cast<std::uint32_t>(value);
}

INSTANTIATE_TEST_SUITE_P(
    Records, HostDesktopMouse,
    testing::Values(
        MouseCase{"RightThenMiddle",
                  {makeMouseInput(0, 0, MouseEventRightDown | MouseEventRightUp),
                   makeMouseInput(0, 0, MouseEventMiddleDown), makeMouseInput(0, 0, MouseEventMiddleUp)},
                  {button(ButtonPress, 3), button(ButtonRelease, 3), button(ButtonPress, 2), button(ButtonRelease, 2)}},
        MouseCase{"ExtraButtons",
                  {makeMouseInput(0, 0, MouseEventXDown, 1), makeMouseInput(0, 0, MouseEventXUp, 1),
                   makeMouseInput(0, 0, MouseEventXDown | MouseEventXUp, 2)},
                  {button(ButtonPress, 8), button(ButtonRelease, 8), button(ButtonPress, 9), button(ButtonRelease, 9)}},
        MouseCase{"WheelBothWays",
                  {makeMouseInput(0, 0, MouseEventWheel, delta(120)), makeMouseInput(0, 0, MouseEventWheel, delta(-240))},
                  {button(ButtonPress, 4), button(ButtonRelease, 4), button(ButtonPress, 5), button(ButtonRelease, 5),
                   button(ButtonPress, 5), button(ButtonRelease, 5)}},
        MouseCase{"HorizontalWheel",
                  {makeMouseInput(0, 0, MouseEventHWheel, delta(120)), makeMouseInput(0, 0, MouseEventHWheel, delta(-120))},
                  {button(ButtonPress, 7), button(ButtonRelease, 7), button(ButtonPress, 6), button(ButtonRelease, 6)}},
        // A fine wheel's parts of a notch add up; one record of 0 turns nothing.
        MouseCase{"FineWheelAddsUp",
                  {makeMouseInput(0, 0, MouseEventWheel, delta(40)), makeMouseInput(0, 0, MouseEventWheel, delta(40)),
                   makeMouseInput(0, 0, MouseEventWheel, 0), makeMouseInput(0, 0, MouseEventWheel, delta(40))},
                  {button(ButtonPress, 4), button(ButtonRelease, 4)}},
        // Within one record: the move first, then the buttons, then the wheel.
        MouseCase{"OneRecordInWindowsOrder",
                  {makeMouseInput(0, 0, MouseEventLeftDown | MouseEventLeftUp | MouseEventWheel, delta(-120))},
                  {button(ButtonPress, 1), button(ButtonRelease, 1), button(ButtonPress, 5), button(ButtonRelease, 5)}}),
    [](const testing::TestParamInfo<MouseCase>& info) { return std::string(info.param.name); });

TEST_F(HostDesktop, AbsoluteAndRelativeMoves)
{
    // Pointer acceleration off, so that a relative move is exact.
    XChangePointerControl(m_Client.display(), True, True, 1, 1, 0);
    XSync(m_Client.display(), False);
    int x = 0, y = 0;
    const struct {
        InputRecord record;
        int x, y;
    } steps[] = {
        {makeMouseInput(32768, 16384, MouseEventMove | MouseEventAbsolute), 512, 192},
        {makeMouseInput(30, -20, MouseEventMove), 542, 172},
        {makeMouseInput(0, 65535, MouseEventMove | MouseEventAbsolute | MouseEventVirtualDesk), 0, 767},
        {makeMouseInput(-5, 70000, MouseEventMove | MouseEventAbsolute), 0, 767}, // clamped to the screen
        {makeMouseInput(65535, 0, MouseEventMove | MouseEventAbsolute), 1023, 0},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(send({step.record}), 1u);
        XSync(m_Client.display(), False);
        // The server has made the injector's requests when it returns; the client asks after
        // its own sync.
        for (int i = 0; i < 100; ++i) {
            m_Client.pointer(x, y);
            if (x == step.x && y == step.y)
                break;
            usleep(2000);
        }
        EXPECT_EQ(x, step.x);
        EXPECT_EQ(y, step.y);
    }
}

struct BadRecordCase {
    const char* name;
    InputRecord record;
    const char* logged; // a part of the one log line
};

class HostDesktopBadRecord : public HostDesktop, public testing::WithParamInterface<BadRecordCase> {};

// Each bad record is skipped with one log line (not repeated when the same record comes
// again), and the good record after it still arrives, alone.
TEST_P(HostDesktopBadRecord, SkippedWithOneLogLine)
{
    openFocusedWindow();
    const BadRecordCase& c = GetParam();
    const std::vector<InputRecord> records = {c.record, keyDown('Q'), keyUp('Q'), c.record};
    EXPECT_EQ(send(records), 2u);
    const std::vector<Received> want = {key(KeyPress, XK_q), key(KeyRelease, XK_q)};
    EXPECT_EQ(m_Client.receiveExactly(want.size()), want);
    const std::vector<std::string> lines = PlatformLog::capturedLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(c.logged), std::string::npos) << lines[0];
}

InputRecord withType(InputRecord record, std::uint32_t type)
{
    record.type = type;
    return record;
}

INSTANTIATE_TEST_SUITE_P(
    Records, HostDesktopBadRecord,
    testing::Values(BadRecordCase{"KeyWithoutKeySym", keyDown(0xFF), "virtual-key code 0xFF has no X keysym"},
                    BadRecordCase{"KeyUnicodeFlag", keyDown('A', 0x0004), "key record with flags 0x4"},
                    BadRecordCase{"MouseNoAction", makeMouseInput(5, 5, 0), "means nothing"},
                    BadRecordCase{"MouseOnlyAbsolute", makeMouseInput(5, 5, MouseEventAbsolute), "means nothing"},
                    BadRecordCase{"MouseUnknownFlag", makeMouseInput(0, 0, 0x0200 | MouseEventLeftDown), "means nothing"},
                    BadRecordCase{"BothWheels", makeMouseInput(0, 0, MouseEventWheel | MouseEventHWheel, 120),
                                  "means nothing"},
                    BadRecordCase{"WheelAndExtraButton", makeMouseInput(0, 0, MouseEventWheel | MouseEventXDown, 1),
                                  "means nothing"},
                    BadRecordCase{"ThirdExtraButton", makeMouseInput(0, 0, MouseEventXDown, 3), "means nothing"},
                    BadRecordCase{"HardwareRecord", withType(keyDown('A'), 2), "unknown type 2"}),
    [](const testing::TestParamInfo<BadRecordCase>& info) { return std::string(info.param.name); });

// A server that goes away ends nothing: the connection is lost, with one log line, and its
// calls do nothing from then on.
// GCC names ThreadSanitizer with a macro, clang 14 only through __has_feature.
#if defined(__SANITIZE_THREAD__)
#define HOST_DESKTOP_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define HOST_DESKTOP_THREAD_SANITIZER 1
#endif
#endif

TEST_F(HostDesktop, ServerGoingAwayEndsNothing)
{
#ifdef HOST_DESKTOP_THREAD_SANITIZER
    // On this path libX11 releases its display lock once more after the connection broke,
    // which ThreadSanitizer reports as an unlock of an unlocked mutex.
    GTEST_SKIP() << "libX11's broken-connection path under ThreadSanitizer";
#endif
    int server = 0;
    const int number = platformtest::XvfbDisplay::launchAnother(server);
    ASSERT_GE(number, 0);
    const std::string ours = std::getenv("DISPLAY");
    setenv("DISPLAY", (":" + std::to_string(number)).c_str(), 1);
    XConnection connection;
    setenv("DISPLAY", ours.c_str(), 1);
    ASSERT_NE(connection.display(), nullptr);
    EXPECT_FALSE(connection.lost());
    kill(server, SIGKILL);
    waitpid(server, nullptr, 0);
    unsigned long value = 0;
    EXPECT_FALSE(connection.cardinalProperty(connection.root(), connection.atom("_NET_ACTIVE_WINDOW"), XA_WINDOW, value));
    XSync(connection.display(), False);
    EXPECT_TRUE(connection.lost());
    EXPECT_EQ(XPending(connection.display()), 0);
    const std::vector<std::string> lines = PlatformLog::capturedLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("connection to the X display was lost"), std::string::npos) << lines[0];
}

// A child process whose image is not the test's own: /usr/bin/sleep, or whatever "sleep" is.
class SleepingChild {
public:
    SleepingChild()
    {
        char arg0[] = "sleep";
        char arg1[] = "60";
        char* argv[] = {arg0, arg1, nullptr};
        if (posix_spawnp(&m_Pid, "sleep", nullptr, nullptr, argv, environ) != 0)
            m_Pid = 0;
    }
    ~SleepingChild()
    {
        if (m_Pid > 0) {
            kill(m_Pid, SIGKILL);
            waitpid(m_Pid, nullptr, 0);
        }
    }
    pid_t pid() const { return m_Pid; }

private:
    pid_t m_Pid = 0;
};

std::string imageOf(pid_t pid)
{
    char path[PATH_MAX];
    const ssize_t length = readlink(("/proc/" + std::to_string(pid) + "/exe").c_str(), path, sizeof path - 1);
    return length > 0 ? std::string(path, std::size_t(length)) : std::string();
}

// The reports of the watching thread.
class Reports {
public:
    void add(const NativeEvent& event)
    {
        std::lock_guard lock(m_Mutex);
        m_Events.push_back(event);
        m_Changed.notify_all();
    }

    std::vector<NativeEvent> waitFor(std::size_t count, int waitMs = 3000)
    {
        std::unique_lock lock(m_Mutex);
        m_Changed.wait_for(lock, std::chrono::milliseconds(waitMs), [&] { return m_Events.size() >= count; });
        return m_Events;
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::vector<NativeEvent> m_Events;
};

TEST_F(HostDesktop, ForegroundWindowAndItsProcess)
{
    SleepingChild child;
    ASSERT_GT(child.pid(), 0);
    const Window first = m_Client.openWindow(0, 0, "FirstClass");
    const Window second = m_Client.openWindow(300, 0, "SecondClass");
    m_Client.setProcessId(first, unsigned(getpid()));
    m_Client.setProcessId(second, unsigned(child.pid()));

    m_Client.setActiveWindow(first);
    EXPECT_EQ(WindowSystem::foregroundWindow(), WindowHandle(first));
    EXPECT_EQ(WindowSystem::windowProcessId(first), std::uint32_t(getpid()));
    char text[PATH_MAX];
    EXPECT_EQ(WindowSystem::windowClassName(first, text, sizeof text), 10u);
    EXPECT_STREQ(text, "FirstClass");
    EXPECT_EQ(WindowSystem::windowClassName(first, text, 6), 5u); // cut to the buffer
    EXPECT_STREQ(text, "First");
    ASSERT_TRUE(WindowSystem::processImagePath(std::uint32_t(getpid()), text, sizeof text));
    EXPECT_EQ(std::string(text), imageOf(getpid()));
    EXPECT_FALSE(WindowSystem::processImagePath(std::uint32_t(getpid()), text, 4)); // does not fit
    EXPECT_STREQ(text, "");

    // The cached foreground window follows the property (once the server's notice of the
    // change reached the platform's connection, which may come a moment after the change).
    m_Client.setActiveWindow(second);
    for (int i = 0; i < 500 && WindowSystem::foregroundWindow() != WindowHandle(second); ++i)
        usleep(2000);
    EXPECT_EQ(WindowSystem::foregroundWindow(), WindowHandle(second));
    EXPECT_EQ(WindowSystem::windowProcessId(second), std::uint32_t(child.pid()));

    // A window that is gone, a process that is gone.
    const Window gone = m_Client.openWindow(0, 300);
    XDestroyWindow(m_Client.display(), gone);
    XSync(m_Client.display(), False);
    EXPECT_EQ(WindowSystem::windowProcessId(gone), 0u);
    EXPECT_EQ(WindowSystem::windowClassName(gone, text, sizeof text), 0u);
    EXPECT_FALSE(WindowSystem::processImagePath(0x7FFFFFF0u, text, sizeof text));
    const std::vector<std::string> lines = PlatformLog::capturedLines();
    ASSERT_EQ(lines.size(), 2u); // one for the window, one for the process
    EXPECT_NE(lines[0].find("is gone"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("cannot be read"), std::string::npos) << lines[1];
}

// The log lines about the foreground window (where udev does not run, another says so).
std::vector<std::string> foregroundLines()
{
    std::vector<std::string> lines;
    for (const std::string& line : PlatformLog::capturedLines()) {
        if (line.find("foreground window") != std::string::npos)
            lines.push_back(line);
    }
    return lines;
}

void waitForForegroundLines(std::size_t count)
{
    for (int i = 0; i < 1500 && foregroundLines().size() < count; ++i)
        usleep(2000);
}

TEST_F(HostDesktop, ForegroundReportsInOrder)
{
    SleepingChild child;
    ASSERT_GT(child.pid(), 0);
    const Window first = m_Client.openWindow(0, 0);
    const Window second = m_Client.openWindow(300, 0);
    const Window withoutProcess = m_Client.openWindow(0, 300);
    const Window gone = m_Client.openWindow(300, 300);
    m_Client.setProcessId(first, unsigned(getpid()));
    m_Client.setProcessId(second, unsigned(child.pid()));
    m_Client.setActiveWindow(None);

    Reports reports;
    SystemNotifications::setListener([&reports](const NativeEvent& event) { reports.add(event); });
    XDestroyWindow(m_Client.display(), gone);
    // One change at a time: the watcher reads the property when it hears of a change, so
    // changes quicker than that come out as the last of them.
    m_Client.setActiveWindow(first);
    reports.waitFor(1);
    m_Client.setActiveWindow(withoutProcess); // skipped, with a log line
    waitForForegroundLines(1);
    m_Client.setActiveWindow(gone); // skipped, with a log line
    waitForForegroundLines(2);
    m_Client.setActiveWindow(second);
    const std::vector<NativeEvent> events = reports.waitFor(2);
    // Nothing more arrives for the same window again.
    m_Client.setActiveWindow(second);
    const std::vector<NativeEvent> later = reports.waitFor(3, 200);
    SystemNotifications::setListener({});

    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(later.size(), 2u);
    for (const NativeEvent& event : events) {
        EXPECT_EQ(event.kind, NativeEvent::Kind::CopyData);
        EXPECT_EQ(event.copyDataId, 0u);
        ASSERT_FALSE(event.bytes.empty());
        EXPECT_EQ(event.bytes.back(), 0u); // NUL-terminated, as the session agent sends it
    }
    EXPECT_EQ(events[0].copyDataText(), imageOf(getpid()));
    EXPECT_EQ(events[1].copyDataText(), imageOf(child.pid()));
    const std::vector<std::string> lines = foregroundLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("names no process"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("was gone"), std::string::npos) << lines[1];
}

// Whether the desktop composes translucent windows follows the compositing manager's selection,
// asked at every call: none on the bare server, then one (the test's client owns the selection
// as a compositing manager does), then none again once it gives the selection up. The first
// answer without one is said once in the log.
TEST_F(HostDesktop, CompositionFollowsTheCompositingManagersSelection)
{
    EXPECT_FALSE(DesktopComposition::composesTranslucentWindows());
    m_Client.setCompositingManager(true);
    EXPECT_TRUE(DesktopComposition::composesTranslucentWindows());
    m_Client.setCompositingManager(false);
    EXPECT_FALSE(DesktopComposition::composesTranslucentWindows());
    const std::vector<std::string> lines = PlatformLog::capturedLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("no compositing manager"), std::string::npos) << lines[0];
}

// penroad's express-key fixture with the key's keystroke made Ctrl+Z, run with
// --deliver-input: the keystroke reaches the focused client window.
TEST_F(HostDesktop, ExpressKeySendsCtrlZThroughPenroad)
{
    if (std::string(STYLORA_PENROAD).empty())
        GTEST_SKIP() << "penroad is built with the Qt parts";
    openFocusedWindow();
    std::ifstream fixture(STYLORA_PENROAD_FIXTURES "/expresskey-config.xml");
    ASSERT_TRUE(fixture.is_open());
    std::stringstream text;
    text << fixture.rdbuf();
    std::string config = text.str();
    const std::string copy = "2|Copy|Ctrl+C|162:29+67:46";
    std::size_t replaced = 0;
    for (std::size_t at = config.find(copy); at != std::string::npos; at = config.find(copy, at), ++replaced)
        config.replace(at, copy.size(), "2|Undo|Ctrl+Z|162:29+90:44");
    ASSERT_GT(replaced, 0u);
    char folder[] = "/tmp/host-desktop-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string configFile = std::string(folder) + "/config.xml";
    std::ofstream(configFile) << config;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, STYLORA_PENROAD_FIXTURES "/expresskey.hex", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string program = STYLORA_PENROAD;
    std::string configOption = "--config";
    std::string deliverOption = "--deliver-input";
    char* argv[] = {program.data(), configOption.data(), const_cast<char*>(configFile.c_str()), deliverOption.data(),
                    nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    int status = -1;
    waitpid(pid, &status, 0);
    std::remove(configFile.c_str());
    rmdir(folder);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "penroad status " << status;

    const std::vector<Received> want = {key(KeyPress, XK_Control_L), key(KeyPress, XK_z, true),
                                        key(KeyRelease, XK_z, true), key(KeyRelease, XK_Control_L, true)};
    EXPECT_EQ(m_Client.receiveExactly(want.size()), want);
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    platformtest::XvfbDisplay::start();
    return RUN_ALL_TESTS();
}
