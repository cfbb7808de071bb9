/*
 * Finds, inspects and messages windows, including those of other processes. Windows travel as
 * integer handles with 0 for none, and toHwnd() turns them back where Win32 needs an HWND. Class
 * names and image paths go through toUtf8() into the caller's buffer, while search texts are
 * converted to temporary wide strings. postMessage() returns at once; the two sending methods wait
 * for the receiver up to a timeout.
 */
#include "platform/SystemWindows.h"

#include "platform/win/WinText.h"

#include <windows.h>

namespace platform {
namespace {

HWND toHwnd(WindowHandle window)
{
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window));
}

// UTF-16 to NUL-terminated UTF-8 in a caller's buffer, without allocating; returns the
// length, 0 (and "") when it does not fit.
std::size_t toUtf8(const wchar_t* text, int length, char* buffer, std::size_t size)
{
    if (buffer == nullptr || size == 0)
        return 0;
    buffer[0] = '\0';
    if (length <= 0)
        return 0;
    // The given length excludes the terminator, so one byte is held back for it: a size of 4 takes
    // "abc", while "abcd" fails and gives 0.
    const int written = WideCharToMultiByte(CP_UTF8, 0, text, length, buffer, static_cast<int>(size - 1),
                                            nullptr, nullptr);
    if (written <= 0) {
        buffer[0] = '\0'; // a conversion that did not fit may have left part of the text
        return 0;
    }
    buffer[written] = '\0';
    return static_cast<std::size_t>(written);
}

} // namespace

bool SystemWindows::isAvailable()
{
    return true;
}

WindowHandle SystemWindows::foregroundWindow()
{
    return static_cast<WindowHandle>(reinterpret_cast<std::uintptr_t>(GetForegroundWindow()));
}

std::uint32_t SystemWindows::windowProcessId(WindowHandle window)
{
    DWORD processId = 0;
    // The call returns a thread id, which is 0 for a handle that is no longer a window.
    if (window == 0 || GetWindowThreadProcessId(toHwnd(window), &processId) == 0)
        return 0;
    return processId;
}

std::size_t SystemWindows::windowClassName(WindowHandle window, char* buffer, std::size_t size)
{
    // Window class names have at most 256 characters, so with the NUL nothing is cut.
    wchar_t name[257];
    // A zero window or a failed call gives length 0, and toUtf8() then returns without reading the
    // uninitialised name.
    const int length = window == 0 ? 0 : GetClassNameW(toHwnd(window), name, 257);
    return toUtf8(name, length, buffer, size);
}

bool SystemWindows::processImagePath(std::uint32_t processId, char* buffer, std::size_t size)
{
    // Cleared first, so that the early returns below leave an empty string.
    if (buffer != nullptr && size > 0)
        buffer[0] = '\0';
    // Limited query access is all the image path needs, and elevated processes grant it.
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (process == nullptr)
        return false;
    wchar_t path[MAX_PATH * 2];
    // Goes in as the capacity in characters and comes back as the length without the NUL, the form
    // toUtf8() takes. A path that does not fit makes the query fail.
    DWORD length = MAX_PATH * 2;
    const BOOL ok = QueryFullProcessImageNameW(process, 0, path, &length);
    CloseHandle(process);
    if (!ok)
        return false;
    return toUtf8(path, static_cast<int>(length), buffer, size) > 0;
}

bool SystemWindows::postMessage(WindowHandle window, std::uint32_t message, std::uint64_t wParam, std::int64_t lParam)
{
    // True means that the message was queued, not that it was handled.
    return PostMessageW(toHwnd(window), message, static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam)) != 0;
}

WindowHandle SystemWindows::findWindow(std::string_view className, std::string_view title)
{
    const std::wstring wideClass = WinText::toWide(className);
    const std::wstring wideTitle = WinText::toWide(title);
    // A null class or title matches any window, whereas an empty title string would match only
    // untitled ones.
    return static_cast<WindowHandle>(reinterpret_cast<std::uintptr_t>(
        FindWindowW(className.empty() ? nullptr : wideClass.c_str(), title.empty() ? nullptr : wideTitle.c_str())));
}

WindowHandle SystemWindows::childWindow(WindowHandle parent, std::string_view className)
{
    if (parent == 0)
        return 0;
    // Only direct children are searched, starting with the first. The temporary wide string lives
    // until the call has returned.
    const HWND child = FindWindowExW(toHwnd(parent), nullptr, WinText::toWide(className).c_str(), nullptr);
    return static_cast<WindowHandle>(reinterpret_cast<std::uintptr_t>(child));
}

bool SystemWindows::sendCopyData(WindowHandle window, std::uint64_t id, const void* data, std::uint32_t size,
                                 std::uint32_t timeoutMs)
{
    if (window == 0 || !IsWindow(toHwnd(window)))
        return false;
    // The receiver sees its own copy of the data, valid only while it handles the message, and
    // must not write to it; hence the const_cast.
    COPYDATASTRUCT copy{static_cast<ULONG_PTR>(id), size, const_cast<void*>(data)};
    DWORD_PTR answer = 0;
    // WM_COPYDATA has to be sent rather than posted, as the data must stay valid until the
    // receiver is done. A hung receiver ends the wait early. The result tells of delivery only:
    // the receiver's answer is dropped.
    return SendMessageTimeoutW(toHwnd(window), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy), SMTO_ABORTIFHUNG,
                               timeoutMs, &answer)
           != 0;
}

bool SystemWindows::sendMessageTimeout(WindowHandle window, std::uint32_t message, std::uint64_t wParam,
                                       std::int64_t lParam, std::uint32_t timeoutMs)
{
    if (window == 0)
        return false;
    DWORD_PTR answer = 0;
    // The answer is discarded, so a window that handles the message and returns 0 still gives
    // true.
    return SendMessageTimeoutW(toHwnd(window), message, static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam),
                               SMTO_ABORTIFHUNG, timeoutMs, &answer) != 0;
}

bool SystemWindows::addNoActivateStyle(WindowHandle window)
{
    if (window == 0 || !IsWindow(toHwnd(window)))
        return false;
    const LONG_PTR style = GetWindowLongPtrW(toHwnd(window), GWL_EXSTYLE);
    // SetWindowLongPtrW returns the previous style, and 0 is a valid one. Clearing the last error
    // first is what tells a previous style of 0 from a failure.
    SetLastError(0);
    const LONG_PTR previous = SetWindowLongPtrW(toHwnd(window), GWL_EXSTYLE, style | WS_EX_NOACTIVATE);
    return previous != 0 || GetLastError() == 0;
}

std::optional<bool> SystemWindows::hasNoActivateStyle(WindowHandle window)
{
    // A window that is gone gives an optional holding false, not an empty one.
    if (window == 0 || !IsWindow(toHwnd(window)))
        return false;
    return (GetWindowLongPtrW(toHwnd(window), GWL_EXSTYLE) & WS_EX_NOACTIVATE) != 0;
}

} // namespace platform
