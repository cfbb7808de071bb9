#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One present HID interface, in the forms Windows gives them:
//   path        "\\?\hid#vid_3b9e&pid_5201&mi_02#7&1a2b3c4d&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}"
//   hardwareId  "HID\VID_3B9E&PID_5201&MI_02" (the first of its device's hardware ids)
// hardwareId is empty when the device's hardware ids could not be read. When the interface's
// detail record could not be read, detailError holds the system error code and path is empty.
struct HidInterface {
    std::string path;
    std::string hardwareId;
    std::uint32_t detailError = 0;
};

enum class HidEnumStatus {
    Ok,
    ListFailed // the list of present interfaces could not be made
};

// Lists the present HID interfaces: the devices of the simulated HID bus first (in the order
// they were added), then the system's (Windows: the HID device-interface class through
// SetupAPI; host: hidapi's devices, their hidraw paths mapped to the Windows forms). Used by
// device discovery and to find the virtual HID device's vendor collection; never per report.
//
// Failures can be injected for tests on every system; they apply to the simulated and the
// system interfaces alike and stay until cleared (failNextList only for one call).
class HidEnumerator {
public:
    // Fills interfaces (emptied first; empty again on failure).
    static HidEnumStatus list(std::vector<HidInterface>& interfaces);

    static void failNextList();
    static void failDetailOf(std::string_view path, std::uint32_t errorCode);
    static void clearInjectedFailures();

    // Whether the system's devices are listed besides the simulated bus; on by default.
    // Tests turn it off so that devices plugged into the machine do not disturb them.
    static void setSystemDevicesIncluded(bool included);

    // The Windows forms, built from the parts of an interface; interfaceNumber < 0 leaves out
    // the "mi_" part. The path's instance part is left to the caller.
    static std::string interfacePath(std::uint16_t vendorId, std::uint16_t productId,
                                     int interfaceNumber, std::string_view instance);
    static std::string hardwareId(std::uint16_t vendorId, std::uint16_t productId,
                                  int interfaceNumber);
    // The first hardware id for an interface path that carries "vid_", "pid_" and optionally
    // "mi_" parts (any case); empty when the path has no vendor and product id.
    static std::string hardwareIdOfPath(std::string_view path);

    // The path the system's HID back end opens for an interface path: on the host the
    // hidraw node an interface path from list() stands for ("/dev/hidraw3"); otherwise, and
    // on Windows, the path unchanged.
    static std::string systemPathOf(std::string_view interfacePath);
};

} // namespace platform
