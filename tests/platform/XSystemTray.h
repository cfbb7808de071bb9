#pragma once

// A system tray on an X display, for the tests that start the program there: the manager of
// the XEmbed tray protocol (it owns the selection _NET_SYSTEM_TRAY_S<screen> and embeds the
// icon windows that ask to dock, as a desktop's panel does), and the user's mouse and keys
// through XTEST. The header keeps Xlib's macros out of the tests that include it.

#include <string>

struct _XDisplay;

namespace platformtest {

class XSystemTray {
public:
    // On display (":12"); isValid() tells whether it could open it and own the tray.
    explicit XSystemTray(const std::string& display);
    ~XSystemTray();
    XSystemTray(const XSystemTray&) = delete;
    XSystemTray& operator=(const XSystemTray&) = delete;

    bool isValid() const { return m_Tray != 0; }

    // The first icon that asks to dock, embedded at the tray's left and mapped; 0 when none
    // asked within timeoutMs.
    unsigned long waitForIcon(int timeoutMs);
    // Whether window is viewable within timeoutMs.
    bool waitUntilViewable(unsigned long window, int timeoutMs);
    // Whether a window of another client is shown on the desktop (a viewable top-level window
    // that is not a pop-up) within timeoutMs.
    bool waitForWindow(int timeoutMs);
    // The tray raised above the desktop's windows, the mouse moved to the middle of window (an
    // icon), button (1 left, 3 right) pressed and released.
    void click(unsigned long window, int button);
    // Whether a pop-up (a window that bypasses the window manager, a menu) is mapped within
    // timeoutMs.
    bool waitForPopup(int timeoutMs);
    // A key (its X keysym) pressed and released.
    void pressKey(unsigned long keySym);

private:
    // Handles the events that have come; false when none came within the time left.
    bool handleEvents(int timeLeftMs);
    // Whether a viewable child of the root is a pop-up (popup true) or a window of another
    // client (popup false); waits for one within timeoutMs.
    bool waitForRootChild(bool popup, int timeoutMs);

    _XDisplay* m_Display = nullptr;
    unsigned long m_Tray = 0;
    unsigned long m_Icon = 0;
    unsigned long m_Opcode = 0;
};

} // namespace platformtest
