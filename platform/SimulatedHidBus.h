#pragma once

#include "platform/HidDevice.h"
#include "platform/SimulatedHidDevice.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

// The simulated HID bus: paths that tests register, opened by HidDevice::open() before the
// system's devices are asked. Thread-safe.
class SimulatedHidBus {
public:
    static SimulatedHidBus& instance();

    void add(const std::string& path, std::shared_ptr<SimulatedHidDevice> device);
    void remove(const std::string& path);
    void clear();
    bool contains(const std::string& path) const;
    std::vector<std::string> paths() const;
    std::shared_ptr<SimulatedHidDevice> device(const std::string& path) const;

    // One open attempt. Null when the path is not on the bus, the device is removed or the
    // device fails this attempt.
    std::shared_ptr<HidDevice> open(const std::string& path);

private:
    struct Entry {
        std::string path;
        std::shared_ptr<SimulatedHidDevice> device;
    };

    mutable std::mutex m_Mutex;
    std::vector<Entry> m_Entries; // in order of registration
};

} // namespace platform
