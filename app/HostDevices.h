#pragma once

// The host's stand-ins for what Windows gives the program, made by main before the settings
// window (so before the pen output looks for its device and before the first enumeration):
//   - the virtual HID device (HostVirtualHid, the driver's loopback), and the system's HID
//     class behind it (HostPointer): the device's absolute-pointer reports, and its pen
//     reports while the pen is in range, move the pointer and press and release its buttons;
//     buttons still held are released when this object goes;
//   - with STYLORA_TRACE_OUTPUT=1 every inner report the device delivers is written to
//     standard error as a "vhid 05 31 ..." line, as penroad prints it, and each pointer move
//     as "pointer X Y" (the pointer's position read back);
//   - the simulated devices that STYLORA_SIMULATED_DEVICES asks for (and with
//     STYLORA_SIMULATED_TABLET=FILE penroad's medium pen tablet playing FILE) are on the
//     simulated HID bus, plugged and unplugged by STYLORA_SIMULATED_CONTROL's file
//     (SimulatedDevices).
// Real devices still come through hidraw.

#include <QObject>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

class HostPointer;
class HostVirtualHid;
class SimulatedDevices;

class HostDevices : public QObject {
    Q_OBJECT

public:
    struct Options {
        // Where the trace goes; null: no trace.
        std::FILE* traceStream = nullptr;
        // Whether the simulated devices of the environment are plugged in.
        bool simulatedDevices = false;

        // STYLORA_TRACE_OUTPUT ("1": standard error), and the simulated devices.
        static Options FromEnvironment();
    };

    explicit HostDevices(const Options& options, QObject* parent = nullptr);
    ~HostDevices() override;

    // The simulated devices, when there are any.
    SimulatedDevices* simulatedDevices() const { return m_pSimulated.get(); }

private:
    void OnReport(const std::uint8_t* report, std::size_t length);

    std::unique_ptr<HostVirtualHid> m_pDevice;
    std::unique_ptr<HostPointer> m_pPointer;
    std::unique_ptr<SimulatedDevices> m_pSimulated;
    std::FILE* m_pTrace = nullptr;
};
