#include "platform/DesktopComposition.h"

#include "platform/PlatformLog.h"
#include "platform/host/XConnection.h"

#include <X11/Xlib.h>

#include <memory>
#include <mutex>
#include <string>

// A compositing manager on X11 owns the selection _NET_WM_CM_S<n> of the screen it composes
// (as the X window manager conventions, EWMH, ask); without one the server draws a window of
// depth 32 as its colour bits and ignores the alpha.

namespace platform {
namespace {

struct Composition {
    std::mutex mutex;
    std::unique_ptr<XConnection> connection;
    Atom selection = None;
};

Composition& composition()
{
    static Composition c;
    return c;
}

} // namespace

bool DesktopComposition::composesTranslucentWindows()
{
    Composition& c = composition();
    std::lock_guard lock(c.mutex);
    if (!c.connection) {
        c.connection = std::make_unique<XConnection>();
        if (Display* display = c.connection->display()) {
            const std::string name = "_NET_WM_CM_S" + std::to_string(DefaultScreen(display));
            c.selection = c.connection->atom(name.c_str());
        }
    }
    Display* display = c.connection->display();
    if (display == nullptr || c.connection->lost() || c.selection == None)
        return true;
    const bool composed = XGetSelectionOwner(display, c.selection) != None;
    if (c.connection->lost())
        return true;
    if (!composed)
        PlatformLog::once("x11-no-compositor", "the X server has no compositing manager: translucent windows "
                                               "are cut to their opaque frames, without their shadows");
    return composed;
}

} // namespace platform
