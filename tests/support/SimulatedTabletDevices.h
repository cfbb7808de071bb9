#pragma once

// Simulated devices of the supported models, for the tests of the main program's engine and
// of the setup guide: a SimulatedHidDevice with the identity strings a device answers,
// registered on the simulated HID bus under an interface path in the Windows form, and the
// hex forms the tests compare written reports in.

#include "platform/SimulatedHidBus.h"
#include "platform/SimulatedHidDevice.h"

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
    return QString::asprintf("\\\\?\\hid#vid_3b9e&pid_%04x&mi_%02x#7&%x&0&0000#"
                             "{4d1e55b2-f16f-11cf-88cb-001111000030}",
                             productId, interfaceNumber, instance);
}

// A descriptor record (indexed string 100) of 24-bit extents, pressure and resolution.
inline std::vector<std::uint8_t> descriptor(quint32 maxX, quint32 maxY, quint16 pressure, quint16 lpi)
{
    std::vector<std::uint8_t> d(64, 0);
    d[0] = maxX & 0xFF;
    d[1] = (maxX >> 8) & 0xFF;
    d[10] = (maxX >> 16) & 0xFF;
    d[2] = maxY & 0xFF;
    d[3] = (maxY >> 8) & 0xFF;
    d[11] = (maxY >> 16) & 0xFF;
    d[6] = pressure & 0xFF;
    d[7] = pressure >> 8;
    d[8] = lpi & 0xFF;
    d[9] = lpi >> 8;
    return d;
}

struct Identity {
    quint8 type = 16;                    // byte 1 of indexed string 110
    quint8 kind = 0;                     // byte 4 of indexed string 110 (wired remote)
    std::vector<std::uint8_t> descriptor = SimulatedTablets::descriptor(52324, 29600, 8191, 5080);
    QByteArray address = QByteArray::fromHex("0123456789ab");
};

inline std::shared_ptr<platform::SimulatedHidDevice> addDevice(const QString& path, const Identity& id)
{
    using platform::HidDevice;
    auto device = std::make_shared<platform::SimulatedHidDevice>(32);
    device->setIdleRead(platform::SimulatedHidDevice::IdleRead::RealWait);
    device->setString(HidDevice::StringKind::Manufacturer, L"Stylora");
    device->setString(HidDevice::StringKind::Product, L"Stylora Tablet");
    device->setIndexedString(3, L"SN0042");
    device->setIndexedString(4, L"PRJ1");
    device->setIndexedString(5, L"FW1.2");
    if (!id.descriptor.empty()) // empty: a descriptor that cannot be read
        device->setIndexedStringBytes(100, id.descriptor);
    std::vector<std::uint8_t> key(id.address.begin(), id.address.end());
    key.resize(16, 0);
    device->setIndexedStringBytes(103, key);
    std::vector<std::uint8_t> typeInfo(56, 0);
    typeInfo[1] = id.type;
    typeInfo[4] = id.kind;
    device->setIndexedStringBytes(110, typeInfo);
    device->setIndexedStringBytes(131, std::vector<std::uint8_t>(8, 0x31));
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
