#pragma once

// A client of the X display named by DISPLAY, for the desktop tests: it opens windows and
// sets the properties a window manager sets (the root's active window, a window's process).
// The header keeps Xlib's macros out of the tests that include it.

struct _XDisplay;
union _XEvent;

namespace platformtest {

class XDesktopClient {
public:
    XDesktopClient();
    ~XDesktopClient();
    XDesktopClient(const XDesktopClient&) = delete;
    XDesktopClient& operator=(const XDesktopClient&) = delete;

    _XDisplay* display() const { return m_Display; }
    unsigned long root() const;

    // A mapped window at (x, y), 200 x 200, with WM_CLASS ("stylora-test", className), that
    // takes key and button events.
    unsigned long openWindow(int x, int y, const char* className = "StyloraTest");
    // As a window manager does: the root's _NET_ACTIVE_WINDOW, a window's _NET_WM_PID.
    void setActiveWindow(unsigned long window);
    void setProcessId(unsigned long window, unsigned long pid);

    // The next event of this client, waiting until the time (from now) is up; false when none
    // came.
    bool nextEvent(_XEvent* event, int waitMs);

private:
    _XDisplay* m_Display;
};

} // namespace platformtest
