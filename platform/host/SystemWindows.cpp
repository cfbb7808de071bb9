#include "platform/SystemWindows.h"

#include "platform/PlatformLog.h"
#include "platform/host/XConnection.h"

#include <X11/Xatom.h>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

// The desktop's windows on X11: the foreground window is the root window's
// _NET_ACTIVE_WINDOW, which the window manager keeps; a window's process its _NET_WM_PID, its
// class the class part of WM_CLASS, and a process's image the link /proc/<pid>/exe. The
// foreground window is asked for with every pen report while a tablet program has a Wintab
// context: it is read once and then again only after the root window said that its
// property changed.

namespace platform {
namespace {

class XDesktop {
public:
    bool available()
    {
        probe();
        return m_Connection->display() != nullptr && !m_Connection->lost();
    }

    WindowHandle activeWindow()
    {
        if (!available())
            return 0;
        Display* display = m_Connection->display();
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == PropertyNotify && event.xproperty.atom == m_ActiveWindowAtom)
                m_ActiveKnown = false;
        }
        if (!m_ActiveKnown) {
            unsigned long window = None;
            if (!m_Connection->cardinalProperty(m_Connection->root(), m_ActiveWindowAtom, XA_WINDOW, window)) {
                XConnection::logNoActiveWindow();
                window = None;
            }
            m_Active = window;
            m_ActiveKnown = true;
        }
        return m_Active;
    }

    std::uint32_t processId(WindowHandle window)
    {
        if (!available() || window == 0)
            return 0;
        unsigned long pid = 0;
        const bool found = m_Connection->cardinalProperty(Window(window), m_PidAtom, XA_CARDINAL, pid);
        if (m_Connection->takeError() != 0) {
            PlatformLog::once("window-gone-" + XConnection::windowText(Window(window)), "window " + XConnection::windowText(Window(window)) + " is gone: no process for it");
            return 0;
        }
        return found ? static_cast<std::uint32_t>(pid) : 0;
    }

    std::string className(WindowHandle window)
    {
        if (!available() || window == 0)
            return {};
        std::string name = m_Connection->windowClass(Window(window));
        if (m_Connection->takeError() != 0) {
            PlatformLog::once("window-gone-" + XConnection::windowText(Window(window)), "window " + XConnection::windowText(Window(window)) + " is gone: no class for it");
            return {};
        }
        return name;
    }

private:
    std::unique_ptr<XConnection> m_Connection;
    Atom m_ActiveWindowAtom = None;
    Atom m_PidAtom = None;
    WindowHandle m_Active = 0;
    bool m_ActiveKnown = false;

    void probe()
    {
        if (m_Connection)
            return;
        m_Connection = std::make_unique<XConnection>();
        if (m_Connection->display() == nullptr)
            return;
        m_ActiveWindowAtom = m_Connection->atom("_NET_ACTIVE_WINDOW");
        m_PidAtom = m_Connection->atom("_NET_WM_PID");
        XSelectInput(m_Connection->display(), m_Connection->root(), PropertyChangeMask);
    }
};

struct Desktop {
    std::mutex mutex;
    XDesktop x;
};

Desktop& desktop()
{
    static Desktop d;
    return d;
}

void clearText(char* buffer, std::size_t size)
{
    if (buffer != nullptr && size > 0)
        buffer[0] = '\0';
}

} // namespace

// True on an X display (looked at once, on the first call); otherwise WindowSystem answers
// from its simulated desktop.
bool SystemWindows::isAvailable()
{
    Desktop& d = desktop();
    std::lock_guard lock(d.mutex);
    return d.x.available();
}

WindowHandle SystemWindows::foregroundWindow()
{
    Desktop& d = desktop();
    std::lock_guard lock(d.mutex);
    return d.x.activeWindow();
}

std::uint32_t SystemWindows::windowProcessId(WindowHandle window)
{
    Desktop& d = desktop();
    std::lock_guard lock(d.mutex);
    return d.x.processId(window);
}

std::size_t SystemWindows::windowClassName(WindowHandle window, char* buffer, std::size_t size)
{
    if (buffer == nullptr || size == 0)
        return 0;
    std::string name;
    {
        Desktop& d = desktop();
        std::lock_guard lock(d.mutex);
        name = d.x.className(window);
    }
    const std::size_t length = name.size() < size - 1 ? name.size() : size - 1;
    if (length > 0)
        std::memcpy(buffer, name.data(), length);
    buffer[length] = '\0';
    return length;
}

bool SystemWindows::processImagePath(std::uint32_t processId, char* buffer, std::size_t size)
{
    clearText(buffer, size);
    if (processId == 0 || buffer == nullptr || size < 2)
        return false;
    const std::string link = "/proc/" + std::to_string(processId) + "/exe";
    const ssize_t length = readlink(link.c_str(), buffer, size - 1);
    if (length <= 0) {
        PlatformLog::once("proc-exe-" + std::to_string(processId),
                          "the image of process " + std::to_string(processId) + " cannot be read (" + link + ": "
                              + std::strerror(errno) + ")");
        clearText(buffer, size);
        return false;
    }
    if (static_cast<std::size_t>(length) >= size - 1) {
        // The path may have been cut: it does not fit.
        clearText(buffer, size);
        return false;
    }
    buffer[length] = '\0';
    return true;
}

// X has no window messages to post (Wintab messages reach Windows programs only).
bool SystemWindows::postMessage(WindowHandle /*window*/, std::uint32_t /*message*/, std::uint64_t /*wParam*/,
                                std::int64_t /*lParam*/)
{
    return false;
}

WindowHandle SystemWindows::findWindow(std::string_view /*className*/, std::string_view /*title*/)
{
    return 0;
}

WindowHandle SystemWindows::childWindow(WindowHandle /*parent*/, std::string_view /*className*/)
{
    return 0;
}

bool SystemWindows::sendCopyData(WindowHandle /*window*/, std::uint64_t /*id*/, const void* /*data*/,
                                 std::uint32_t /*size*/, std::uint32_t /*timeoutMs*/)
{
    return false;
}

bool SystemWindows::sendMessageTimeout(WindowHandle /*window*/, std::uint32_t /*message*/, std::uint64_t /*wParam*/,
                                       std::int64_t /*lParam*/, std::uint32_t /*timeoutMs*/)
{
    return false;
}

// X has no such style: the toolkit's window flags keep the focus where it is.
bool SystemWindows::addNoActivateStyle(WindowHandle /*window*/)
{
    return false;
}

std::optional<bool> SystemWindows::hasNoActivateStyle(WindowHandle /*window*/)
{
    return std::nullopt;
}

} // namespace platform
