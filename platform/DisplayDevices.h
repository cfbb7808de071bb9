#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The size of the system's wide-character display-mode record (Windows: DEVMODEW).
inline constexpr std::size_t kDisplayModeRecordSize = 220;

// One display adapter attached to the desktop, with its current mode.
struct DisplayAdapter {
    std::int32_t x = 0;       // desktop position of its top-left pixel
    std::int32_t y = 0;
    std::int32_t width = 0;   // current mode, pixels
    std::int32_t height = 0;
    bool primary = false;
    std::string adapterName;  // "\\.\DISPLAY1"
    std::string monitorId;    // the first monitor's device id; empty when none is known
    // The monitor's name where the system knows its monitor by a name and not by a device id:
    // the host's screens (the toolkit's model of the monitor, else the output's name). Empty on
    // Windows, where a monitor's name comes from its device id and EDID.
    std::string monitorName;

    // --- the current mode as the system holds it ---
    std::int32_t orientation = 0;  // 0..3: 0, 90, 180, 270 degrees
    // The current mode record, opaque above the platform layer (Windows: the DEVMODEW that
    // EnumDisplaySettingsW filled); all zero where the system has none (the host).
    std::array<std::uint8_t, kDisplayModeRecordSize> modeRecord{};
};

// A change of one adapter's display mode: the orientation (0..3: 0, 90, 180, 270 degrees) and
// the mode's width and height; the rest of its current mode is kept.
struct DisplayModeChange {
    std::string adapterName;    // as DisplayAdapter::adapterName
    std::int32_t orientation = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint32_t flags = 0;    // how it is applied (kDisplayModeChangeFlags)
    bool applied = false;       // the system took it
};

inline constexpr std::int32_t kLastOrientation = 3;   // 270 degrees

// Stored in the registry, for all users, with a reset (CDS_UPDATEREGISTRY | CDS_GLOBAL |
// CDS_RESET).
inline constexpr std::uint32_t kDisplayModeChangeFlags = 0x40000009;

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

    // Sets the orientation and size of the adapter's current mode (Windows:
    // ChangeDisplaySettingsExW with kDisplayModeChangeFlags). False when the adapter is not
    // known (host: not in the list handed in; Windows: its current mode cannot be read), the
    // orientation is not 0..3 or the size not positive, or the system refused the mode. Every
    // call is recorded, applied or not.
    static bool changeOrientation(const std::string& adapterName, std::int32_t orientation, std::int32_t width,
                                  std::int32_t height);
    // The changes asked for since the start or the last clearRecordedChanges, in order; the
    // first kRecordLimit of them (each is a user's action: the record stays small).
    static constexpr std::size_t kRecordLimit = 256;
    static std::vector<DisplayModeChange> recordedChanges();
    static void clearRecordedChanges();
};

// The system's side of DisplayDevices (host/, win/); handedIn is setHostList's list.
class SystemDisplayDevices {
public:
    static std::vector<DisplayAdapter> list(const std::vector<DisplayAdapter>& handedIn);
    // Applies change; true when the system took it.
    static bool changeMode(const DisplayModeChange& change, const std::vector<DisplayAdapter>& handedIn);
};

} // namespace platform
