#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A window handle as it travels between processes (8 bytes); 0 is no window.
using WindowHandle = std::uint64_t;

// One posted window message, as the simulation records it.
struct PostedMessage {
    WindowHandle window = 0;
    std::uint32_t message = 0;
    std::uint64_t wParam = 0;
    std::int64_t lParam = 0;

    bool operator==(const PostedMessage&) const = default;
};

// One WM_COPYDATA sent to a window, as the simulation records it: dwData and exactly the
// cbData bytes.
struct SentCopyData {
    WindowHandle window = 0;
    std::uint64_t id = 0;
    std::string bytes;

    bool operator==(const SentCopyData&) const = default;
};

// The window classes of the GUI toolkit's top-level windows (Qt 6.8.0) in release and in debug
// builds of a program: how other processes find the main window and the companion by title.
inline constexpr std::string_view kQtTopLevelWindowClasses[] = {"Qt680QWindowIcon", "Qt680dQWindowIcon"};
// The class of a release build's top-level windows (the UI companion's), for findWindow.
inline constexpr std::string_view kQtWindowClassName = kQtTopLevelWindowClasses[0];

// The desktop's windows and processes as the pointer output sees them: the foreground
// window, its process and class, a process's image path, and posted messages.
//
// Where there is no window system (the host) a simulated desktop answers: tests put
// windows and processes on it and read the posted messages back; tests may switch the
// simulation on everywhere. The query functions write into the caller's buffers and do
// not allocate; all functions are thread-safe.
class WindowSystem {
public:
    // The window in the foreground, 0 when there is none.
    static WindowHandle foregroundWindow();
    // The id of the process that owns the window, 0 when unknown.
    static std::uint32_t windowProcessId(WindowHandle window);
    // The window's class name as NUL-terminated UTF-8, cut to size - 1 bytes; returns its
    // length, 0 when unknown (buffer then holds "").
    static std::size_t windowClassName(WindowHandle window, char* buffer, std::size_t size);
    // The full image path of a process as NUL-terminated UTF-8, read through a process
    // handle opened for limited query access and closed at once. False when the process
    // cannot be opened or its path cannot be read or does not fit.
    static bool processImagePath(std::uint32_t processId, char* buffer, std::size_t size);
    // Posts a message to the window's queue; false when it could not be posted.
    static bool postMessage(WindowHandle window, std::uint32_t message, std::uint64_t wParam, std::int64_t lParam);

    // The simulated desktop.
    static void setSimulatedForTesting(bool on);
    static bool isSimulated();
    // Adds or replaces a window; windows without an entry have no process and no class.
    static void addWindowForTesting(WindowHandle window, std::uint32_t processId, std::string_view className);
    static void setForegroundWindowForTesting(WindowHandle window);
    // A process whose image path can be read; processes without an entry cannot be opened.
    static void addProcessForTesting(std::uint32_t processId, std::string_view imagePath);
    static void removeProcessForTesting(std::uint32_t processId);
    static std::vector<PostedMessage> postedMessages();
    static void clearPostedMessages();
    // Forgets windows, processes and posted messages (the simulation stays as it is).
    static void clearForTesting();

    static constexpr std::size_t kRecordLimit = 65536;

    // ---- Finding windows and sending them data (the session agent's foreground report) ----
    // The top-level window of exactly that class and title, 0 when there is none.
    static WindowHandle findWindow(std::string_view className, std::string_view title);
    // The first child window of parent with that class, 0 when there is none.
    static WindowHandle childWindow(WindowHandle parent, std::string_view className);
    // Sends WM_COPYDATA (dwData id, size bytes at data) and waits until the window has handled
    // it, at most timeoutMs (Windows: SendMessageTimeoutW, SMTO_ABORTIFHUNG). False when there is
    // no such window, or it is hung or did not answer in time. On the simulated desktop a window
    // marked hung (setWindowHungForTesting) costs a pause of timeoutMs on platform::Clock,
    // receives nothing and gives false.
    static bool sendCopyData(WindowHandle window, std::uint64_t id, const void* data, std::uint32_t size,
                             std::uint32_t timeoutMs);

    // The simulated desktop: titles and parents of windows added with addWindowForTesting
    // (windows without a parent are top-level), and the copy data sent.
    static void setWindowTitleForTesting(WindowHandle window, std::string_view title);
    static void setWindowParentForTesting(WindowHandle child, WindowHandle parent);
    static std::vector<SentCopyData> sentCopyData();

    // ---- Synchronous messages (closing the display-switch overlays) ----
    // Sends a message and waits for the window to handle it, at most timeoutMs (Windows:
    // SendMessageTimeoutW, SMTO_ABORTIFHUNG). False when the window is gone, hung or did not
    // answer in time. The simulated desktop records each message sent to a known window; a
    // window marked hung costs a pause of timeoutMs on platform::Clock and gives false.
    static bool sendMessageTimeout(WindowHandle window, std::uint32_t message, std::uint64_t wParam,
                                   std::int64_t lParam, std::uint32_t timeoutMs);
    static void setWindowHungForTesting(WindowHandle window, bool hung);
    static std::vector<PostedMessage> sentMessages();

    // ---- Pop-ups that never take the focus (the radial menu) ----
    // Adds WS_EX_NOACTIVATE to the window's extended style (Windows: SetWindowLongPtrW with
    // GWL_EXSTYLE), so that showing or clicking it leaves the focus where it was. Elsewhere
    // the toolkit's own flags do that and the call is only recorded. False for no window.
    static bool addNoActivateStyle(WindowHandle window);
    // Whether the window has that style: read back from the window on Windows, else whether
    // addNoActivateStyle was called for it.
    static bool hasNoActivateStyle(WindowHandle window);
};

} // namespace platform
