#pragma once

#include "platform/HidDevice.h"
#include "platform/NativeEvent.h"
#include "platform/SimulatedHidDevice.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

// The simulated HID bus: paths that tests register, listed by HidEnumerator and opened by
// HidDevice::open() before the system's devices. Thread-safe.
//
// A listener, when set, hears of every path that add() puts on the bus and every path that
// remove() takes off it, as the system's device-interface arrival and removal (HID class,
// the path as given), on the calling thread and outside the bus's lock. clear() tells it
// nothing.
class SimulatedHidBus {
public:
    struct Entry {
        std::string path;
        std::shared_ptr<SimulatedHidDevice> device;
        // The first hardware id HidEnumerator lists; empty: made from the path's "vid_",
        // "pid_" and "mi_" parts. Set it for ids a path does not carry ("HID\HID&COL05").
        std::string hardwareId;
    };

    static SimulatedHidBus& instance();

    using Listener = std::function<void(const NativeEvent& event)>;
    // An empty function removes it.
    void setListener(Listener listener);

    // Adds the device at path, or replaces the one there (only a new path is an arrival).
    void add(const std::string& path, std::shared_ptr<SimulatedHidDevice> device,
             const std::string& hardwareId = {});
    void remove(const std::string& path);
    void clear();
    bool contains(const std::string& path) const;
    // In order of registration.
    std::vector<Entry> entries() const;
    std::shared_ptr<SimulatedHidDevice> device(const std::string& path) const;

    // One open attempt. Null when the path is not on the bus, the device is removed or the
    // device fails this attempt.
    std::shared_ptr<HidDevice> open(const std::string& path);

private:
    mutable std::mutex m_Mutex;
    std::vector<Entry> m_Entries; // in order of registration
    std::mutex m_ListenerMutex;
    Listener m_Listener;

    void tell(const NativeEvent& event);
};

} // namespace platform
