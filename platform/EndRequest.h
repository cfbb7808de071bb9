#pragma once

namespace platform {

// A request from outside the program to end it, as Exit in its tray menu does: on the host the
// signals with which a desktop session, a service manager or a terminal ends a program
// (SIGTERM, SIGINT, SIGHUP). Ending through the program's own loop lets go of what it holds on
// the display, such as a pen button pressed through XTEST, which the X server would otherwise
// keep pressed after the program is gone. On Windows the end of a session reaches the window as
// its own messages: there is nothing to watch, and descriptor() is -1.
class EndRequest {
public:
    // A descriptor that becomes readable when an end is asked for, made and the handlers
    // installed at the first call; -1 where there is none. The signals' default action (the
    // program killed at once) stays until that first call.
    static int descriptor();

    // After the descriptor became readable: the number of the signal that asked (the last one
    // when several came), 0 when none came since the last call. Never blocks.
    static int take();
};

} // namespace platform
