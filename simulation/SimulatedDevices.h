#pragma once

// The simulated devices a program plugs in instead of hardware, as the environment asks:
//
//   STYLORA_SIMULATED_DEVICES   devices by kind, separated by commas. An entry is a kind
//                               (tablet, keypod, tablet2, small-tablet, display, receiver,
//                               display16, display24), optionally "*N" for N of them and
//                               "=FILE" for a file of input reports it plays (ReportScript's
//                               format, one every FeedIntervalMs once its reader runs). A
//                               receiver may be followed by "+KIND" for each of its two slots:
//                               a pen tablet or Key Pod paired to it and linked without a
//                               cable, whose own file ("+keypod=FILE") plays through the
//                               receiver. "display,keypod*2", "receiver+keypod=keys.hex".
//   STYLORA_SIMULATED_TABLET    FILE: a medium pen tablet playing FILE, as "tablet=FILE".
//   STYLORA_SIMULATED_CONTROL   a file whose lines, when it appears, plug and unplug the
//                               devices while the program runs: "unplug NAME" or
//                               "plug NAME", NAME being "keypod#2" (the second Key Pod),
//                               "keypod" (the first) or "all". The file is taken away once
//                               read, so the next command is written to it anew; a file
//                               still empty is left until its command is written.
//
// Each device is named by its kind and number ("keypod#2") in the log lines of its plugging
// and of what the program writes to it (SimulatedDevice). The devices have fixed addresses,
// so their settings in config.xml are found again at the next start: the first medium tablet
// 01 23 45 67 89 ab (penroad's), the others 53 54 <product id> 00 <number>.
//
// A malformed entry is left out with a log line naming it; the others are plugged in.

#include "simulation/SimulatedDevice.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>
#include <vector>

class QFileSystemWatcher;
class SimulatedReceiver;

class SimulatedDevices : public QObject {
    Q_OBJECT

public:
    static constexpr const char* DevicesVariable = "STYLORA_SIMULATED_DEVICES";
    static constexpr const char* TabletVariable = "STYLORA_SIMULATED_TABLET";
    static constexpr const char* ControlVariable = "STYLORA_SIMULATED_CONTROL";
    static constexpr int FeedIntervalMs = 10;

    // The devices the environment asks for, plugged in, with the control file watched; null
    // when it asks for none.
    static std::unique_ptr<SimulatedDevices> FromEnvironment();

    explicit SimulatedDevices(QObject* parent = nullptr);
    // Unplugs them.
    ~SimulatedDevices() override;

    // Adds the devices of a STYLORA_SIMULATED_DEVICES text (source names it in log lines), not
    // yet plugged in; returns how many entries were left out.
    int add(const QString& text, const QString& source = QString::fromLatin1(DevicesVariable));
    // Puts every device on the bus (the wired ones) or links it (the paired ones).
    void plugAll();
    // One command of the control file; false (with a log line) when it is not understood.
    bool command(const QString& line);
    // Runs the commands of the file whenever it appears.
    void watchControlFile(const QString& path);

    // In the order they were added.
    QList<SimulatedDevice*> devices() const;
    // "keypod#2", "keypod" (the first of the kind); null when there is none.
    SimulatedDevice* find(const QString& name) const;
    SimulatedDevice* atAddress(const QByteArray& address) const;
    // Reports of the files not played yet.
    int reportsToFeed() const;

private:
    struct Held {
        std::unique_ptr<SimulatedDevice> device;
        // A device paired to a receiver without a cable: the receiver and its slot.
        SimulatedReceiver* receiver = nullptr;
        int slot = 0;
        QList<QByteArray> reports;
        int next = 0;
    };

    Held& make(const SimulatedDeviceKind& kind, const QString& reportFile, const QString& source);
    void loadReports(Held& held, const QString& path, const QString& source);
    void plug(Held& held, bool plugged);
    bool isPlugged(const Held& held) const;
    void feedNext();
    void takeControlFile();

    std::vector<std::unique_ptr<Held>> m_Devices;
    QTimer m_FeedTimer;
    QFileSystemWatcher* m_pWatcher = nullptr;
    QString m_ControlFile;
};
