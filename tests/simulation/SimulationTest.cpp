// The host stand-ins: which reports of the virtual device move the pointer and where, the
// report lines of a simulated tablet's script, and the trace line written without allocation.

#include "simulation/HidClassInput.h"
#include "simulation/HidClassPointer.h"
#include "simulation/HostVirtualHid.h"
#include "simulation/ReportScript.h"

#include <QBuffer>
#include <QTest>

// Calls the parsing and mapping functions directly with made-up bytes and screens, so no device,
// monitor or event loop is involved.
class SimulationTest : public QObject {
    Q_OBJECT

private slots:
    void pointerTarget_data();
    void pointerTarget();
    void pointerOnDesktop_data();
    void pointerOnDesktop();
    void scriptLine_data();
    void scriptLine();
    void scriptNumbersEveryLine();
    void traceLineFitsItsBuffer();
};

// The absolute reports have the id in byte 0, the state in byte 1, then x and y with the low byte
// first: ff 49 2f 45 is x 0x49ff, y 0x452f. In rows that do not move, the zeros for x and y are
// placeholders and not compared.
void SimulationTest::pointerTarget_data()
{
    QTest::addColumn<QByteArray>("report");
    QTest::addColumn<bool>("moves");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");

    QTest::newRow("absolute pointer") << QByteArray::fromHex("0900ff492f450000") << true << 0x49ff << 0x452f;
    QTest::newRow("absolute pointer, button down") << QByteArray::fromHex("0901001000200000") << true << 0x1000
                                                   << 0x2000;
    QTest::newRow("pen in range") << QByteArray::fromHex("0510ff492f4500001ef1") << true << 0x49ff << 0x452f;
    QTest::newRow("pen touching") << QByteArray::fromHex("05110010002000100000") << true << 0x1000 << 0x2000;
    QTest::newRow("server pen in range") << QByteArray::fromHex("0810001000200000") << true << 0x1000 << 0x2000;
    QTest::newRow("pen out of range") << QByteArray::fromHex("0500001000200000") << false << 0 << 0;
    QTest::newRow("pen leaving") << QByteArray::fromHex("05c0001000200000") << false << 0 << 0;
    QTest::newRow("relative pointer") << QByteArray::fromHex("0400050500") << false << 0 << 0;
    QTest::newRow("unknown id") << QByteArray::fromHex("0710001000200000") << false << 0 << 0;
    // Five bytes hold all of x but only half of y, so nothing may be taken from the report.
    QTest::newRow("short absolute pointer") << QByteArray::fromHex("0900ff492f") << false << 0 << 0;
    QTest::newRow("empty") << QByteArray() << false << 0 << 0;
    // Both values are 65535 and are brought down to the largest logical value, 32767.
    QTest::newRow("beyond the logical range") << QByteArray::fromHex("0900ffffffff0000") << true << 32767 << 32767;
}

void SimulationTest::pointerTarget()
{
    QFETCH(QByteArray, report);
    QFETCH(bool, moves);
    QFETCH(int, x);
    QFETCH(int, y);
    HidClassInput::PointerReport read;
    const bool pointer = HidClassInput::Read(reinterpret_cast<const std::uint8_t*>(report.constData()),
                                             std::size_t(report.size()), &read);
    // A report can fail to move the pointer in two ways: Read refuses it, or accepts it with moves
    // unset. The order also keeps the fields from being looked at after a refusal.
    QCOMPARE(pointer && read.moves, moves);
    if (moves) {
        QCOMPARE(read.x, x);
        QCOMPARE(read.y, y);
    }
}

void SimulationTest::pointerOnDesktop_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<QRect>("desktop");
    QTest::addColumn<QPoint>("native");
    QTest::addColumn<QPoint>("logical");

    // 1920 + 2560 pixels side by side give the width 4480; the taller monitor gives the height
    // 1440.
    const QRect twoMonitors(0, 0, 4480, 1440);
    QTest::newRow("origin") << 0 << 0 << twoMonitors << QPoint(0, 0) << QPoint(0, 0);
    // The largest logical value lands on the last pixel, not one past it. On the second monitor,
    // 4479 - 1920 = 2559 halves to 1279, which gives 1920 + 1279 = 3199.
    QTest::newRow("last pixel") << 32767 << 32767 << twoMonitors << QPoint(4479, 1439) << QPoint(3199, 719);
    // Only the part inside the monitor is scaled: (2632 - 1920) / 2 = 356, so x is 1920 + 356 =
    // 2276, and y is 778 / 2 = 389.
    QTest::newRow("second monitor") << 19256 << 17711 << twoMonitors << QPoint(2632, 778) << QPoint(2276, 389);
    QTest::newRow("first monitor") << 8192 << 16384 << twoMonitors << QPoint(1120, 720) << QPoint(1120, 720);
    // The desktop starts at -1280, so logical 0 has to map there and not to pixel 0. Neither
    // monitor in the test below holds this pixel.
    QTest::newRow("monitor left of the origin") << 0 << 16384 << QRect(-1280, 0, 3200, 1080) << QPoint(-1280, 540)
                                                << QPoint(-1280, 540);
}

void SimulationTest::pointerOnDesktop()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(QRect, desktop);
    QFETCH(QPoint, native);
    QFETCH(QPoint, logical);

    const QPoint pixel = HidClassPointer::ToDesktop(x, y, desktop);
    QCOMPARE(pixel, native);
    // The second monitor at a scale of two: its 2560 x 1440 pixels are 1280 x 720 toolkit
    // units. A pixel on no monitor stays as it is.
    const QList<QRect> nativeMonitors{QRect(0, 0, 1920, 1080), QRect(1920, 0, 2560, 1440)};
    // Describes the same monitors as the list above, in the same order; only the size of the
    // second differs.
    const QList<QRect> logicalMonitors{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 720)};
    QCOMPARE(HidClassPointer::ToLogical(pixel, nativeMonitors, logicalMonitors), logical);
}

void SimulationTest::scriptLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("report");

    // The kinds travel as int, so the data column needs no meta type for the enum.
    const int report = int(ReportScript::LineKind::Report);
    const int skipped = int(ReportScript::LineKind::Skipped);
    const int notHex = int(ReportScript::LineKind::NotHex);
    QTest::newRow("report") << "02 a0 20 4e" << report << QByteArray::fromHex("02a0204e");
    QTest::newRow("no blanks, upper case") << "02A0204E" << report << QByteArray::fromHex("02a0204e");
    // Blanks are dropped before the digits are paired, so "0 2" is one byte.
    QTest::newRow("blanks inside a byte") << "\t0 2 a0  " << report << QByteArray::fromHex("02a0");
    QTest::newRow("empty") << "" << skipped << QByteArray();
    QTest::newRow("blanks only") << "   " << skipped << QByteArray();
    QTest::newRow("comment") << "  # 02 a0" << skipped << QByteArray();
    QTest::newRow("odd number of digits") << "02 a" << notHex << QByteArray();
    QTest::newRow("not a digit") << "02 zz" << notHex << QByteArray();
    QTest::newRow("prefix") << "0x02" << notHex << QByteArray();
    // A # starts a comment only as the first character after blanks; later in a line it spoils the
    // report.
    QTest::newRow("comment after a report") << "02 # a0" << notHex << QByteArray();
}

void SimulationTest::scriptLine()
{
    QFETCH(QString, line);
    QFETCH(int, kind);
    QFETCH(QByteArray, report);
    QByteArray bytes;
    QCOMPARE(int(ReportScript::ParseLine(line, &bytes)), kind);
    // For skipped and refused lines this checks that no half-read bytes are left behind.
    QCOMPARE(bytes, report);
}

void SimulationTest::scriptNumbersEveryLine()
{
    QByteArray text("# a stroke\n02 a0\n\nzz\r\n02 c0");
    QBuffer buffer(&text);
    // Text mode turns the \r\n after zz into \n, so the line's text has no \r at its end.
    QVERIFY(buffer.open(QIODevice::ReadOnly | QIODevice::Text));
    const QList<ReportScript::Line> lines = ReportScript::Read(buffer);
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines[1].report, QByteArray::fromHex("02a0"));
    QCOMPARE(lines[3].number, 4);
    QCOMPARE(int(lines[3].kind), int(ReportScript::LineKind::NotHex));
    QCOMPARE(lines[3].text, QStringLiteral("zz"));
    QCOMPARE(lines[4].report, QByteArray::fromHex("02c0"));
}

void SimulationTest::traceLineFitsItsBuffer()
{
    std::uint8_t report[65];
    for (int i = 0; i < 65; ++i)
        report[i] = std::uint8_t(0xF0 + i % 16);
    char line[HostVirtualHid::MaxTraceLine];
    const std::size_t used = HostVirtualHid::HexLine("vhid", report, sizeof report, line, sizeof line);
    // The overload that returns a QString serves as the yardstick: the line for 65 bytes must not
    // be cut.
    QCOMPARE(QString::fromLatin1(line, qsizetype(used)), HostVirtualHid::HexLine("vhid", report, sizeof report));
    // A short buffer holds whole bytes only.
    char shortLine[12];
    // "vhid f0 f1" takes 10 characters and the closing zero an eleventh. Another byte would need
    // three more, so the twelfth place stays unused rather than holding half a byte.
    const std::size_t cut = HostVirtualHid::HexLine("vhid", report, sizeof report, shortLine, sizeof shortLine);
    QCOMPARE(QByteArray(shortLine, qsizetype(cut)), QByteArray("vhid f0 f1"));
    // The returned length leaves out the closing zero, which is always written right behind the
    // text here.
    QCOMPARE(shortLine[cut], '\0');
}

// Runs without any application object, so a test added here cannot rely on an event loop.
QTEST_APPLESS_MAIN(SimulationTest)
#include "SimulationTest.moc"
