#pragma once

#include "platform/NativeEvent.h"
#include "platform/host/HidrawUevent.h"

#include <optional>

struct udev;
struct udev_device;
struct udev_monitor;

namespace platform {

// hidraw devices arriving and going, as udev reports them once it has set them up (their
// permissions included), translated by HidrawUevent. The nodes present at start are read
// first, so that their removals carry their paths. Where udev does not run (a container),
// the log says once that hot plug is not followed, and fd() is -1. For the watching thread
// only.
class HidrawMonitor {
public:
    HidrawMonitor();
    ~HidrawMonitor();
    HidrawMonitor(const HidrawMonitor&) = delete;
    HidrawMonitor& operator=(const HidrawMonitor&) = delete;

    int fd() const;
    // Receives one waiting udev event; its translation, if it has one.
    std::optional<NativeEvent> read();

private:
    struct udev* m_Udev = nullptr;
    udev_monitor* m_Monitor = nullptr;
    HidrawUevent m_Translation;

    static HidrawProperties propertiesOf(udev_device* device, const char* action);
    void readPresentDevices();
};

} // namespace platform
