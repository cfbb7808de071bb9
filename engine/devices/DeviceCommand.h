#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <array>

// One output report to a device: report id 2, the command family in byte 1, the command's
// bytes, zero elsewhere. Where a command addresses a device behind the receiver or a remote,
// bytes 10-15 carry its 6-byte address (zeros when no address is given).
inline constexpr int kDeviceReportSize = 32;
using DeviceReport = std::array<quint8, kDeviceReportSize>;

// Builders of the output reports. An address argument may be null.
class DeviceCommand {
public:
    static constexpr quint8 kReportId = 0x02;
    static constexpr int kAddressOffset = 10;
    static constexpr int kTextOffset = 16;
    static constexpr int kTextBytesPerPacket = 16;
    static constexpr int kMaxTextChars = 24;

    static DeviceReport start(quint16 startMode);
    static DeviceReport stop();
    static DeviceReport link(const quint8* address);
    static DeviceReport listRequest();
    static DeviceReport lightColor(quint8 red, quint8 green, quint8 blue, const quint8* address);
    static DeviceReport dialSensitivity(quint8 sensitivity, const quint8* address);
    static DeviceReport sleepTimeQuery(const quint8* address);
    static DeviceReport sleepTimeSet(quint8 minutes, const quint8* address);
    static DeviceReport stateQuery(const quint8* address);
    static DeviceReport pair(quint8 slot, quint32 peerProductId, const quint8* peerAddress,
                             quint8 peerType);
    static DeviceReport unpair(quint8 slot);
    static DeviceReport displayOrientation(quint8 value, const quint8* address);
    static DeviceReport displayBrightnessQuery(const quint8* address);
    static DeviceReport displayBrightnessSet(quint8 level, const quint8* address);
    static DeviceReport penDisplay(quint8 p1, quint8 p2, quint8 p3, qint8 p4, qint8 p5, quint8 p6);

    // The packets of one display text: the text as UTF-16 (little-endian), cut to its first
    // 24 characters, 16 bytes per packet; always at least one packet. Byte 5 is the packet's
    // text byte count, byte 6 the number of packets still to follow (0xFF for an empty text).
    static QList<DeviceReport> displayText(quint8 kind, quint8 number, quint8 third,
                                           const QString& text, const quint8* address);

private:
    static DeviceReport frame(quint8 family, std::initializer_list<quint8> bytesFrom2,
                              const quint8* address = nullptr);
};
