/*
 * Feeds HID reports written as hex text to the tablet report parser and to the device reader, and
 * compares what comes out. The decoding tests go through decodeStream, which keeps one parser
 * state and one byte buffer for a whole row and turns each record into text with describe, so the
 * expected column also shows what must not leak from one report into the next. The routing test
 * takes another path: it hands a report to DeviceThread::handleReport and looks whether it ended
 * up in the event ring, in the raw signal or nowhere.
 */
#include "engine/hid/DeviceThread.h"
#include "engine/hid/EventRing.h"
#include "engine/hid/ReportParser.h"

#include <QTest>

#include <cstring>
#include <memory>

namespace {

// Gives the indices of the nonzero entries: with entries 0 and 19 set the text is [0,19], with
// none it is [].
QString keyList(const quint8* keys)
{
    QStringList down;
    for (int i = 0; i < EventKeyCount; ++i) {
        if (keys[i])
            down << QString::number(i);
    }
    return QLatin1Char('[') + down.join(QLatin1Char(',')) + QLatin1Char(']');
}

// The decoded record in a compact text form: the fields that its flags make meaningful.
QString describe(const EVENTDATA& e)
{
    // Flags print as two hex digits, so combined parts show as a sum: 06 is key states 02 plus
    // dial step 04.
    QStringList parts{QStringLiteral("flags=%1").arg(e.Flags, 2, 16, QLatin1Char('0'))};
    if (e.Flags & EventFlag::PenData) {
        parts << QStringLiteral("pen x=%1 y=%2 p=%3 tilt=%4,%5 st=%6")
                     .arg(e.X).arg(e.Y).arg(e.Pressure).arg(e.TiltX).arg(e.TiltY)
                     .arg(e.Status, 2, 16, QLatin1Char('0'));
    }
    // The change mask prints in hex and the state in decimal: btn=6/1 means that bits 1 and 2
    // changed and BtnState is 1.
    if (e.Flags & EventFlag::PenButtons)
        parts << QStringLiteral("btn=%1/%2").arg(e.BtnChange, 0, 16).arg(e.BtnState);
    if (e.Flags & EventFlag::KeyStates)
        parts << QStringLiteral("keys=%1 prev=%2").arg(keyList(e.Keys), keyList(e.PrevKeys));
    if (e.Flags & EventFlag::DialStep)
        parts << QStringLiteral("dial=%1/%2").arg(e.Dial).arg(e.DialDir > 0 ? "+1" : "-1");
    if (e.Flags & EventFlag::StatusReply)
        parts << QStringLiteral("reply=%1:%2:%3").arg(e.StatusKind).arg(e.StatusValue).arg(e.StatusValue2);
    // The address has no flag of its own, so a nonzero first character marks it as present. The
    // length is capped at the array size, so reading stops there even without a terminator.
    if (e.Mac[0])
        parts << QStringLiteral("mac=%1").arg(QString::fromLatin1(e.Mac, int(qstrnlen(e.Mac, sizeof(e.Mac)))));
    return parts.join(QLatin1Char(' '));
}

// Decodes a stream of reports the way the reader does: every report is read into the same
// 32-byte buffer, so that a short report leaves the previous report's bytes behind it.
QStringList decodeStream(const QStringList& hexReports)
{
    // One state serves the whole stream: button changes and previous keys exist only in comparison
    // with the report before.
    PACKETSTATE state;
    InitPacketState(&state);
    quint8 buffer[InputReportSize] = {};
    QStringList results;
    for (const QString& hex : hexReports) {
        const QByteArray report = QByteArray::fromHex(hex.toLatin1());
        Q_ASSERT(report.size() <= InputReportSize);
        // Overwrites just the bytes this report has. After a 32-byte report, a 9-byte one still
        // finds the old tilt in byte 9, so the parser has to go by the length it is given. A row's
        // report may hold at most 32 bytes.
        std::memcpy(buffer, report.constData(), size_t(report.size()));
        EVENTDATA event;
        // Cleared for each report, so that a field the parser leaves alone prints as 0 and cannot
        // carry a value over from the previous record.
        std::memset(&event, 0, sizeof(event));
        if (ParseTabletPacket(&state, buffer, int(report.size()), &event) != 1)
            return {QStringLiteral("ParseTabletPacket failed")};
        results << describe(event);
    }
    return results;
}

// Captured-style reports. Bytes 12-17 of the 32-byte ones carry the address 0a1b2c3d4e5f.
const QString Pen32Tip = QStringLiteral("02 a1 34 12 78 56 00 10 05 fb 01 02 0a 1b 2c 3d 4e 5f 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
// The same position, tilt and address as Pen32Tip, but with bit 0 of byte 1 and the pressure bytes
// cleared.
const QString Pen32Hover = QStringLiteral("02 a0 34 12 78 56 00 00 05 fb 01 02 0a 1b 2c 3d 4e 5f 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
const QString Mac = QStringLiteral("mac=M0a1b2c3d4e5f");

} // namespace

class ReportParserTest : public QObject {
    Q_OBJECT

private slots:
    void decodesStreams_data();
    void decodesStreams();
    void dialSteps_data();
    void dialSteps();
    void statusRepliesLog_data();
    void statusRepliesLog();
    void nullArgumentsAndBadLengths();
    void routesReports_data();
    void routesReports();
};

void ReportParserTest::decodesStreams_data()
{
    QTest::addColumn<QStringList>("reports");
    QTest::addColumn<QStringList>("expected");

    // X is bytes 2-3 with byte 10 on top: 0x011234 = 70196. Y is bytes 4-5 with byte 11 on top:
    // 0x025678 = 153208. Pressure bytes 00 10 give 0x1000 = 4096, and tilt byte fb is -5.
    QTest::newRow("pen 32 bytes: 24-bit position, tilt, address")
        << QStringList{Pen32Tip}
        << QStringList{"flags=09 pen x=70196 y=153208 p=4096 tilt=5,-5 st=a1 btn=1/1 " + Mac};
    // At 16 bytes the high position bytes 10-11 are present but not used, so X falls back to
    // 0x1234 = 4660.
    QTest::newRow("pen 16 bytes after 32: 16-bit position, tilt, no address")
        << QStringList{Pen32Hover, "02 a0 34 12 78 56 00 00 05 fb 01 02 0a 1b 2c 3d"}
        << QStringList{"flags=01 pen x=70196 y=153208 p=0 tilt=5,-5 st=a0 " + Mac,
                       "flags=01 pen x=4660 y=22136 p=0 tilt=5,-5 st=a0"};
    // Tilt needs both byte 8 and byte 9. Only byte 8 (07) arrives here, and byte 9 is left over
    // from the first report, so both tilts must read 0.
    QTest::newRow("pen 9 bytes after 32: no tilt from the stale bytes")
        << QStringList{Pen32Hover, "02 a0 34 12 78 56 20 00 07"}
        << QStringList{"flags=01 pen x=70196 y=153208 p=0 tilt=5,-5 st=a0 " + Mac,
                       "flags=01 pen x=4660 y=22136 p=32 tilt=0,0 st=a0"};
    // 18 bytes are enough for the wide position, 0x031234 = 201268, but not for the address,
    // although bytes 12-17 are all there.
    QTest::newRow("pen 18 bytes: 24-bit, no address")
        << QStringList{"02 a0 34 12 78 56 00 00 00 00 03 04 0a 1b 2c 3d 4e 5f"}
        << QStringList{"flags=01 pen x=201268 y=284280 p=0 tilt=0,0 st=a0"};
    QTest::newRow("pen 17 bytes: 16-bit although bytes 10-11 are there")
        << QStringList{"02 a0 34 12 78 56 00 00 00 00 03 04 0a 1b 2c 3d 4e"}
        << QStringList{"flags=01 pen x=4660 y=22136 p=0 tilt=0,0 st=a0"};
    QTest::newRow("pen 2 bytes after 32: everything else 0")
        << QStringList{Pen32Hover, "02 20"}
        << QStringList{"flags=01 pen x=70196 y=153208 p=0 tilt=5,-5 st=a0 " + Mac,
                       "flags=01 pen x=0 y=0 p=0 tilt=0,0 st=20"};
    // The button part appears while something changes: bit 0 set gives 1/1, cleared gives 1/0, and
    // the third report, equal to the second, has no button flag.
    QTest::newRow("tip down, up, hovering")
        << QStringList{"02 a1 00 01 00 02 ff 03 00 00", "02 a0 00 01 00 02 00 00 00 00",
                       "02 a0 00 01 00 02 00 00 00 00"}
        << QStringList{"flags=09 pen x=256 y=512 p=1023 tilt=0,0 st=a1 btn=1/1",
                       "flags=09 pen x=256 y=512 p=0 tilt=0,0 st=a0 btn=1/0",
                       "flags=01 pen x=256 y=512 p=0 tilt=0,0 st=a0"};
    // 0xa6 sets bits 1 and 2 together, hence change mask 6. The repeated 0xa2 changes nothing, yet
    // the flag stays on with mask 0 because a button is still held; it goes once everything is
    // released.
    QTest::newRow("buttons latch: two at once, then one by one")
        << QStringList{"02 a6 10 00 20 00 00 00 00 00", "02 a2 10 00 20 00 00 00 00 00",
                       "02 a2 10 00 20 00 00 00 00 00", "02 a0 10 00 20 00 00 00 00 00",
                       "02 a0 10 00 20 00 00 00 00 00"}
        << QStringList{"flags=09 pen x=16 y=32 p=0 tilt=0,0 st=a6 btn=6/1",
                       "flags=09 pen x=16 y=32 p=0 tilt=0,0 st=a2 btn=4/0",
                       "flags=09 pen x=16 y=32 p=0 tilt=0,0 st=a2 btn=0/0",
                       "flags=09 pen x=16 y=32 p=0 tilt=0,0 st=a0 btn=2/0",
                       "flags=01 pen x=16 y=32 p=0 tilt=0,0 st=a0"};
    // Status 0xc0 and 0x60 still count as pen reports, without a button part.
    QTest::newRow("eraser down, up, leaving")
        << QStringList{"02 e1 00 01 00 02 00 02 fe 02", "02 e0 00 01 00 02 00 00 fe 02",
                       "02 c0 00 00 00 00 00 00 00 00", "02 60 00 01 00 02 00 00 00 00"}
        << QStringList{"flags=09 pen x=256 y=512 p=512 tilt=-2,2 st=e1 btn=1/1",
                       "flags=09 pen x=256 y=512 p=0 tilt=-2,2 st=e0 btn=1/0",
                       "flags=01 pen x=0 y=0 p=0 tilt=0,0 st=c0",
                       "flags=01 pen x=256 y=512 p=0 tilt=0,0 st=60"};
    // Byte 1 starts the key bits, so 08 is key 3. Reports with id 6 yield no address even when
    // bytes 12-17 carry one.
    QTest::newRow("express key 3 pressed, released, idle")
        << QStringList{"06 08 00 00 00 00 00 00 00 00 00 00 0a 1b 2c 3d 4e 5f 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
                       "06 00 00 00 00", "06 00 00 00 00"}
        << QStringList{"flags=02 keys=[3] prev=[]", "flags=02 keys=[] prev=[3]", "flags=00"};
    // Key number is 8 times the byte's place plus the bit. In the third key byte, f0 covers keys
    // 20-23 and is ignored, while f8 adds bit 3, which is key 19.
    QTest::newRow("express keys 20 and above ignored")
        << QStringList{"06 00 00 f0 ff", "06 01 00 f8 ff", "06 00 00 f0 ff", "06 00 00 00 00"}
        << QStringList{"flags=00", "flags=02 keys=[0,19] prev=[]", "flags=02 keys=[] prev=[0,19]", "flags=00"};
    QTest::newRow("express keys held across reports")
        << QStringList{"06 01 00 00 00", "06 03 00 00 00", "06 02 00 00 00", "06 00 00 00 00"}
        << QStringList{"flags=02 keys=[0] prev=[]", "flags=02 keys=[0,1] prev=[0]",
                       "flags=02 keys=[1] prev=[0,1]", "flags=02 keys=[] prev=[1]"};
    // With id 2 and 0xf0 the key bits start at byte 2 and byte 7 is the dial. The 80 in byte 6
    // would be key 4 * 8 + 7 = 39, which is beyond the keys that count.
    QTest::newRow("keys and dial: key 0, step, address; key 39 ignored")
        << QStringList{"02 f0 01 00 00 00 80 01 00 00 00 00 0a 1b 2c 3d 4e 5f 00 00 00 00 00 00 00 00 00 00 00 00 00 00"}
        << QStringList{"flags=06 keys=[0] prev=[] dial=0/+1 " + Mac};
    // The 7-byte release ends just before the dial byte, where 01 from the first report still lies
    // in the buffer. Reading it would turn the dial a second time.
    QTest::newRow("keys and dial: short release ignores the stale step")
        << QStringList{"02 f0 00 10 00 00 00 01 00 00 00 00 0a 1b 2c 3d 4e 5f 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
                       "02 f0 00 00 00 00 00", "02 f0 00 00 00 00 00"}
        << QStringList{"flags=06 keys=[12] prev=[] dial=0/+1 " + Mac, "flags=02 keys=[] prev=[12]", "flags=00"};
    QTest::newRow("battery")
        << QStringList{"02 f2 01 55 01 00 00 00 00 00 00 00 0a 1b 2c 3d 4e 5f 00 00 00 00 00 00 00 00 00 00 00 00 00 00"}
        << QStringList{"flags=10 reply=8:85:1 " + Mac};
    QTest::newRow("battery with byte 2 zero is nothing")
        << QStringList{"02 f2 00 55 01 00 00 00 00 00 00 00 0a 1b 2c 3d 4e 5f 00 00 00 00 00 00 00 00 00 00 00 00 00 00"}
        << QStringList{"flags=00"};
    QTest::newRow("battery 3 bytes after a full one: level and charging 0")
        << QStringList{"02 f2 01 55 01 00 00 00 00 00 00 00 0a 1b 2c 3d 4e 5f 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
                       "02 f2 01"}
        << QStringList{"flags=10 reply=8:85:1 " + Mac, "flags=10 reply=8:0:0"};
    // Here the value comes from byte 4 (1e = 30) and the second value from byte 3, the reverse of
    // the battery reply. Byte 2 must be 08; with 07 the record stays empty.
    QTest::newRow("sleep-time reply")
        << QStringList{"02 b4 08 03 1e 00 00 00 00 00 00 00 0a 1b 2c 3d 4e 5f 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
                       "02 b4 07 03 1e"}
        << QStringList{"flags=10 reply=1:30:3 " + Mac, "flags=00"};
    // Both byte 2 = 0a and byte 3 = 00 are required, and each short report breaks one of the two.
    QTest::newRow("display-brightness reply")
        << QStringList{"02 b1 0a 00 05 00 00 00 00 00 00 00 0a 1b 2c 3d 4e 5f 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
                       "02 b1 0a 01 05", "02 b1 0b 00 05"}
        << QStringList{"flags=10 reply=16:5:0 " + Mac, "flags=00", "flags=00"};
    QTest::newRow("settings reply decodes to nothing")
        << QStringList{"02 b5 00 03 01"} << QStringList{"flags=00"};
    // Flag 80 marks a report that could not be decoded, unlike flags 00, which means a known
    // report with nothing to tell.
    QTest::newRow("undecodable: link status, unknown kind, lone report id")
        << QStringList{"02 f8 01", "02 10 00 00", "02"}
        << QStringList{"flags=80", "flags=80", "flags=80"};
    QTest::newRow("undecodable: status bytes that are not pen reports")
        << QStringList{"02 c1 00 01", "02 40 00 01", "02 80 00 01", "02 00 00 01", "02 f1 00 01"}
        << QStringList{"flags=80", "flags=80", "flags=80", "flags=80", "flags=80"};
    // Under id 6, f0 is simply keys 4-7 and the next byte adds key 8. The last byte, 01, would be
    // a dial step under id 2 and must not become one here.
    QTest::newRow("report id 6 is express keys even with byte 1 0xf0")
        << QStringList{"06 f0 01 00 00 00 00 01"}
        << QStringList{"flags=02 keys=[4,5,6,7,8] prev=[]"};
}

void ReportParserTest::decodesStreams()
{
    QFETCH(QStringList, reports);
    QFETCH(QStringList, expected);
    QCOMPARE(decodeStream(reports), expected);
}

void ReportParserTest::dialSteps_data()
{
    QTest::addColumn<QString>("dialByte");
    QTest::addColumn<QString>("expected");

    // Dial 0 steps with 01, 02 or ff, and dial 1 with 10, 04, 20 or 08. The values are compared
    // whole, so 03, which has the bits of both 01 and 02, is no step.
    QTest::newRow("01") << "01" << "flags=04 dial=0/+1";
    QTest::newRow("02") << "02" << "flags=04 dial=0/-1";
    QTest::newRow("ff") << "ff" << "flags=04 dial=0/-1";
    QTest::newRow("10") << "10" << "flags=04 dial=1/+1";
    QTest::newRow("04") << "04" << "flags=04 dial=1/+1";
    QTest::newRow("20") << "20" << "flags=04 dial=1/-1";
    QTest::newRow("08") << "08" << "flags=04 dial=1/-1";
    QTest::newRow("00 no step") << "00" << "flags=00";
    QTest::newRow("03 no step") << "03" << "flags=00";
    QTest::newRow("40 no step") << "40" << "flags=00";
    QTest::newRow("fe no step") << "fe" << "flags=00";
}

void ReportParserTest::dialSteps()
{
    QFETCH(QString, dialByte);
    QFETCH(QString, expected);
    // The key bytes are all zero, so the dial flag is the only one that can appear, and the dial
    // byte is the eighth and last.
    QCOMPARE(decodeStream({"02 f0 00 00 00 00 00 " + dialByte}), QStringList{expected});
}

void ReportParserTest::statusRepliesLog_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("message");

    QTest::newRow("battery") << "02 f2 01 55 01" << "Battery get Value: 85 1";
    QTest::newRow("sleep time") << "02 b4 08 03 1e" << "Sleep get Value: 30 3";
    QTest::newRow("display brightness") << "02 b1 0a 00 05" << "OLED get Value: 5 0";
}

void ReportParserTest::statusRepliesLog()
{
    QFETCH(QString, report);
    QFETCH(QString, message);
    // Must be set up before decoding. The test fails if exactly this debug text does not appear,
    // which makes it the real check here; the size below only confirms that decoding ran.
    QTest::ignoreMessage(QtDebugMsg, message.toLatin1().constData());
    QCOMPARE(decodeStream({report}).size(), 1);
}

void ReportParserTest::nullArgumentsAndBadLengths()
{
    PACKETSTATE state;
    InitPacketState(&state);
    const quint8 report[InputReportSize] = {0x02, 0xa1};
    // Without an output record there is nowhere to report a problem, so the result is 0. Other bad
    // arguments still return 1 and mark the record as undecodable.
    QCOMPARE(ParseTabletPacket(&state, report, InputReportSize, nullptr), 0);

    EVENTDATA event;
    std::memset(&event, 0, sizeof(event));
    QCOMPARE(ParseTabletPacket(&state, nullptr, 32, &event), 1);
    QCOMPARE(event.Flags, EventFlag::Undecodable);
    QCOMPARE(ParseTabletPacket(nullptr, report, InputReportSize, &event), 1);
    QCOMPARE(event.Flags, EventFlag::Undecodable);
    QCOMPARE(ParseKeyReport(nullptr, report, event.Keys), 0);

    // A negative length reads nothing; a report longer than 32 bytes is read as a whole one.
    QCOMPARE(ParseTabletPacket(&state, report, -5, &event), 1);
    QCOMPARE(event.Flags, EventFlag::Undecodable);
    quint8 longReport[64] = {0x02, 0xa0, 0x34, 0x12, 0x78, 0x56};
    // Byte 10 is the high part of X, giving 0x11234, and byte 12 starts the address text, Mab
    // followed by zeros. Both prove that a 64-byte report is decoded like a 32-byte one.
    longReport[10] = 0x01;
    longReport[12] = 0xab;
    std::memset(&event, 0, sizeof(event));
    QCOMPARE(ParseTabletPacket(&state, longReport, int(sizeof(longReport)), &event), 1);
    QCOMPARE(event.Flags, EventFlag::PenData);
    QCOMPARE(event.X, 0x11234u);
    QCOMPARE(QByteArray(event.Mac), QByteArray("Mab0000000000"));
}

void ReportParserTest::routesReports_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("route");

    QTest::newRow("pen to the ring") << Pen32Tip << "ring";
    QTest::newRow("express key to the ring") << "06 04 00 00 00" << "ring";
    QTest::newRow("battery to the ring") << "02 f2 01 40 00" << "ring";
    QTest::newRow("link status raw") << "02 f8 01 02 03" << "raw";
    // Byte 1 alone decides: id 6 would otherwise make this an express key report.
    QTest::newRow("settings reply raw, whatever byte 0") << "06 b5 00 03 01" << "raw";
    // A keys-and-dial report goes out raw as soon as something in it is set; the all-zero one in
    // the next row is dropped.
    QTest::newRow("keys and dial raw") << "02 f0 00 00 00 00 00 08" << "raw";
    QTest::newRow("idle keys and dial dropped") << "02 f0 00 00 00 00 00 00" << "dropped";
    QTest::newRow("idle express keys dropped") << "06 00 00 00 00" << "dropped";
    QTest::newRow("battery without level dropped") << "02 f2 00 40 00" << "dropped";
    QTest::newRow("unknown dropped") << "02 33 00 00" << "dropped";
}

void ReportParserTest::routesReports()
{
    QFETCH(QString, report);
    QFETCH(QString, route);

    auto ring = std::make_unique<EventRing>();
    // The thread is not started: the test calls handleReport itself. The ring is declared first
    // and so outlives the reader that holds its pointer.
    DeviceThread reader(nullptr, 0x520D, 3, ring.get());
    QList<QByteArray> raw;
    // The direct connection runs the lambda inside handleReport, so no event loop is needed, and
    // the bytes are copied while the pointer is still valid.
    connect(&reader, &DeviceThread::MySentTabletPackets, this,
            [&raw](quint8* packets, int length) { raw << QByteArray(reinterpret_cast<char*>(packets), length); },
            Qt::DirectConnection);

    QByteArray bytes = QByteArray::fromHex(report.toLatin1());
    if (route == "dropped")
        QTest::ignoreMessage(QtDebugMsg, "Unknow data continue");
    reader.handleReport(reinterpret_cast<quint8*>(bytes.data()), int(bytes.size()));

    QCOMPARE(raw.size(), route == "raw" ? 1 : 0);
    if (route == "raw")
        QCOMPARE(raw.first(), bytes);
    QCOMPARE(ring->usedCount(), route == "ring" ? 1u : 0u);
    if (route == "ring") {
        EVENTDATA event;
        QVERIFY(ring->tryTake(event, 0));
        // The reader stamps the index and product id it was constructed with on the record, since
        // the report bytes hold neither.
        QCOMPARE(event.TabletIndex, 3);
        QCOMPARE(event.ProductId, 0x520Du);
        QVERIFY(event.Flags != 0);
    }
}

QTEST_GUILESS_MAIN(ReportParserTest)
#include "ReportParserTest.moc"
