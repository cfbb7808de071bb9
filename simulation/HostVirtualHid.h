#pragma once

// The virtual HID device on the host: the virtual HID driver with a stand-in for the
// system's HID class on both sides (vhid::VirtualHidLoopback), put where the pen output
// (CPentabletDriver::EnmuVisualHidDevice) looks for the device's vendor collection: an
// interface with hardware id "HID\HID&COL05" on the simulated HID bus whose device file
// writes into the loopback. Make it before CPentabletDriver::Init runs.
//
// Every inner input report the device delivers goes to the report handler, on the writer's
// thread, valid during the call only. Once this object is gone, a device file still open on
// the path fails its writes, as a removed device's would.

#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace vhid {
class VirtualHidLoopback;
}

class HostVirtualHid {
public:
    using ReportHandler = std::function<void(const std::uint8_t* report, std::size_t length)>;

    // The vendor collection's interface path.
    static const char* const VendorPath;
    // The longest line HexLine writes for a report of the virtual device, terminator included.
    static constexpr std::size_t MaxTraceLine = 8 + 3 * 65 + 1;

    HostVirtualHid();
    ~HostVirtualHid();
    HostVirtualHid(const HostVirtualHid&) = delete;
    HostVirtualHid& operator=(const HostVirtualHid&) = delete;

    // The driver started and a read waits for a report.
    bool isOpen() const;
    void setReportHandler(ReportHandler handler);

    // "kind 0a 1b ...": the bytes in lower-case hex after the kind, one blank before each.
    static QString HexLine(const char* kind, const std::uint8_t* bytes, std::size_t length);
    // The same into a buffer of size bytes without allocating; a line that does not fit is cut
    // after the last whole byte. Returns the length written (terminator not counted).
    static std::size_t HexLine(const char* kind, const std::uint8_t* bytes, std::size_t length, char* buffer,
                               std::size_t size);

private:
    std::shared_ptr<vhid::VirtualHidLoopback> m_pLoopback;
};
