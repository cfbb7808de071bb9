#pragma once

namespace platform {

// Whether the desktop composes translucent windows: blends a window's partly transparent pixels
// with what lies beneath it. A window system without composition shows such a window's
// transparent pixels black (an X server without a compositing manager: plain Xvfb, i3, openbox
// and the like), so a frameless window that draws its drop shadow in a transparent margin
// shows a black rim there.
class DesktopComposition {
public:
    // Windows: always (the desktop window manager composes every window). X11: whether the
    // selection _NET_WM_CM_S<screen> of the default screen has an owner, the compositing
    // manager, asked at each call (one round trip on a connection kept for the process, opened
    // at the first call). True when there is no display to ask or the connection was lost:
    // nothing is then to be done about it.
    static bool composesTranslucentWindows();
};

} // namespace platform
