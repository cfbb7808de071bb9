/*
 * Watches the root window's active-window property and turns a change into an event carrying the
 * image path of the new foreground process. The constructor subscribes and remembers the window in
 * front; after that read drains the X queue and, if the property changed, reportActiveWindow looks
 * up window, process id and path in turn. Without a display, fd gives -1 and read gives nothing.
 */
#include "platform/host/ForegroundWatcher.h"

#include "platform/PlatformLog.h"
#include "platform/SystemWindows.h"

#include <X11/Xatom.h>

#include <climits>
#include <cstdio>
#include <string>

namespace platform {
ForegroundWatcher::ForegroundWatcher()
{
    Display* display = m_Connection.display();
    if (display == nullptr)
        return;
    m_ActiveWindowAtom = m_Connection.atom("_NET_ACTIVE_WINDOW");
    m_PidAtom = m_Connection.atom("_NET_WM_PID");
    XSelectInput(display, m_Connection.root(), PropertyChangeMask);
    XSync(display, False); // watching from here on
    unsigned long active = None;
    if (!m_Connection.cardinalProperty(m_Connection.root(), m_ActiveWindowAtom, XA_WINDOW, active))
        XConnection::logNoActiveWindow();
    // The window in front at start is not a change: the first report comes with the next one.
    m_LastWindow = active;
}

int ForegroundWatcher::fd() const
{
    return m_Connection.display() ? ConnectionNumber(m_Connection.display()) : -1;
}

bool ForegroundWatcher::hasQueuedEvents() const
{
    // Events Xlib has already fetched no longer make the descriptor readable, so waiting on fd
    // alone would leave them lying.
    return m_Connection.display() && XQLength(m_Connection.display()) > 0;
}

std::optional<NativeEvent> ForegroundWatcher::read()
{
    Display* display = m_Connection.display();
    if (display == nullptr)
        return std::nullopt;
    bool changed = false;
    // Changes waiting together become one report: going from A to B to C before a read yields only
    // C.
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == PropertyNotify && event.xproperty.atom == m_ActiveWindowAtom)
            changed = true;
    }
    return changed ? reportActiveWindow() : std::nullopt;
}

std::optional<NativeEvent> ForegroundWatcher::reportActiveWindow()
{
    unsigned long active = None;
    if (!m_Connection.cardinalProperty(m_Connection.root(), m_ActiveWindowAtom, XA_WINDOW, active))
        active = None;
    // No active window is remembered too, so A, none, A across three reads reports A again.
    if (active == m_LastWindow || active == None) {
        m_LastWindow = active;
        return std::nullopt;
    }
    m_LastWindow = active;
    unsigned long pid = 0;
    const bool hasPid = m_Connection.cardinalProperty(active, m_PidAtom, XA_CARDINAL, pid);
    if (m_Connection.takeError() != 0) {
        PlatformLog::write("the foreground window " + XConnection::windowText(active) + " was gone before it could be asked: skipped");
        return std::nullopt;
    }
    // The property arrives as an unsigned long, which may be wider than a process id; without the
    // upper bound 4294967297 would be cast to 1.
    if (!hasPid || pid == 0 || pid > UINT_MAX) {
        PlatformLog::write("the foreground window " + XConnection::windowText(active) + " names no process (_NET_WM_PID): skipped");
        return std::nullopt;
    }
    char path[PATH_MAX];
    if (!SystemWindows::processImagePath(static_cast<std::uint32_t>(pid), path, sizeof path))
        return std::nullopt; // logged there
    // The extra byte sends the terminating NUL along with the path.
    return NativeEvent::copyData(0, path, std::char_traits<char>::length(path) + 1);
}

} // namespace platform
