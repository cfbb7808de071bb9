#pragma once

#include "platform/NativeEvent.h"

#include <map>
#include <optional>
#include <string>

namespace platform {

// The properties of one udev event of the hidraw subsystem that hot plug needs.
struct HidrawProperties {
    std::string action;       // ACTION: "add", "remove", or another the translation ignores
    std::string devNode;      // the device node: "/dev/hidraw3"
    std::string hidId;        // HID_ID of the parent HID device: "0003:00003B9E:00005201"
    int interfaceNumber = -1; // bInterfaceNumber of the parent USB interface; -1 when none
};

// Turns hidraw udev events into the window's device arrivals and removals, with the same
// interface path device discovery lists for the node ("\\?\hid#vid_3b9e&pid_5201&mi_00#
// hidraw3#{...}"). A removed device's parents can no longer be read, so a removal gets the
// path its node had when it arrived (or when it was seen at start). Events that cannot be
// translated give no event and one log line; actions other than add and remove give none.
// Pure: the caller reads the properties from udev.
class HidrawUevent {
public:
    std::optional<NativeEvent> translate(const HidrawProperties& properties);

    // The paths of the nodes present now, by node.
    const std::map<std::string, std::string>& knownPaths() const { return m_Paths; }

private:
    std::map<std::string, std::string> m_Paths;
};

} // namespace platform
