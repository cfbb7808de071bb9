/*
 * Opens and closes a connection to the X display, and reads window properties through it without
 * letting X errors end the process. The constructor installs the process-wide error handlers
 * before it opens the display, then enters the connection in a shared book. The handlers look a
 * display up there: errors of a listed one are stored until takeError() collects them, others go
 * on to the earlier handler. The book's mutex is never held across a call into Xlib, since the
 * handlers lock it themselves.
 */
#include "platform/host/XConnection.h"

#include "platform/PlatformLog.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string_view>

namespace platform {
namespace {

// Our connections and their last error codes. Xlib has one error handler per process: ours
// keeps the errors of our connections and hands every other connection's to the handler
// that was there before (the GUI toolkit's, or Xlib's own).
struct ErrorBook {
    std::mutex mutex;
    // A display listed here is one of ours. The value is its latest error code, 0 when there is
    // none.
    std::map<Display*, int> lastError;
    XErrorHandler previous = nullptr;
    XIOErrorHandler previousIo = nullptr;
};

// Never destroyed: connections kept in statics close after the other statics are gone.
ErrorBook& errorBook()
{
    static ErrorBook* const book = new ErrorBook;
    return *book;
}

// Xlib calls this when the server's error reply is read, which may be well after the request that
// failed.
int keepError(Display* display, XErrorEvent* error)
{
    ErrorBook& book = errorBook();
    XErrorHandler previous = nullptr;
    {
        std::lock_guard lock(book.mutex);
        const auto it = book.lastError.find(display);
        if (it != book.lastError.end()) {
            // A later error overwrites an earlier one, so after two failures takeError() reports
            // the second.
            it->second = error->error_code;
            return 0;
        }
        // Copied under the lock but called after it is released, so the other handler may take its
        // time or come back here.
        previous = book.previous;
    }
    return previous ? previous(display, error) : 0;
}

// A broken connection of ours returns to Xlib, which then calls the connection's exit
// handler (XConnection::onLost) instead of ending the process.
int keepIoError(Display* display)
{
    ErrorBook& book = errorBook();
    XIOErrorHandler previous = nullptr;
    {
        std::lock_guard lock(book.mutex);
        if (book.lastError.count(display) != 0)
            return 0;
        previous = book.previousIo;
    }
    return previous ? previous(display) : 0;
}

void installErrorHandlers()
{
    static std::once_flag installed;
    // Once per process: a second installation would record keepError as its own predecessor, and a
    // foreign error would then call it without end.
    std::call_once(installed, [] {
        const XErrorHandler previous = XSetErrorHandler(keepError);
        const XIOErrorHandler previousIo = XSetIOErrorHandler(keepIoError);
        ErrorBook& book = errorBook();
        std::lock_guard lock(book.mutex);
        book.previous = previous;
        book.previousIo = previousIo;
    });
}

void logNoDisplay(const char* name)
{
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // An unset and an empty DISPLAY count as the same case. WAYLAND_DISPLAY then decides which
    // explanation is logged.
    if (name == nullptr || *name == '\0') {
        if (wayland != nullptr && *wayland != '\0')
            PlatformLog::once("x11-display",
                              "Wayland session without XWayland (DISPLAY is not set): keys and mouse "
                              "functions are not delivered and the foreground application is not followed");
        else
            PlatformLog::once("x11-display",
                              "no X display (DISPLAY is not set): keys and mouse functions are not "
                              "delivered and the foreground application is not followed");
        return;
    }
    PlatformLog::once("x11-display", std::string("cannot open the X display \"") + name
                                         + "\": keys and mouse functions are not delivered and the "
                                           "foreground application is not followed");
}

} // namespace

XConnection::XConnection()
{
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0') {
        logNoDisplay(name);
        return;
    }
    installErrorHandlers();
    m_Display = XOpenDisplay(name);
    if (m_Display == nullptr) {
        logNoDisplay(name);
        return;
    }
    // Without this Xlib's default exit handler would end the process after keepIoError returns.
    XSetIOErrorExitHandler(m_Display, &XConnection::onLost, this);
    ErrorBook& book = errorBook();
    std::lock_guard lock(book.mutex);
    // From here on keepError treats the display as ours.
    book.lastError[m_Display] = 0;
}

void XConnection::onLost(Display* /*display*/, void* connection)
{
    // Runs inside the Xlib call that met the broken connection. The release store pairs with the
    // acquire load in lost(), which another thread may call.
    static_cast<XConnection*>(connection)->m_Lost.store(true, std::memory_order_release);
    PlatformLog::once("x11-lost", "the connection to the X display was lost: keys and mouse functions are no "
                                  "longer delivered and the foreground application is no longer followed");
}

XConnection::~XConnection()
{
    if (m_Display == nullptr)
        return;
    // Closed while still listed: XCloseDisplay syncs with the server first, and errors from the
    // last requests must still find their entry. The lock comes afterwards because keepError takes
    // it.
    XCloseDisplay(m_Display);
    ErrorBook& book = errorBook();
    std::lock_guard lock(book.mutex);
    book.lastError.erase(m_Display);
}

std::string XConnection::windowText(unsigned long window)
{
    // Room for "0x", the 16 hex digits of a 64-bit id and the closing NUL, 19 characters in all.
    char text[24];
    std::snprintf(text, sizeof text, "0x%lx", window);
    return text;
}

void XConnection::logNoActiveWindow()
{
    PlatformLog::once("x11-no-active-window", "the window manager sets no _NET_ACTIVE_WINDOW: no foreground "
                                              "application is reported while it sets none");
}

Window XConnection::root() const
{
    return m_Display ? DefaultRootWindow(m_Display) : None;
}

Atom XConnection::atom(const char* name) const
{
    // False has the server create an atom that does not exist yet, so a name nobody has used still
    // gets an atom.
    return m_Display ? XInternAtom(m_Display, name, False) : None;
}

bool XConnection::cardinalProperty(Window window, Atom property, Atom type, unsigned long& value) const
{
    if (m_Display == nullptr || window == None)
        return false;
    Atom actualType = None;
    int actualFormat = 0;
    unsigned long items = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    // Asks for one 32-bit unit from offset 0 and leaves the property in place. If the window is
    // gone, keepError stores the error and a later takeError() returns it.
    const int status = XGetWindowProperty(m_Display, window, property, 0, 1, False, type, &actualType,
                                          &actualFormat, &items, &remaining, &data);
    // With another type the call still succeeds but delivers no items, so the status alone proves
    // nothing.
    const bool found = status == Success && actualType == type && actualFormat == 32 && items == 1 && data;
    if (found)
        value = *reinterpret_cast<const unsigned long*>(data); // format 32 arrives as long
    // Freed whether or not the value was accepted: Xlib may allocate a buffer even for a property
    // without items.
    if (data)
        XFree(data);
    return found;
}

std::string XConnection::windowClass(Window window) const
{
    if (m_Display == nullptr || window == None)
        return {};
    // Both start null so that the frees below are skipped when the call fills in nothing.
    XClassHint hint{nullptr, nullptr};
    std::string name;
    if (XGetClassHint(m_Display, window, &hint) != 0 && hint.res_class)
        name = hint.res_class;
    if (hint.res_name)
        XFree(hint.res_name);
    // Xlib allocates the two strings separately, and the caller frees each. The class was copied
    // into name before this.
    if (hint.res_class)
        XFree(hint.res_class);
    return name;
}

int XConnection::takeError()
{
    if (m_Display == nullptr)
        return 0;
    // Waits until the server has handled the requests sent so far, so that their errors have
    // reached keepError. It must come before the lock, which keepError needs. False keeps the
    // queued events.
    XSync(m_Display, False);
    ErrorBook& book = errorBook();
    std::lock_guard lock(book.mutex);
    int& code = book.lastError[m_Display];
    const int taken = code;
    code = 0;
    return taken;
}

} // namespace platform
