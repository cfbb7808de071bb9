#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// One display adapter attached to the desktop, with its current mode.
struct DisplayAdapter {
    std::int32_t x = 0;       // desktop position of its top-left pixel
    std::int32_t y = 0;
    std::int32_t width = 0;   // current mode, pixels
    std::int32_t height = 0;
    bool primary = false;
    std::string adapterName;  // "\\.\DISPLAY1"
    std::string monitorId;    // the first monitor's device id; empty when none is known
};

// The display list the screen tables are filled from. Windows: the adapters that
// EnumDisplayDevicesW lists as attached to the desktop, in its order, each with the mode
// EnumDisplaySettingsW gives as current and the id of its first monitor. The host has no such
// list of its own: it gives the list handed in with setHostList (the toolkit's screens, which
// the program hands in, as the platform layer knows no toolkit).
class DisplayDevices {
public:
    static std::vector<DisplayAdapter> list();
    // Ignored on Windows.
    static void setHostList(std::vector<DisplayAdapter> adapters);
};

// The system's side of DisplayDevices (host/, win/); handedIn is setHostList's list.
class SystemDisplayDevices {
public:
    static std::vector<DisplayAdapter> list(const std::vector<DisplayAdapter>& handedIn);
};

} // namespace platform
