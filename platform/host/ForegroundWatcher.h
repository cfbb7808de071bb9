#pragma once

#include "platform/NativeEvent.h"
#include "platform/host/XConnection.h"

#include <optional>

namespace platform {

// Follows the X display's active window (the root's _NET_ACTIVE_WINDOW, kept by the window
// manager) on a connection of its own, and turns each change of it into the report the
// session agent sends on Windows: a copy-data event with id 0 and the image path of the
// window's process (_NET_WM_PID, /proc/<pid>/exe), NUL-terminated. A window that is gone
// before it could be asked, one without a process id, or a process whose image cannot be read
// gives no report and one log line. For the watching thread only.
class ForegroundWatcher {
public:
    ForegroundWatcher();

    // The connection's descriptor to wait on; -1 when there is no display.
    int fd() const;
    // Reads the events that have arrived; the report when the active window changed to a
    // window whose process's image could be read.
    std::optional<NativeEvent> read();
    // Whether events wait in the connection's queue, where the descriptor no longer shows
    // them (read in with the replies of read()'s questions).
    bool hasQueuedEvents() const;

private:
    XConnection m_Connection;
    Atom m_ActiveWindowAtom = None;
    Atom m_PidAtom = None;
    Window m_LastWindow = None;

    std::optional<NativeEvent> reportActiveWindow();
};

} // namespace platform
