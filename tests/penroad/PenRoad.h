#pragma once

// The whole pen road on the host, as the penroad harness and the end-to-end tests run it:
// one simulated tablet on the simulated HID bus, opened as a CTablet (its DeviceThread
// decodes into the event ring), the action thread (DataAction with its CAction), and
// CPentabletDriver writing into the virtual HID driver's loopback (VirtualOutput).

#include "engine/hid/PacketState.h"
#include "tests/penroad/ConfigFileStore.h"
#include "tests/penroad/VirtualOutput.h"
#include "simulation/SimulatedTablet.h"

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class ActionThread;
class CTablet;
class DataAction;
class DeviceDiscovery;

struct PenRoadOptions {
    quint16 productId = 0x5201;
    // Indexed strings 100 (descriptor record), 103 (device key) and 110 (type record).
    QByteArray string100 = SimulatedTabletOptions::defaultDescriptor();
    QByteArray string103 = SimulatedTabletOptions().string103;
    QByteArray string110 = SimulatedTabletOptions::defaultTypeRecord();
    QList<QSize> screens;            // monitors left to right; empty: one 1920 x 1080
    QString configFile;              // config.xml
    QString templateFile;            // Template.xml; empty: the one beside configFile
    QString appsDir;                 // application profiles, ending with "/"; may be empty
    bool keepLines = true;           // collect the output as text lines
    // A drawing application in the foreground with an open Wintab context (lcOptions);
    // 0: none.
    quint32 wintabContextOptions = 0;
    // Injected input goes to the system (on the host: the X display, through XTEST) instead
    // of being recorded; no "input" lines then. Where the system takes none, it is recorded.
    bool deliverInput = false;
};

class PenRoad {
public:
    explicit PenRoad(PenRoadOptions options);
    ~PenRoad();
    PenRoad(const PenRoad&) = delete;
    PenRoad& operator=(const PenRoad&) = delete;

    // Lays out the screens, starts the output and the action thread and opens the device.
    bool start(QString* error);

    // Queues one input report at the device.
    void feed(const QByteArray& report);
    // Waits until every report fed so far has gone through the road and its output has been
    // delivered: the records of the event ring through the action thread, the key and dial
    // reports through the device's own CAction on its reader thread (which may drop one it
    // cannot place). False on time-out.
    bool waitUntilDelivered(int timeoutMs = 60000);
    // Stops the device and the action thread (also done by the destructor).
    void stop();

    QStringList takeLines() { return m_pOutput->takeLines(); }
    // The reports written to the device (commands) since the last call, "out 02 b0 ..." each.
    QStringList takeWrittenLines();
    VirtualOutput& output() { return *m_pOutput; }
    DataAction* dataAction() const;
    CTablet* tablet() const { return m_pTablet; }
    platform::SimulatedHidDevice& device() { return m_pTabletDevice->device(); }
    // Records the action thread will take for the reports fed so far.
    quint64 expectedRecords() const { return m_ExpectedRecords; }

    static constexpr quint64 kAppWindow = 0x1a2b;
    static constexpr quint32 kAppProcess = 4242;

private:
    void layOutScreens();
    void countRecord(const QByteArray& report);

    PenRoadOptions m_Options;
    std::unique_ptr<VirtualOutput> m_pOutput;
    std::unique_ptr<ConfigFileStore> m_pStore;
    // The user folder while the road runs: empty, so that no remembered screen mapping
    // (dialogpos.ini) of the user's changes what comes out.
    std::unique_ptr<QTemporaryDir> m_pUserFolder;
    std::unique_ptr<ActionThread> m_pActionThread;
    std::unique_ptr<DeviceDiscovery> m_pDiscovery;
    std::unique_ptr<SimulatedTablet> m_pTabletDevice;
    CTablet* m_pTablet = nullptr;
    int m_Slot = -1;
    PACKETSTATE m_Decoder{};
    quint64 m_ExpectedRecords = 0;
    quint64 m_ExpectedKeyReports = 0;            // key and dial reports for the reader thread
    std::atomic<quint64> m_HandledKeyReports{0}; // ... that its CTablet has run or dropped
    std::size_t m_WrittenTaken = 0;
    bool m_bStarted = false;
};
