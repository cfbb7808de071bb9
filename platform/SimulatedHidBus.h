#pragma once

#include "platform/HidDevice.h"
#include "platform/SimulatedHidDevice.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

// The simulated HID bus: paths that tests register, listed by HidEnumerator and opened by
// HidDevice::open() before the system's devices. Thread-safe.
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

    // Adds the device at path, or replaces the one there.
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
};

} // namespace platform
