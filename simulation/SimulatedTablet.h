#pragma once

// A simulated pen tablet on the simulated HID bus, as the penroad harness and the program's
// STYLORA_SIMULATED_TABLET plug it in: vendor 0x3b9e, the product id and the indexed strings
// 100 (descriptor record), 103 (device key) and 110 (type record) of the options, reads that
// wait in real time for the next queued report. The engine's device discovery finds and opens
// it like a real device.

#include "platform/SimulatedHidDevice.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <string>

struct SimulatedTabletOptions {
    quint16 productId = 0x5201;
    QByteArray string100 = defaultDescriptor();
    QByteArray string103 = QByteArray::fromHex("0123456789ab00000000000000000000");
    QByteArray string110 = defaultTypeRecord();

    // A medium pen tablet: 52324 x 29600, pressure 8191, 5080 lpi.
    static QByteArray defaultDescriptor();
    // Type 16 (medium pen tablet).
    static QByteArray defaultTypeRecord();
};

class SimulatedTablet {
public:
    // The variable that asks a program for the simulated tablet: its value names the file of
    // reports the main program feeds it (the tablet is plugged in whenever it is set).
    static constexpr const char* EnvironmentVariable = "STYLORA_SIMULATED_TABLET";
    // A plugged-in tablet when EnvironmentVariable is set and not empty, else null.
    static std::unique_ptr<SimulatedTablet> FromEnvironment();

    explicit SimulatedTablet(const SimulatedTabletOptions& options = {});
    // Unplugs it.
    ~SimulatedTablet();
    SimulatedTablet(const SimulatedTablet&) = delete;
    SimulatedTablet& operator=(const SimulatedTablet&) = delete;

    // Puts it on the bus / takes it off.
    void plug();
    void unplug();

    // Its interface path, in the form device discovery matches.
    QString path() const { return QString::fromStdString(m_Path); }
    platform::SimulatedHidDevice& device() { return *m_pDevice; }
    const std::shared_ptr<platform::SimulatedHidDevice>& devicePointer() const { return m_pDevice; }
    // Something opened it and started reading.
    bool isReading() const { return m_pDevice->readCalls() > 0; }
    // Queues one input report.
    void feed(const QByteArray& report);

private:
    std::shared_ptr<platform::SimulatedHidDevice> m_pDevice;
    std::string m_Path;
    bool m_bPlugged = false;
};
