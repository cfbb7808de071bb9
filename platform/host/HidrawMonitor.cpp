/*
 * Receives hidraw events from udev's monitor, reduces each to a HidrawProperties and lets
 * m_Translation make the window event of it. The constructor first starts the monitor and then
 * feeds the devices already present through the same translation. Where the set-up fails,
 * m_Monitor stays null, and fd() and read() take that as "nothing to follow".
 */
#include "platform/host/HidrawMonitor.h"

#include "platform/PlatformLog.h"

#include <libudev.h>
#include <unistd.h>

#include <charconv>
#include <cstring>
#include <string_view>

namespace platform {
namespace {

// udev's daemon listens here; without it no event reaches the monitor.
constexpr const char* kUdevControl = "/run/udev/control";

// udev gives null for a missing value, from which neither std::string nor string_view may be
// built.
const char* udevText(const char* text)
{
    return text ? text : "";
}

} // namespace

HidrawMonitor::HidrawMonitor()
{
    if (access(kUdevControl, F_OK) != 0) {
        PlatformLog::once("udev", "udev is not running: a tablet plugged in after start is found at the next start");
        return;
    }
    m_Udev = udev_new();
    if (m_Udev != nullptr)
        m_Monitor = udev_monitor_new_from_netlink(m_Udev, "udev");
    // The filter is added before receiving is enabled, since enabling puts it into force on the
    // socket.
    if (m_Monitor == nullptr || udev_monitor_filter_add_match_subsystem_devtype(m_Monitor, "hidraw", nullptr) < 0
        || udev_monitor_enable_receiving(m_Monitor) < 0) {
        PlatformLog::once("udev", "udev's device events cannot be received: a tablet plugged in after start is "
                                  "found at the next start");
        // Only the monitor is released here; m_Udev is left to the destructor.
        if (m_Monitor != nullptr)
            udev_monitor_unref(m_Monitor);
        m_Monitor = nullptr;
        return;
    }
    // Done once receiving is on, so that a device plugged in meanwhile is found by the scan or
    // waits as an event. One found by both just has its path stored again, and its arrival is
    // still reported.
    readPresentDevices();
}

HidrawMonitor::~HidrawMonitor()
{
    if (m_Monitor != nullptr)
        udev_monitor_unref(m_Monitor);
    if (m_Udev != nullptr)
        udev_unref(m_Udev);
}

int HidrawMonitor::fd() const
{
    return m_Monitor ? udev_monitor_get_fd(m_Monitor) : -1;
}

std::optional<NativeEvent> HidrawMonitor::read()
{
    if (m_Monitor == nullptr)
        return std::nullopt;
    udev_device* device = udev_monitor_receive_device(m_Monitor);
    if (device == nullptr)
        return std::nullopt;
    // propertiesOf() copies udev's strings, so the device can be released before the event is
    // returned.
    std::optional<NativeEvent> event = m_Translation.translate(propertiesOf(device, udev_device_get_action(device)));
    udev_device_unref(device);
    return event;
}

// The action is a parameter because a device made from its syspath, as in the scan, has no action
// of its own.
HidrawProperties HidrawMonitor::propertiesOf(udev_device* device, const char* action)
{
    HidrawProperties properties;
    properties.action = udevText(action);
    properties.devNode = udevText(udev_device_get_devnode(device));
    // The parents are gone on removal; the translation has the path from the arrival.
    if (udev_device* hid = udev_device_get_parent_with_subsystem_devtype(device, "hid", nullptr))
        properties.hidId = udevText(udev_device_get_property_value(hid, "HID_ID"));
    // Parents belong to the child device and are not unreferenced here.
    if (udev_device* usb = udev_device_get_parent_with_subsystem_devtype(device, "usb", "usb_interface")) {
        const std::string_view number = udevText(udev_device_get_sysattr_value(usb, "bInterfaceNumber"));
        int value = 0;
        // Read as hex: "0a" gives 10. Empty text, other characters after the digits or a value
        // above 0xFF leave the number at -1.
        const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value, 16);
        if (!number.empty() && error == std::errc() && end == number.data() + number.size() && value <= 0xFF)
            properties.interfaceNumber = value;
    }
    return properties;
}

void HidrawMonitor::readPresentDevices()
{
    udev_enumerate* enumerate = udev_enumerate_new(m_Udev);
    if (enumerate == nullptr)
        return;
    udev_enumerate_add_match_subsystem(enumerate, "hidraw");
    udev_enumerate_scan_devices(enumerate);
    udev_list_entry* entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate))
    {
        // Null when the device has gone since the scan.
        udev_device* device = udev_device_new_from_syspath(m_Udev, udev_list_entry_get_name(entry));
        if (device == nullptr)
            continue;
        m_Translation.translate(propertiesOf(device, "add")); // remembered, not reported
        udev_device_unref(device);
    }
    udev_enumerate_unref(enumerate);
}

} // namespace platform
