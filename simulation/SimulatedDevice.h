#pragma once

// A simulated device of the family on the simulated HID bus: its identity strings as the
// engine's device discovery reads them, and its answers to the output reports the program
// writes, given on the writing thread as the input reports it sends back. The engine finds
// and opens it like a real device; reads wait in real time for the next queued report.
//
// The kinds answer as follows (every answer is an input report of 32 bytes, report id 2, the
// answering device's address at bytes 12-17):
//   - every device but the receiver: the sleep-time query (02 B4 08 00) with its sleep time
//     (02 B4 08 00 minutes), taking the minutes a sleep-time set (02 B4 08 01) gives it; a
//     light colour (02 B4 01 01) is kept and logged; the pair command with slot 0 (the device
//     learns its receiver) and the unpair command are kept;
//   - the others as their classes say (SimulatedPenDisplay, SimulatedKeyPod,
//     SimulatedReceiver).
// A report the device does not know is recorded and not answered. The state is guarded by a
// mutex: the program writes from several threads.
//
// The bus keeps the HID device, which the engine may still hold open after the device object
// went: its reply handler reaches the device object through a link that the object cuts when
// it goes (each concrete kind's destructor calls Detach first), so such a device file is
// answered by nothing.

#include "simulation/SimulatedDeviceKind.h"

#include "platform/SimulatedHidDevice.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct SimulatedIdentity {
    quint16 productId = 0x5201;
    int interfaceNumber = 2;
    int instance = 0x1f2e3d4c; // the instance part of the interface path
    std::wstring product = L"Stylora Tablet";
    // The raw indexed strings 100 (descriptor record; empty: the device has none), 103 (its
    // 6-byte address in the first bytes) and 110 (type record: byte 1 the type code, byte 4
    // a wired remote's kind).
    QByteArray string100 = descriptor(52324, 29600, 8191, 5080);
    QByteArray string103 = addressRecord(QByteArray::fromHex("0123456789ab"));
    QByteArray string110 = typeRecord(16);

    // A descriptor record of 24-bit extents, pressure and resolution.
    static QByteArray descriptor(quint32 maxX, quint32 maxY, quint16 pressure, quint16 lpi);
    // The 16-byte address record of a 6-byte address.
    static QByteArray addressRecord(const QByteArray& address);
    // The 56-byte type record.
    static QByteArray typeRecord(quint8 type, quint8 remoteKind = 0);
    // The identity of a device of the kind at the address.
    static SimulatedIdentity ofKind(const SimulatedDeviceKind& kind, const QByteArray& address, int instance);

    // "\\?\hid#vid_3b9e&pid_<product>&mi_<interface>#7&<instance>&0&0000#{4d1e55b2-...}", the
    // form device discovery matches.
    QString path() const;
    // The first 6 bytes of the address record.
    QByteArray address() const { return string103.left(6); }
    quint8 type() const { return string110.size() > 1 ? quint8(string110[1]) : 0; }

    // A HID device answering these strings (and the serial number and the other strings a
    // device has), not yet on the bus.
    std::shared_ptr<platform::SimulatedHidDevice> makeHidDevice() const;
};

class SimulatedDevice {
public:
    using Report = std::vector<std::uint8_t>;
    using Replies = std::vector<Report>;

    // Input and output reports of the family are this long.
    static constexpr std::size_t ReportLength = 32;
    // Where a command carries the 6-byte address of the device it is for, and where an input
    // report carries the address of the device that sent it.
    static constexpr int CommandAddressOffset = 10;
    static constexpr int ReportAddressOffset = 12;

    virtual ~SimulatedDevice();
    SimulatedDevice(const SimulatedDevice&) = delete;
    SimulatedDevice& operator=(const SimulatedDevice&) = delete;

    const SimulatedIdentity& identity() const { return m_Identity; }
    QByteArray address() const { return m_Identity.address(); }
    quint8 type() const { return m_Identity.type(); }
    // Its interface path, in the form device discovery matches.
    QString path() const;
    // The name its log lines carry ("keypod#2"); the kind's name until one is given.
    QString name() const;
    void setName(const QString& name);

    // Puts it on the bus / takes it off (the bus tells its listener: hot plug).
    void plug();
    void unplug();
    bool isPlugged() const;

    platform::SimulatedHidDevice& device() { return *m_pDevice; }
    const std::shared_ptr<platform::SimulatedHidDevice>& devicePointer() const { return m_pDevice; }
    // Something opened it and started reading.
    bool isReading() const { return m_pDevice->readCalls() > 0; }
    // Queues one input report.
    void feed(const QByteArray& report);

    // The input reports the device sends back for one written report.
    Replies answer(const Report& written);
    // Answers the reports written to another HID device as well (a test's device at a path of
    // its own); as long as this object lives.
    void attach(platform::SimulatedHidDevice& other);
    // The sleep time it reports, in minutes.
    int sleepMinutes() const;
    // The last light colour it was given (red << 16 | green << 8 | blue), -1 before any.
    int lightColor() const;
    // The battery level and charging state it reports to the state query, when it has a
    // battery (a Key Pod, a pen tablet).
    void setBattery(int level, bool charging);
    // The receiver address a pair command with slot 0 gave it; empty when not paired.
    QByteArray pairedReceiver() const;
    // The written reports it knew no answer for, as hex text.
    QStringList unknownCommands() const;

protected:
    explicit SimulatedDevice(const SimulatedIdentity& identity);

    // The kind's own commands: true when the report was one of them (answers in replies).
    // Runs holding m_Mutex.
    virtual bool answerOwn(const Report& written, Replies& replies) = 0;
    // What its light colour lights, for the log.
    virtual QString lightName() const { return QStringLiteral("light colour"); }

    // The state query (02 B4 10 00) of a device with a battery, answered with its battery
    // report (02 F2 01 level charging); false for another report. Runs holding m_Mutex.
    bool answerStateQuery(const Report& written, Replies& replies) const;
    // An input report of 32 bytes: 02, the given bytes from byte 1 on, this device's address
    // at bytes 12-17.
    Report reply(std::initializer_list<std::uint8_t> fromByte1) const;
    // A log line "simulated <name>: <text>" (the program's log).
    void log(const QString& text) const;
    // Cuts the reply handler's link to this object; it waits for an answer that runs.
    void Detach();

    mutable std::mutex m_Mutex;

private:
    struct Link;

    bool answerCommon(const Report& written, Replies& replies);

    SimulatedIdentity m_Identity;
    std::shared_ptr<platform::SimulatedHidDevice> m_pDevice;
    std::shared_ptr<Link> m_pLink;
    std::string m_Path;
    QString m_Name;
    bool m_bPlugged = false;
    int m_SleepMinutes = 30;
    int m_LightColor = -1;
    int m_BatteryLevel = 80;
    bool m_bCharging = false;
    QByteArray m_PairedReceiver;
    QStringList m_UnknownCommands;
};
