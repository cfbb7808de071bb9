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
//   - with STYLORA_SIMULATED_TABLET=FILE the simulated medium pen tablet of penroad is on
//     the simulated HID bus, and once its reader runs it is fed FILE's reports (penroad's
//     format), one every FeedIntervalMs; a line that is not hex is skipped with a log line.
// Real devices still come through hidraw.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

class HostPointer;
class HostVirtualHid;
class SimulatedTablet;

class HostDevices : public QObject {
    Q_OBJECT

public:
    static constexpr int FeedIntervalMs = 10;

    struct Options {
        // Where the trace goes; null: no trace.
        std::FILE* traceStream = nullptr;
        // The simulated tablet's report file; empty: no simulated tablet.
        QString tabletScript;

        // STYLORA_TRACE_OUTPUT ("1": standard error) and STYLORA_SIMULATED_TABLET.
        static Options FromEnvironment();
    };

    explicit HostDevices(const Options& options, QObject* parent = nullptr);
    ~HostDevices() override;

    // The simulated tablet, when there is one.
    SimulatedTablet* simulatedTablet() const { return m_pTablet.get(); }
    // Reports of the file not fed yet.
    int reportsToFeed() const { return int(m_Reports.size()) - m_NextReport; }

private:
    void LoadScript(const QString& path);
    void OnReport(const std::uint8_t* report, std::size_t length);
    void FeedNext();

    std::unique_ptr<HostVirtualHid> m_pDevice;
    std::unique_ptr<HostPointer> m_pPointer;
    std::unique_ptr<SimulatedTablet> m_pTablet;
    std::FILE* m_pTrace = nullptr;
    QList<QByteArray> m_Reports;
    int m_NextReport = 0;
    QTimer m_FeedTimer;
};
