#pragma once

// Simulated devices of the supported models, for the tests of the main program's engine and
// of the setup guide: a SimulatedHidDevice with the identity strings a device answers
// (simulation/SimulatedDevice.h, which also makes the program's simulated devices),
// registered on the simulated HID bus under an interface path in the Windows form, and the
// hex forms the tests compare written reports in.

#include "platform/SimulatedHidBus.h"
#include "platform/SimulatedHidDevice.h"
#include "simulation/SimulatedDevice.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

namespace SimulatedTablets {


inline std::vector<std::uint8_t> bytes(const QByteArray& hex)
{
    const QByteArray b = QByteArray::fromHex(hex);
    return std::vector<std::uint8_t>(b.begin(), b.end());
}

// "\\?\hid#vid_3b9e&pid_5201&mi_02#7&<instance>&0&0000#{4d1e55b2-...}"
inline QString interfacePath(quint16 productId, int interfaceNumber, int instance)
{
    SimulatedIdentity identity;
    identity.productId = productId;
    identity.interfaceNumber = interfaceNumber;
    identity.instance = instance;
    return identity.path();
}

// A descriptor record (indexed string 100) of 24-bit extents, pressure and resolution.
inline std::vector<std::uint8_t> descriptor(quint32 maxX, quint32 maxY, quint16 pressure, quint16 lpi)
{
    const QByteArray d = SimulatedIdentity::descriptor(maxX, maxY, pressure, lpi);
    return std::vector<std::uint8_t>(d.begin(), d.end());
}

struct Identity {
    quint8 type = 16;                    // byte 1 of indexed string 110
    quint8 kind = 0;                     // byte 4 of indexed string 110 (wired remote)
    std::vector<std::uint8_t> descriptor = SimulatedTablets::descriptor(52324, 29600, 8191, 5080);
    QByteArray address = QByteArray::fromHex("0123456789ab");
};

// The identity of a simulated device (simulation/SimulatedDevice.h) with these strings.
inline SimulatedIdentity identityOf(const Identity& id)
{
    SimulatedIdentity identity;
    identity.string100 = QByteArray(reinterpret_cast<const char*>(id.descriptor.data()), qsizetype(id.descriptor.size()));
    identity.string103 = SimulatedIdentity::addressRecord(id.address);
    identity.string110 = SimulatedIdentity::typeRecord(id.type, id.kind);
    return identity;
}

// A device answering the identity's strings on the bus at path; it answers no command.
inline std::shared_ptr<platform::SimulatedHidDevice> addDevice(const QString& path, const Identity& id)
{
    std::shared_ptr<platform::SimulatedHidDevice> device = identityOf(id).makeHidDevice();
    platform::SimulatedHidBus::instance().add(path.toStdString(), device);
    return device;
}

// The written reports of a device as hex text, one per report.
inline QStringList writtenHex(const platform::SimulatedHidDevice& device)
{
    QStringList out;
    for (const auto& report : device.writtenReports())
        out << QByteArray(reinterpret_cast<const char*>(report.bytes.data()), int(report.bytes.size())).toHex();
    return out;
}

// A 32-byte report as hex text from its leading bytes.
inline QString report(const QByteArray& hexPrefix)
{
    QByteArray r = QByteArray::fromHex(hexPrefix);
    r.resize(32, '\0');
    return QString::fromLatin1(r.toHex());
}

// A 32-byte report from its leading bytes and the 6-byte address at byte 10.
inline QString report(const QByteArray& hexPrefix, const QByteArray& hexAddress)
{
    QByteArray r = QByteArray::fromHex(hexPrefix);
    r.resize(32, '\0');
    const QByteArray address = QByteArray::fromHex(hexAddress);
    r.replace(10, address.size(), address);
    return QString::fromLatin1(r.toHex());
}

} // namespace SimulatedTablets
