/*
 * Keeps the adapters handed in and the mode changes asked for under one lock, and leaves the real
 * listing and changing to SystemDisplayDevices. Both paths first copy the adapters, so the
 * system's side works on its own copy with the lock released. A change is then checked, tried and
 * recorded together with its outcome.
 */
#include "platform/DisplayDevices.h"

#include <mutex>

namespace platform {
namespace {

struct HostList {
    std::mutex mutex;
    std::vector<DisplayAdapter> adapters;
    std::vector<DisplayModeChange> changes;
};

HostList& hostList()
{
    static HostList list;
    return list;
}

} // namespace

std::vector<DisplayAdapter> DisplayDevices::list()
{
    std::vector<DisplayAdapter> handedIn;
    {
        HostList& host = hostList();
        std::lock_guard lock(host.mutex);
        handedIn = host.adapters;
    }
    return SystemDisplayDevices::list(handedIn);
}

void DisplayDevices::setHostList(std::vector<DisplayAdapter> adapters)
{
    HostList& host = hostList();
    std::lock_guard lock(host.mutex);
    host.adapters = std::move(adapters);
}

bool DisplayDevices::changeOrientation(const std::string& adapterName, std::int32_t orientation,
                                       std::int32_t width, std::int32_t height)
{
    DisplayModeChange change;
    change.adapterName = adapterName;
    change.orientation = orientation;
    change.width = width;
    change.height = height;
    change.flags = kDisplayModeChangeFlags;
    std::vector<DisplayAdapter> handedIn;
    {
        HostList& host = hostList();
        std::lock_guard lock(host.mutex);
        handedIn = host.adapters;
    }
    // A mode the system could not hold is refused here, on every system alike.
    const bool valid = width > 0 && height > 0 && orientation >= 0 && orientation <= kLastOrientation;
    // The && keeps an invalid mode from the system: width 0 or orientation 4 gives applied false
    // and is still recorded below.
    change.applied = valid && SystemDisplayDevices::changeMode(change, handedIn);
    // Locked again only after the system has answered, so with two callers at once the record
    // follows the order in which changes finished.
    HostList& host = hostList();
    std::lock_guard lock(host.mutex);
    // With 256 changes held, the newest is dropped and the older ones stay; the caller still gets
    // the real result.
    if (host.changes.size() < DisplayDevices::kRecordLimit)
        host.changes.push_back(change);
    return change.applied;
}

std::vector<DisplayModeChange> DisplayDevices::recordedChanges()
{
    HostList& host = hostList();
    std::lock_guard lock(host.mutex);
    return host.changes;
}

void DisplayDevices::clearRecordedChanges()
{
    HostList& host = hostList();
    std::lock_guard lock(host.mutex);
    host.changes.clear();
}

} // namespace platform
