#include "tests/platform/XDesktopClient.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>

#include <chrono>

namespace platformtest {

XDesktopClient::XDesktopClient() : m_Display(XOpenDisplay(nullptr)) {}

XDesktopClient::~XDesktopClient()
{
    if (m_Display)
        XCloseDisplay(m_Display);
}

unsigned long XDesktopClient::root() const
{
    return DefaultRootWindow(m_Display);
}

unsigned long XDesktopClient::openWindow(int x, int y, const char* className)
{
    const Window window = XCreateSimpleWindow(m_Display, root(), x, y, 200, 200, 0, 0, 0);
    XSelectInput(m_Display, window,
                 KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | StructureNotifyMask);
    XClassHint hint{const_cast<char*>("stylora-test"), const_cast<char*>(className)};
    XSetClassHint(m_Display, window, &hint);
    XMapWindow(m_Display, window);
    for (XEvent event;;) { // no window manager: mapped at once
        XWindowEvent(m_Display, window, StructureNotifyMask, &event);
        if (event.type == MapNotify)
            break;
    }
    XSync(m_Display, False);
    return window;
}

void XDesktopClient::setActiveWindow(unsigned long window)
{
    XChangeProperty(m_Display, root(), XInternAtom(m_Display, "_NET_ACTIVE_WINDOW", False), XA_WINDOW, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&window), 1);
    XSync(m_Display, False);
}

void XDesktopClient::setProcessId(unsigned long window, unsigned long pid)
{
    XChangeProperty(m_Display, window, XInternAtom(m_Display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
    XSync(m_Display, False);
}

bool XDesktopClient::nextEvent(XEvent* event, int waitMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    while (XPending(m_Display) == 0) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        pollfd waiting{ConnectionNumber(m_Display), POLLIN, 0};
        if (left.count() <= 0 || poll(&waiting, 1, int(left.count())) <= 0)
            return false;
    }
    XNextEvent(m_Display, event);
    return true;
}

} // namespace platformtest
