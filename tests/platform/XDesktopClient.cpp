/*
 * Drives one Xlib connection, opened in the constructor and closed in the destructor, so that
 * tests can act as another program on the desktop. The methods that change windows, properties or
 * the selection end in XSync, so the server has handled the change when they return. Events stay
 * in the connection's queue until nextEvent takes them out. XOpenDisplay gives null when no
 * display can be reached, so check display() before calling the other methods.
 */
#include "tests/platform/XDesktopClient.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>

#include <chrono>
#include <string>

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
    // Set before mapping, so the class is already there for whoever sees the window appear.
    XSetClassHint(m_Display, window, &hint);
    XMapWindow(m_Display, window);
    // Takes only this window's structure events off the queue, dropping those before MapNotify;
    // key and button events stay for nextEvent.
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
    // Format 32 makes Xlib read an array of long, even where long has 64 bits, so pid must stay an
    // unsigned long.
    XChangeProperty(m_Display, window, XInternAtom(m_Display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
    XSync(m_Display, False);
}

bool XDesktopClient::nextEvent(XEvent* event, int waitMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    // XPending also flushes requests and reads the socket, so poll runs only with an empty queue.
    // A wake-up need not bring an event, hence the loop with the time left: of 100 ms, 70 remain
    // after 30.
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

void XDesktopClient::setCompositingManager(bool running)
{
    const std::string name = "_NET_WM_CM_S" + std::to_string(DefaultScreen(m_Display));
    const Atom selection = XInternAtom(m_Display, name.c_str(), False);
    // Created once and kept for later calls; for screen 0 it owns _NET_WM_CM_S0.
    if (running && m_SelectionOwner == 0)
        m_SelectionOwner = XCreateSimpleWindow(m_Display, root(), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(m_Display, selection, running ? m_SelectionOwner : None, CurrentTime);
    XSync(m_Display, False);
}

void XDesktopClient::setRootBackground(std::uint32_t rgb)
{
    XSetWindowBackground(m_Display, root(), rgb); // TrueColor of 24 bits: the pixel is the colour
    // A new background alone leaves the shown pixels as they are; clearing repaints them.
    XClearWindow(m_Display, root());
    XSync(m_Display, False);
}

bool XDesktopClient::windowOrigin(unsigned long window, int& x, int& y)
{
    Window child = None;
    return XTranslateCoordinates(m_Display, window, root(), 0, 0, &x, &y, &child) != 0;
}

std::vector<std::uint32_t> XDesktopClient::screenPixels(int x, int y, int width, int height)
{
    std::vector<std::uint32_t> pixels;
    XImage* image = XGetImage(m_Display, root(), x, y, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (image == nullptr)
        return pixels;
    pixels.reserve(std::size_t(width) * std::size_t(height));
    for (int row = 0; row < height; ++row) {
        // Pixel (column, row) lands at row * width + column: with width 200, (3, 2) is at 403. The
        // mask drops bits above the 24 of colour.
        for (int column = 0; column < width; ++column)
            pixels.push_back(std::uint32_t(XGetPixel(image, column, row) & 0xffffff));
    }
    XDestroyImage(image);
    return pixels;
}

} // namespace platformtest
