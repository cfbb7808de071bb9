/*
 * Plays the part of a desktop's panel and its user on an X display: it takes the tray selection,
 * embeds the first icon that asks to dock, and sends mouse and key input through XTEST. The
 * constructor sets m_Tray last, so a nonzero value means the whole handshake went through. The
 * waiting methods share one pattern: fix a deadline, look at the state, then let handleEvents
 * sleep until something arrives and look again. Docking happens inside handleEvents, so an icon is
 * embedded during whichever wait is running.
 */
#include "tests/platform/XSystemTray.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <poll.h>

#include <chrono>
#include <string>

namespace platformtest {
namespace {

// The tray protocol's request to dock (the first opcode of _NET_SYSTEM_TRAY_OPCODE).
constexpr long kRequestDock = 0;
constexpr int kTrayWidth = 200;
constexpr int kTrayHeight = 40;
constexpr int kIconSize = 32;

using Clock = std::chrono::steady_clock;

int MillisecondsLeft(Clock::time_point deadline)
{
    // A deadline already passed must give 0, not a negative number, which poll would take as
    // waiting without end: 5 ms too late gives -5 here and 0 below.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? int(left) : 0;
}

} // namespace

XSystemTray::XSystemTray(const std::string& display)
{
    m_Display = XOpenDisplay(display.c_str());
    if (!m_Display)
        return;
    const int screen = DefaultScreen(m_Display);
    const Window root = RootWindow(m_Display, screen);
    const Window tray = XCreateSimpleWindow(m_Display, root, 0, 0, kTrayWidth, kTrayHeight, 0, 0, 0x808080);
    XMapWindow(m_Display, tray);
    const std::string selectionName = "_NET_SYSTEM_TRAY_S" + std::to_string(screen);
    const Atom selection = XInternAtom(m_Display, selectionName.c_str(), False);
    m_Opcode = XInternAtom(m_Display, "_NET_SYSTEM_TRAY_OPCODE", False);
    XSetSelectionOwner(m_Display, selection, tray, CurrentTime);
    // The request above reports no failure itself, so the server is asked who owns the selection
    // now. On failure the connection stays open for the destructor and m_Tray stays 0.
    if (XGetSelectionOwner(m_Display, selection) != tray)
        return;
    // The manager's announcement, which a client that started first waits for.
    XClientMessageEvent announce{};
    announce.type = ClientMessage;
    announce.window = root;
    announce.message_type = XInternAtom(m_Display, "MANAGER", False);
    announce.format = 32;
    announce.data.l[0] = CurrentTime;
    announce.data.l[1] = long(selection);
    announce.data.l[2] = long(tray);
    XSendEvent(m_Display, root, False, StructureNotifyMask, reinterpret_cast<XEvent*>(&announce));
    XSync(m_Display, False);
    m_Tray = tray;
}

XSystemTray::~XSystemTray()
{
    if (m_Display)
        XCloseDisplay(m_Display);
}

bool XSystemTray::handleEvents(int timeLeftMs)
{
    // Events that Xlib has already read into its queue do not make the socket readable, so the
    // queue is looked at before polling.
    if (!XPending(m_Display)) {
        pollfd connection{ConnectionNumber(m_Display), POLLIN, 0};
        if (poll(&connection, 1, timeLeftMs) <= 0 || !XPending(m_Display))
            return false;
    }
    while (XPending(m_Display)) {
        XEvent event;
        XNextEvent(m_Display, &event);
        // Other events are dropped: their arrival alone wakes the callers. The first icon wins;
        // once m_Icon is set, later dock requests are ignored.
        if (event.type != ClientMessage || event.xclient.message_type != m_Opcode
            || event.xclient.data.l[1] != kRequestDock || m_Icon)
            continue;
        m_Icon = static_cast<Window>(event.xclient.data.l[2]);
        XReparentWindow(m_Display, m_Icon, m_Tray, 0, 0);
        XResizeWindow(m_Display, m_Icon, kIconSize, kIconSize);
        XMapRaised(m_Display, m_Icon);
        XSync(m_Display, False);
    }
    return true;
}

unsigned long XSystemTray::waitForIcon(int timeoutMs)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // isValid() comes first because handleEvents needs an open display; handleEvents is also what
    // sets m_Icon.
    while (isValid() && !m_Icon && handleEvents(MillisecondsLeft(deadline))) {
    }
    return m_Icon;
}

bool XSystemTray::waitUntilViewable(unsigned long window, int timeoutMs)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // Asked for before the first look, so that a mapping between the look and the wait still
    // brings an event.
    XSelectInput(m_Display, window, StructureNotifyMask);
    for (;;) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(m_Display, window, &attributes) && attributes.map_state == IsViewable)
            return true;
        if (!handleEvents(MillisecondsLeft(deadline)))
            return false;
    }
}

void XSystemTray::click(unsigned long window, int button)
{
    // Without a window manager the windows mapped last lie on top: the program's window may
    // cover the tray.
    XRaiseWindow(m_Display, m_Tray);
    const Window root = DefaultRootWindow(m_Display);
    int x = 0;
    int y = 0;
    Window child = 0;
    // The fake motion expects root coordinates. For a borderless window whose corner lies at (100,
    // 50), the point (16, 16) inside it becomes (116, 66).
    XTranslateCoordinates(m_Display, window, root, kIconSize / 2, kIconSize / 2, &x, &y, &child);
    XTestFakeMotionEvent(m_Display, DefaultScreen(m_Display), x, y, CurrentTime);
    XTestFakeButtonEvent(m_Display, unsigned(button), True, CurrentTime);
    XTestFakeButtonEvent(m_Display, unsigned(button), False, CurrentTime);
    XSync(m_Display, False);
}

bool XSystemTray::waitForRootChild(bool popup, int timeoutMs)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    const Window root = DefaultRootWindow(m_Display);
    // The root's new children are reported to it.
    XSelectInput(m_Display, root, SubstructureNotifyMask);
    for (;;) {
        Window rootReturn = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        bool shown = false;
        if (XQueryTree(m_Display, root, &rootReturn, &parent, &children, &count)) {
            for (unsigned i = 0; i < count && !shown; ++i) {
                XWindowAttributes attributes{};
                // The tray is itself a viewable child of the root without override_redirect, and
                // would otherwise count as a client's window.
                shown = children[i] != m_Tray && XGetWindowAttributes(m_Display, children[i], &attributes)
                    && attributes.map_state == IsViewable && bool(attributes.override_redirect) == popup;
            }
            XFree(children);
        }
        if (shown)
            return true;
        if (!handleEvents(MillisecondsLeft(deadline)))
            return false;
    }
}

bool XSystemTray::waitForPopup(int timeoutMs)
{
    return waitForRootChild(true, timeoutMs);
}

bool XSystemTray::waitForWindow(int timeoutMs)
{
    return waitForRootChild(false, timeoutMs);
}

void XSystemTray::pressKey(unsigned long keySym)
{
    // XTEST takes keycodes, which depend on the server's keyboard map, so the keysym is looked up
    // on this display.
    const KeyCode code = XKeysymToKeycode(m_Display, keySym);
    XTestFakeKeyEvent(m_Display, code, True, CurrentTime);
    XTestFakeKeyEvent(m_Display, code, False, CurrentTime);
    XSync(m_Display, False);
}

} // namespace platformtest
