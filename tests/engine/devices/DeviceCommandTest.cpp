/*
 * Checks the byte layout of the reports that DeviceCommand builds. Each row of frames_data() puts
 * a built report beside one written out in hex, and frames() compares the two. bytes() copies the
 * built report at its own length, while report() pads the expected one to kDeviceReportSize, so a
 * wrong length fails as well as a wrong byte.
 */
#include "engine/devices/DeviceCommand.h"

#include <QTest>

namespace {
const quint8 kAddress[6] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06};

QByteArray bytes(const DeviceReport& report)
{
    return QByteArray(reinterpret_cast<const char*>(report.data()), int(report.size()));
}

// A 32-byte report from its leading bytes; the rest is zero.
QByteArray report(const QByteArray& hexPrefix, const QByteArray& hexAt10 = {})
{
    QByteArray r(kDeviceReportSize, '\0');
    const QByteArray head = QByteArray::fromHex(hexPrefix);
    // Both replacements put in as many bytes as they take out, so the length stays
    // kDeviceReportSize. hexAt10 goes in last and would overwrite a prefix of more than 10 bytes.
    r.replace(0, head.size(), head);
    const QByteArray addr = QByteArray::fromHex(hexAt10);
    r.replace(10, addr.size(), addr);
    return r;
}
} // namespace

class DeviceCommandTest : public QObject {
    Q_OBJECT
private slots:
    void frames_data();
    void frames();
};

void DeviceCommandTest::frames_data()
{
    QTest::addColumn<QByteArray>("actual");
    QTest::addColumn<QByteArray>("expected");

    // Only the low byte of 0x0104 appears, as 04 in byte 2; byte 3 stays 0.
    QTest::newRow("start") << bytes(DeviceCommand::start(0x0104)) << report("02b004");
    QTest::newRow("stop") << bytes(DeviceCommand::stop()) << report("02b002");
    QTest::newRow("link") << bytes(DeviceCommand::link(kAddress)) << report("02b004", "010203040506");
    QTest::newRow("list request") << bytes(DeviceCommand::listRequest()) << report("02b801");
    QTest::newRow("light colour")
        << bytes(DeviceCommand::lightColor(0x11, 0x22, 0x33, kAddress))
        << report("02b401010000112233", "010203040506");
    // A null address leaves bytes 10 to 15 at zero; the colour still goes to bytes 6 to 8.
    QTest::newRow("light colour without address")
        << bytes(DeviceCommand::lightColor(1, 2, 3, nullptr)) << report("02b401010000010203");
    QTest::newRow("dial sensitivity") << bytes(DeviceCommand::dialSensitivity(7, kAddress))
                                      << report("02b404010107", "010203040506");
    // Byte 3 tells a query (0) from a set (1), whose value follows in byte 4: 15 is 0f.
    QTest::newRow("sleep query") << bytes(DeviceCommand::sleepTimeQuery(kAddress))
                                 << report("02b40800", "010203040506");
    QTest::newRow("sleep set") << bytes(DeviceCommand::sleepTimeSet(15, kAddress))
                               << report("02b408010f", "010203040506");
    QTest::newRow("state query") << bytes(DeviceCommand::stateQuery(kAddress))
                                 << report("02b41000", "010203040506");
    // The address starts at byte 8 here, not 10, so its first two bytes end the prefix. 33 follows
    // it in byte 14 as 21, and 0x5202 is stored high byte first.
    QTest::newRow("pair") << bytes(DeviceCommand::pair(2, 0x5202, kAddress, 33))
                          << report("02b420023b9e52020102", "0304050621");
    QTest::newRow("unpair all") << bytes(DeviceCommand::unpair(0)) << report("02b44000");
    QTest::newRow("orientation") << bytes(DeviceCommand::displayOrientation(3, kAddress))
                                 << report("02b103", "010203040506");
    QTest::newRow("brightness query") << bytes(DeviceCommand::displayBrightnessQuery(kAddress))
                                      << report("02b10a00", "010203040506");
    QTest::newRow("brightness set") << bytes(DeviceCommand::displayBrightnessSet(4, kAddress))
                                    << report("02b10a0104", "010203040506");
    QTest::newRow("pen display settings query") << bytes(DeviceCommand::penDisplay(0, 0xF0, 0, 0, 0, 0))
                                                << report("02b500f0");
    // The six arguments fill bytes 2 to 7 in order, and -1 is sent as ff.
    QTest::newRow("pen display user colour mode")
        << bytes(DeviceCommand::penDisplay(1, 1, 3, -1, -1, 0)) << report("02b5010103ffff00");
}

void DeviceCommandTest::frames()
{
    QFETCH(QByteArray, actual);
    QFETCH(QByteArray, expected);
    QCOMPARE(actual.toHex(' '), expected.toHex(' '));
}

QTEST_GUILESS_MAIN(DeviceCommandTest)
#include "DeviceCommandTest.moc"
