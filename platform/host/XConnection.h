#pragma once

#include <X11/Xlib.h>

#include <atomic>
#include <cstddef>
#include <string>

namespace platform {

// One connection to the X display named by DISPLAY, for one user at a time (the owner
// serialises its calls). A failed request never ends the process: the connection's errors
// are kept (takeError()) instead of going to Xlib's default handler, which would exit; and a
// connection the server dropped is lost() (one log line), its calls then doing nothing. When
// there is no display (no DISPLAY, a Wayland session without XWayland, a refused
// connection) display() is null and the log says why, once per process.
class XConnection {
public:
    XConnection();
    ~XConnection();
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    Display* display() const { return m_Display; }
    // The server went away (or the connection broke): nothing is delivered any more.
    bool lost() const { return m_Lost.load(std::memory_order_acquire); }
    Window root() const;
    Atom atom(const char* name) const;

    // The first 32-bit item of window's property of the given type; false when the window
    // or the property is missing or the property has another type or format.
    bool cardinalProperty(Window window, Atom property, Atom type, unsigned long& value) const;
    // The class part of the window's WM_CLASS; empty when it has none or is gone.
    std::string windowClass(Window window) const;

    // A window id as the log writes it: "0x1e00004".
    static std::string windowText(unsigned long window);
    // Says once in the log that the window manager sets no _NET_ACTIVE_WINDOW.
    static void logNoActiveWindow();

    // The error code of the last failed request on this connection since the last call to
    // takeError(), 0 when none; clears it.
    int takeError();

private:
    Display* m_Display = nullptr;
    std::atomic<bool> m_Lost{false};

    static void onLost(Display* display, void* connection);
};

} // namespace platform
