/*
 * Turns device commands into fixed-size output reports and returns them by value; sending is left
 * to the caller. Every builder goes through frame, which writes the id, family, command bytes and
 * optional address over a zeroed array. Two builders then add to its result: pair lays part of the
 * peer address over the address field, and displayText puts the text behind it. No state is kept
 * between calls.
 */
#include "engine/devices/DeviceCommand.h"

#include <algorithm>
#include <cstring>

DeviceReport DeviceCommand::frame(quint8 family, std::initializer_list<quint8> bytesFrom2,
                                  const quint8* address)
{
    DeviceReport report{};
    report[0] = kReportId;
    report[1] = family;
    int i = 2;
    for (quint8 b : bytesFrom2) {
        // Command bytes may fill only 2 to 9; a ninth would land in the address field, so it is
        // dropped.
        if (i >= kAddressOffset)
            break;
        report[i++] = b;
    }
    if (address)
        std::memcpy(report.data() + kAddressOffset, address, 6);
    return report;
}

DeviceReport DeviceCommand::start(quint16 startMode)
{
    // Only the low byte is sent: 0x0104 goes out as 0x04.
    return frame(0xB0, {static_cast<quint8>(startMode & 0xFF)});
}

DeviceReport DeviceCommand::stop()
{
    return frame(0xB0, {0x02});
}

DeviceReport DeviceCommand::link(const quint8* address)
{
    return frame(0xB0, {0x04}, address);
}

DeviceReport DeviceCommand::listRequest()
{
    return frame(0xB8, {0x01});
}

DeviceReport DeviceCommand::lightColor(quint8 red, quint8 green, quint8 blue, const quint8* address)
{
    return frame(0xB4, {0x01, 0x01, 0x00, 0x00, red, green, blue}, address);
}

DeviceReport DeviceCommand::dialSensitivity(quint8 sensitivity, const quint8* address)
{
    return frame(0xB4, {0x04, 0x01, 0x01, sensitivity}, address);
}

DeviceReport DeviceCommand::sleepTimeQuery(const quint8* address)
{
    return frame(0xB4, {0x08, 0x00}, address);
}

DeviceReport DeviceCommand::sleepTimeSet(quint8 minutes, const quint8* address)
{
    return frame(0xB4, {0x08, 0x01, minutes}, address);
}

DeviceReport DeviceCommand::stateQuery(const quint8* address)
{
    return frame(0xB4, {0x10, 0x00}, address);
}

// The peer address straddles two fields: its first two bytes go through frame into 8 and 9, the
// other four into 10-13, which leaves 14 for the peer type. A null peerAddress sends zeros.
DeviceReport DeviceCommand::pair(quint8 slot, quint32 peerProductId, const quint8* peerAddress,
                                 quint8 peerType)
{
    quint8 a[6] = {};
    if (peerAddress)
        std::memcpy(a, peerAddress, sizeof a);
    DeviceReport report = frame(0xB4, {0x20, slot, 0x3B, 0x9E,
                                       static_cast<quint8>((peerProductId >> 8) & 0xFF),
                                       static_cast<quint8>(peerProductId & 0xFF), a[0], a[1]});
    std::memcpy(report.data() + kAddressOffset, a + 2, 4);
    report[14] = peerType;
    report[15] = 0;
    return report;
}

DeviceReport DeviceCommand::unpair(quint8 slot)
{
    return frame(0xB4, {0x40, slot});
}

DeviceReport DeviceCommand::displayOrientation(quint8 value, const quint8* address)
{
    return frame(0xB1, {value}, address);
}

DeviceReport DeviceCommand::displayBrightnessQuery(const quint8* address)
{
    return frame(0xB1, {0x0A, 0x00}, address);
}

DeviceReport DeviceCommand::displayBrightnessSet(quint8 level, const quint8* address)
{
    return frame(0xB1, {0x0A, 0x01, level}, address);
}

DeviceReport DeviceCommand::penDisplay(quint8 p1, quint8 p2, quint8 p3, qint8 p4, qint8 p5, quint8 p6)
{
    // The casts keep the bit pattern of the signed values: -1 is sent as 0xFF.
    return frame(0xB5, {p1, p2, p3, static_cast<quint8>(p4), static_cast<quint8>(p5), p6});
}

QList<DeviceReport> DeviceCommand::displayText(quint8 kind, quint8 number, quint8 third,
                                               const QString& text, const quint8* address)
{
    const QString cut = text.left(kMaxTextChars);
    QByteArray bytes;
    bytes.reserve(cut.size() * 2);
    for (QChar c : cut) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    const int length = static_cast<int>(bytes.size());
    // Rounds up: 9 characters make 18 bytes, (18 + 15) / 16 = 2 packets, carrying 16 and 2 bytes
    // with 1 and 0 still to follow.
    const int packetCount = (length + kTextBytesPerPacket - 1) / kTextBytesPerPacket;

    QList<DeviceReport> packets;
    // The k == 0 test lets an empty text through once, with a byte count of 0.
    for (int k = 0; k == 0 || k * kTextBytesPerPacket < length; ++k) {
        const int offset = k * kTextBytesPerPacket;
        const int count = std::min(length - offset, kTextBytesPerPacket);
        const quint8 following = static_cast<quint8>(packetCount - 1 - k);
        DeviceReport report = frame(0xB1, {kind, number, third, static_cast<quint8>(count), following},
                                    address);
        if (count > 0)
            std::memcpy(report.data() + kTextOffset, bytes.constData() + offset, count);
        packets.append(report);
    }
    return packets;
}
