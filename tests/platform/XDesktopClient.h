#pragma once

// A client of the X display named by DISPLAY, for the desktop tests: it opens windows, sets
// the properties a window manager sets (the root's active window, a window's process), stands
// in for a compositing manager and reads what the screen shows. The header keeps Xlib's macros
// out of the tests that include it.

#include <cstdint>
#include <vector>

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

    // As a compositing manager does while it runs: owns the selection _NET_WM_CM_S<screen> of
    // the default screen (with a window of this client's), or gives it up.
    void setCompositingManager(bool running);
    // The root window's background (a 24-bit RGB pixel, as 0xRRGGBB), drawn at once.
    void setRootBackground(std::uint32_t rgb);
    // Where window's top left corner is on the root window; false when it is gone.
    bool windowOrigin(unsigned long window, int& x, int& y);
    // What the screen shows in the rectangle (within the screen): its pixels as 0xRRGGBB, row
    // by row.
    std::vector<std::uint32_t> screenPixels(int x, int y, int width, int height);

private:
    _XDisplay* m_Display;
    unsigned long m_SelectionOwner = 0;
};

} // namespace platformtest
