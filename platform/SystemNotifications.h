#pragma once

#include "platform/NativeEvent.h"

#include <functional>

namespace platform {

// The desktop's notifications that do not reach the main window as its own messages, handed
// over in the same neutral form (NativeEvent). On Windows there are none: the device
// arrivals and the session agent's foreground reports are window messages
// (NativeEventTranslation). On the host (host/SystemNotifications.cpp) a watching thread
// reports
//   - each new foreground application of the X display, as the session agent's copy-data
//     message would: id 0 and the process's image path, NUL-terminated;
//   - hidraw devices that udev reports arriving or going, as device arrivals and removals
//     of the HID class with the device's interface path.
// A part that has nothing to watch (no X display, no udev) says so once in the log and
// reports nothing.
class SystemNotifications {
public:
    using Listener = std::function<void(const NativeEvent& event)>;

    // Starts watching and hands every notification to listener, on the watching thread;
    // replaces an earlier listener. An empty function stops watching (and waits for a call
    // of the listener in progress to end). Watching has begun when the call returns.
    static void setListener(Listener listener);

    // Tests: while off (on at start), setListener() starts no watching, so that the desktop
    // a test runs on does not steer it.
    static void setWatchingForTesting(bool on);
};

} // namespace platform
