#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// One present device interface of the HID class.
struct HidInterfaceInfo {
    // The first id of the device's hardware-id list, as the system spells it
    // ("HID\VID_3B9E&PID_0002&COL05"); empty with hasHardwareId false when unreadable.
    bool hasHardwareId = false;
    std::string hardwareId;
    // The path to open the interface with; empty with hasDevicePath false when unreadable.
    bool hasDevicePath = false;
    std::string devicePath;
};

// The device interfaces of the HID class that are present, in the system's order.
//
// Where there is no such list (the host) a simulated one answers, which tests fill; tests
// may switch the simulation on everywhere. Used at start-up, never per report.
class HidInterfaces {
public:
    // Fills list; false when the system cannot give the set of present HID interfaces.
    static bool listPresent(std::vector<HidInterfaceInfo>& list);

    static void setSimulatedForTesting(bool on);
    static bool isSimulated();
    // The simulated list (empty by default); unavailable makes listPresent() fail.
    static void setListForTesting(const std::vector<HidInterfaceInfo>& list);
    static void setUnavailableForTesting(bool unavailable);
    static void clearForTesting();
};

} // namespace platform
