/*
 * Answers questions about windows and processes, and sends messages to windows, through the real
 * window system or a simulated desktop kept in this process. The query and send functions ask
 * isSimulated and pass the call to SystemWindows when it is false; otherwise they work on the one
 * shared Desktop, whose mutex they hold while they use its containers. The ForTesting setters fill
 * that desktop whether or not the simulation is on. Simulated sends leave records there, which
 * postedMessages, sentCopyData and sentMessages return as copies.
 */
#include "platform/WindowSystem.h"

#include "platform/Clock.h"
#include "platform/SystemWindows.h"

#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>

namespace platform {
namespace {

// Whichever setter names a handle first creates its entry, so these defaults hold until the other
// setters run: no process, no class, top-level, untitled and answering.
struct SimulatedWindow {
    std::uint32_t processId = 0;
    std::string className;
    std::string title;
    WindowHandle parent = 0;
    // Tells a window given an empty title from one never given a title; findWindow skips the
    // latter.
    bool hasTitle = false;
    bool hung = false;
};

struct Desktop {
    std::mutex mutex;
    // Written under the mutex, read without it: the pen's road asks for the foreground
    // window with every report.
    std::atomic<bool> simulated{false};
    std::atomic<WindowHandle> foreground{0};
    // Ordered by handle, so when several windows match a search the lowest handle is returned.
    std::map<WindowHandle, SimulatedWindow> windows;
    std::map<std::uint32_t, std::string> processes;
    // This record and the two below stop growing at kRecordLimit entries; further messages are
    // dropped without changing what the sending call returns.
    std::vector<PostedMessage> posted;
    std::vector<SentCopyData> sent;
    std::vector<PostedMessage> sentMessages;
    // Filled by addNoActivateStyle on the real system too, unlike the records above.
    std::set<WindowHandle> noActivate;
};

Desktop& desktop()
{
    // Built at the first call, which the language makes thread-safe, so code running during static
    // initialisation can use it as well.
    static Desktop d;
    return d;
}

// Copies text into buffer cut to size - 1 bytes; returns the length written.
std::size_t copyText(std::string_view text, char* buffer, std::size_t size)
{
    // With no room even the terminator cannot be written, and size - 1 would wrap round to a huge
    // number for size 0.
    if (buffer == nullptr || size == 0)
        return 0;
    // One byte is kept for the terminator: "Notepad" into a buffer of 4 gives length 3 and the
    // text "Not".
    const std::size_t length = text.size() < size - 1 ? text.size() : size - 1;
    // An empty view may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (length > 0)
        std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return length;
}

} // namespace

// Decided anew at each call and without taking the desktop's mutex, so callers can ask before they
// lock it.
bool WindowSystem::isSimulated()
{
    // A test's simulation asks nothing of the system (no connection to a display).
    if (desktop().simulated.load(std::memory_order_acquire))
        return true;
    return !SystemWindows::isAvailable();
}

WindowHandle WindowSystem::foregroundWindow()
{
    if (!isSimulated())
        return SystemWindows::foregroundWindow();
    // This is the handle last stored by setForegroundWindowForTesting; it needs no entry among the
    // windows.
    return desktop().foreground.load(std::memory_order_acquire);
}

std::uint32_t WindowSystem::windowProcessId(WindowHandle window)
{
    if (!isSimulated())
        return SystemWindows::windowProcessId(window);
    Desktop& d = desktop();
    std::lock_guard lock(d.mutex);
    const auto it = d.windows.find(window);
    return it == d.windows.end() ? 0 : it->second.processId;
}

std::size_t WindowSystem::windowClassName(WindowHandle window, char* buffer, std::size_t size)
{
    if (!isSimulated())
        return SystemWindows::windowClassName(window, buffer, size);
    Desktop& d = desktop();
    std::lock_guard lock(d.mutex);
    const auto it = d.windows.find(window);
    // An unknown window gives an empty view, so the buffer still ends up terminated. For a known
    // one the view points into the entry's string, which must not change before the copy is done,
    // hence the lock up to the return.
    return copyText(it == d.windows.end() ? std::string_view() : it->second.className, buffer, size);
}

bool WindowSystem::processImagePath(std::uint32_t processId, char* buffer, std::size_t size)
{
    if (!isSimulated())
        return SystemWindows::processImagePath(processId, buffer, size);
    Desktop& d = desktop();
    std::lock_guard lock(d.mutex);
    const auto it = d.processes.find(processId);
    // A path is given whole or not at all, since a cut one would name a different file. The
    // terminator needs a byte too: a path of 10 bytes fails with size 10 and fits with size 11.
    if (it == d.processes.end() || buffer == nullptr || it->second.size() >= size) {
        copyText({}, buffer, size);
        return false;
    }
    copyText(it->second, buffer, size);
    return true;
}

bool WindowSystem::postMessage(WindowHandle window, std::uint32_t message, std::uint64_t wParam, std::int64_t lParam)
{
    if (!isSimulated())
        return SystemWindows::postMessage(window, message, wParam, lParam);
    Desktop& d = desktop();
    std::lock_guard lock(d.mutex);
    // Any handle but 0 is accepted here, even one that was never added; the two synchronous sends
    // below require a known window.
    if (window == 0)
        return false;
    if (d.posted.size() < kRecordLimit)
        d.posted.push_back(PostedMessage{window, message, wParam, lParam});
    return true;
}

void WindowSystem::setSimulatedForTesting(bool on)
{
    Desktop& d = desktop();
    std::lock_guard lock(d.mutex);
    d.simulated.store(on, std::memory_order_release);
}

void WindowSystem::addWindowForTesting(WindowHandle window, std::uint32_t processId, std::string_view className)
{
    Desktop& d = desktop();
    std::lock_guard lock(d.mutex);
    // An existing entry keeps its title, parent and hung mark; only process and class are
    // replaced.
    SimulatedWindow& entry = d.windows[window];
    entry.processId = processId;
    entry.className = std::string(className);
}

void WindowSystem::setForegroundWindowForTesting(WindowHandle window)
{
    Desktop& d = desktop();
    std::lock_guard lock(d.mutex);
    d.foreground.store(window, std::memory_order_release);
}

void WindowSystem::addProcessForTesting(std::uint32_t processId, std::string_view imagePath)
{
    Desktop& d = desktop();
    std::lock_guard lock(d.mutex);
    d.processes[processId] = std::string(imagePath);
}

void WindowSystem::removeProcessForTesting(std::uint32_t processId)
{
    Desktop& d = desktop();
    std::lock_guard lock(d.mutex);
    d.processes.erase(processId);
}

std::vector<PostedMessage> WindowSystem::postedMessages()
{
    Desktop& d = desktop();
    std::lock_guard lock(d.mutex);
    return d.posted;
}

void WindowSystem::clearPostedMessages()
{
    Desktop& d = desktop();
    std::lock_guard lock(d.mutex);
    d.posted.clear();
}

void WindowSystem::clearForTesting()
{
    Desktop& d = desktop();
    std::lock_guard lock(d.mutex);
    // The simulated flag is left alone, so a test can empty the desktop between cases without
    // falling back to the real system.
    d.foreground.store(0, std::memory_order_release);
    d.windows.clear();
    d.processes.clear();
    d.posted.clear();
    d.sent.clear();
    d.sentMessages.clear();
    d.noActivate.clear();
}

WindowHandle WindowSystem::findWindow(std::string_view className, std::string_view title)
{
    if (!isSimulated())
        return SystemWindows::findWindow(className, title);
    Desktop& d = desktop();
    std::lock_guard lock(d.mutex);
    for (const auto& [handle, window] : d.windows) {
        // The parent test leaves out child windows, even when class and title both match.
        if (window.parent == 0 && window.hasTitle && window.className == className && window.title == title)
            return handle;
    }
    return 0;
}

WindowHandle WindowSystem::childWindow(WindowHandle parent, std::string_view className)
{
    if (!isSimulated())
        return SystemWindows::childWindow(parent, className);
    Desktop& d = desktop();
    std::lock_guard lock(d.mutex);
    // Parent 0 marks top-level windows, so without this check a search below no window would
    // return one of them.
    if (parent == 0)
        return 0;
    for (const auto& [handle, window] : d.windows) {
        if (window.parent == parent && window.className == className)
            return handle;
    }
    return 0;
}

bool WindowSystem::sendCopyData(WindowHandle window, std::uint64_t id, const void* data, std::uint32_t size,
                                std::uint32_t timeoutMs)
{
    if (!isSimulated())
        return SystemWindows::sendCopyData(window, id, data, size, timeoutMs);
    {
        // The block ends the lock before the pause below; otherwise a hung window would hold up
        // every other user of the desktop for timeoutMs.
        Desktop& d = desktop();
        std::lock_guard lock(d.mutex);
        const auto it = d.windows.find(window);
        if (window == 0 || it == d.windows.end())
            return false;
        if (!it->second.hung) {
            std::string bytes;
            // Null data is recorded as no bytes, whatever size says, because assign must not read
            // from a null pointer.
            if (data != nullptr)
                bytes.assign(static_cast<const char*>(data), size);
            if (d.sent.size() < kRecordLimit)
                d.sent.push_back(SentCopyData{window, id, std::move(bytes)});
            return true;
        }
    }
    // The wait for a window that never answers, outside the lock.
    Clock::sleepMs(timeoutMs);
    return false;
}

bool WindowSystem::sendMessageTimeout(WindowHandle window, std::uint32_t message, std::uint64_t wParam,
                                      std::int64_t lParam, std::uint32_t timeoutMs)
{
    if (!isSimulated())
        return SystemWindows::sendMessageTimeout(window, message, wParam, lParam, timeoutMs);
    // Copied out under the lock, since another thread may erase the entry once the lock is
    // released and the iterator would then dangle.
    bool hung = false;
    {
        Desktop& d = desktop();
        std::lock_guard lock(d.mutex);
        const auto it = d.windows.find(window);
        if (window == 0 || it == d.windows.end())
            return false;
        // Recorded before the hung mark is looked at, so a hung window's message appears in
        // sentMessages although the call returns false; sendCopyData records nothing in that case.
        if (d.sentMessages.size() < kRecordLimit)
            d.sentMessages.push_back(PostedMessage{window, message, wParam, lParam});
        hung = it->second.hung;
    }
    // The wait for a window that never answers, outside the lock.
    if (hung)
        Clock::sleepMs(timeoutMs);
    return !hung;
}

void WindowSystem::setWindowTitleForTesting(WindowHandle window, std::string_view title)
{
    Desktop& d = desktop();
    std::lock_guard lock(d.mutex);
    // Creates the entry if the handle is new, so the title may be set before addWindowForTesting
    // is called.
    SimulatedWindow& entry = d.windows[window];
    entry.title = std::string(title);
    entry.hasTitle = true;
}

void WindowSystem::setWindowParentForTesting(WindowHandle child, WindowHandle parent)
{
    Desktop& d = desktop();
    std::lock_guard lock(d.mutex);
    // The parent is stored unchecked and may be added later or not at all; childWindow compares
    // only the handle.
    d.windows[child].parent = parent;
}

void WindowSystem::setWindowHungForTesting(WindowHandle window, bool hung)
{
    Desktop& d = desktop();
    std::lock_guard lock(d.mutex);
    d.windows[window].hung = hung;
}

std::vector<SentCopyData> WindowSystem::sentCopyData()
{
    Desktop& d = desktop();
    std::lock_guard lock(d.mutex);
    return d.sent;
}

std::vector<PostedMessage> WindowSystem::sentMessages()
{
    Desktop& d = desktop();
    std::lock_guard lock(d.mutex);
    return d.sentMessages;
}

bool WindowSystem::addNoActivateStyle(WindowHandle window)
{
    if (window == 0)
        return false;
    {
        // Recorded in both modes, so that hasNoActivateStyle has an answer when the system gives
        // none.
        Desktop& d = desktop();
        std::lock_guard lock(d.mutex);
        if (d.noActivate.size() < kRecordLimit)
            d.noActivate.insert(window);
    }
    if (!isSimulated())
        SystemWindows::addNoActivateStyle(window);
    return true;
}

bool WindowSystem::hasNoActivateStyle(WindowHandle window)
{
    if (window == 0)
        return false;
    if (!isSimulated()) {
        // The test asks whether there is an answer, not what it is: a contained false is returned
        // as false, and only an empty optional falls through to the record.
        if (const std::optional<bool> style = SystemWindows::hasNoActivateStyle(window))
            return *style;
    }
    Desktop& d = desktop();
    std::lock_guard lock(d.mutex);
    return d.noActivate.count(window) != 0;
}

} // namespace platform
