// Pen-display settings replies (0xB5): what each sub-code and selector stores in the
// CTablet's DISPLAYSTATE, which message the main window gets, the display's own toggle
// button, and the replies arriving on the reader thread while the GUI thread reads them.

#include "tests/engine/devices/SimulatedTablets.h"

#include "engine/action/ActionCode.h"
#include "engine/action/CAction.h"
#include "engine/devices/CTablet.h"
#include "engine/devices/DeviceModelTable.h"
#include "engine/devices/TabletSlots.h"
#include "records/RecordText.h"
#include "records/SettingsRecords.h"

#include <QSignalSpy>
#include <QTest>

#include <cstring>
#include <memory>
#include <mutex>

using namespace SimulatedTablets;
using platform::SimulatedHidBus;

namespace {

// A whole 32-byte report from its leading bytes.
QByteArray whole(const QByteArray& hexPrefix)
{
    QByteArray r = QByteArray::fromHex(hexPrefix);
    r.resize(32, '\0');
    return r;
}

// Bytes 6 onward counting up from 0x10: 26 distinct value bytes.
QByteArray withCountingValues(const QByteArray& hexPrefix)
{
    QByteArray r = whole(hexPrefix);
    // Byte 6 becomes 0x10 and byte 31 becomes 0x29. What the prefix holds from byte 6 on is
    // overwritten, so only its first six bytes matter.
    for (int i = 6; i < 32; ++i)
        r[i] = char(0x10 + i - 6);
    return r;
}

template <std::size_t N>
QString textField(const char (&field)[N])
{
    return RecordText(field);
}

// Shows all N bytes, zeros included, as two hex digits each, so a stray byte past the copied ones
// is seen.
template <std::size_t N>
QString rawField(const quint8 (&field)[N])
{
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(field), int(N)).toHex());
}

// The fields of a display state that are not zero, as "name=value".
QStringList describe(const DISPLAYSTATE& d)
{
    // The order of the calls below fixes the order of the list, and expected lists must follow it:
    // ColorModeKind, Temperature, ColorMode. A field that is 0 is left out, so storing 0 looks the
    // same as storing nothing.
    QStringList out;
    const auto number = [&out](const char* name, int value) {
        if (value)
            out << QStringLiteral("%1=%2").arg(QLatin1String(name)).arg(value);
    };
    number("Brightness", d.Brightness);
    number("Contrast", d.Contrast);
    number("Gamma10", d.Gamma10);
    number("Setting6", d.Setting6);
    number("ColorModeKind", d.ColorModeKind);
    number("Temperature", d.Temperature);
    number("ColorMode", d.ColorMode);
    number("UserR", d.UserR);
    number("UserG", d.UserG);
    number("UserB", d.UserB);
    number("Setting5a", d.Setting5a);
    number("WakeWithPen", d.WakeWithPen);
    number("LowLag", d.LowLag);
    number("ConnectionType", d.ConnectionType);
    const auto text = [&out](const char* name, const QString& value, const QString& empty) {
        if (value != empty)
            out << QStringLiteral("%1=%2").arg(QLatin1String(name), value);
    };
    text("VersionText", textField(d.VersionText), QString());
    text("PairText", textField(d.PairText), QString());
    text("PowerOnTime", textField(d.PowerOnTime), QString());
    text("Info3", rawField(d.Info3), QString(64, QLatin1Char('0')));
    text("Info4", rawField(d.Info4), QString(64, QLatin1Char('0')));
    return out;
}

QString zeros(int bytes)
{
    return QString(bytes * 2, QLatin1Char('0'));
}

const DEVICEMODEL* rowOf(quint16 productId)
{
    // The result points into DeviceModelTable itself and is null when no row has the product; of
    // several rows, the first wins.
    for (const DEVICEMODEL& row : DeviceModelTable) {
        if (row.ProductId == productId)
            return &row;
    }
    return nullptr;
}

} // namespace

// The reply and toggle tests hand reports straight to ReceiveTabletPackets() of a CTablet with no
// device open. Only the last test opens a simulated device and lets the reader thread deliver
// them.
class DisplayRepliesTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void reply_data();
    void reply();
    void laterRepliesReplaceEarlierOnes();
    void toggleButtonRunsTheOwnAction_data();
    void toggleButtonRunsTheOwnAction();
    void repliesOnTheReaderThreadWhileTheWindowReads();
};

void DisplayRepliesTest::cleanup()
{
    // The reader-thread test installs a store that is a local of its own; the pointer to it is
    // dropped here, also after a failed check.
    SimulatedHidBus::instance().clear();
    SettingsStoreCalls::setForTesting(nullptr);
}

void DisplayRepliesTest::reply_data()
{
    // Byte 3 of a reply is the sub-code, byte 4 the selector, byte 5 a count, and the value starts
    // at byte 6. The first row thus has sub-code 1, selector 1, count 0 and value 5.
    QTest::addColumn<QByteArray>("report"); // handed over with its own length
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QList<int>>("message"); // id and value of the posted message, or empty

    QTest::newRow("preset") << whole("02b5000101000500") << QStringList{"ColorModeKind=1", "ColorMode=5"}
                            << QList<int>{111, 5};
    // The selector becomes ColorModeKind. Kinds 2 and 3 set ColorMode to 10, and that 10, not the
    // temperature, goes out in message 111.
    QTest::newRow("temperature") << whole("02b5000102000300")
                                 << QStringList{"ColorModeKind=2", "Temperature=3", "ColorMode=10"}
                                 << QList<int>{111, 10};
    // With count 1, byte 6 names the channel and byte 7 its value: 02 7f stores 127 in UserG. The
    // rows with another count or channel still set the kind and mode and post the message, but
    // store no channel.
    QTest::newRow("user colour, green") << whole("02b500010301027f")
                                        << QStringList{"ColorModeKind=3", "ColorMode=10", "UserG=127"}
                                        << QList<int>{111, 10};
    QTest::newRow("user colour, blue") << whole("02b5000103010340")
                                       << QStringList{"ColorModeKind=3", "ColorMode=10", "UserB=64"}
                                       << QList<int>{111, 10};
    QTest::newRow("user colour, channel 4: no channel")
        << whole("02b500010301047f") << QStringList{"ColorModeKind=3", "ColorMode=10"} << QList<int>{111, 10};
    QTest::newRow("user colour, count 2: no channel")
        << whole("02b500010302017f") << QStringList{"ColorModeKind=3", "ColorMode=10"} << QList<int>{111, 10};
    QTest::newRow("colour, other selector: kind only") << whole("02b5000107000500")
                                                       << QStringList{"ColorModeKind=7"} << QList<int>{};
    QTest::newRow("gamma") << whole("02b5000200001600") << QStringList{"Gamma10=22"} << QList<int>{};
    QTest::newRow("gamma, other selector") << whole("02b5000205001600") << QStringList{} << QList<int>{};
    QTest::newRow("brightness") << whole("02b5000300003200") << QStringList{"Brightness=50"}
                                << QList<int>{113, 50};
    QTest::newRow("contrast") << whole("02b5000400004600") << QStringList{"Contrast=70"} << QList<int>{114, 70};
    QTest::newRow("setting 5/1") << whole("02b5000501000200") << QStringList{"Setting5a=2"} << QList<int>{};
    QTest::newRow("wake with pen") << whole("02b5000502000100") << QStringList{"WakeWithPen=1"}
                                   << QList<int>{520, 1};
    QTest::newRow("low lag") << whole("02b5000509000100") << QStringList{"LowLag=1"} << QList<int>{590, 1};
    QTest::newRow("setting 5, other selector") << whole("02b5000503000100") << QStringList{} << QList<int>{};
    QTest::newRow("setting 6") << whole("02b5000600000900") << QStringList{"Setting6=9"} << QList<int>{};
    QTest::newRow("sub-code 0") << whole("02b5000001000500") << QStringList{} << QList<int>{};
    QTest::newRow("sub-code 7") << whole("02b5000700003200") << QStringList{} << QList<int>{};
    QTest::newRow("sub-code 15") << whole("02b5000f00003200") << QStringList{} << QList<int>{};
    QTest::newRow("sub-code 17") << withCountingValues("02b5001101280000") << QStringList{} << QList<int>{};
    // Sub-code 16: the information replies.
    QTest::newRow("version, count 40: 26 bytes")
        << withCountingValues("02b5001001280000")
        << QStringList{"VersionText=101112131415161718191a1b1c1d1e1f20212223242526272829"} << QList<int>{};
    // The count limits the copy to 4 bytes here. In the row above it asks for 40, but a 32-byte
    // report has only 26 after byte 5.
    QTest::newRow("version, count 4") << withCountingValues("02b5001001040000")
                                      << QStringList{"VersionText=10111213"} << QList<int>{};
    // Two 16-bit numbers, high byte first: 04 d2 is 1234 and ff ff is 65535.
    QTest::newRow("pair text") << whole("02b500100204" "04d2ffff") << QStringList{"PairText=1234*65535"}
                               << QList<int>{};
    // The byte dd lies beyond the count of 3 and is not stored; the other 29 bytes of the field
    // stay zero.
    QTest::newRow("info 3, count 3") << whole("02b500100303aabbccdd")
                                     << QStringList{"Info3=aabbcc" + zeros(29)} << QList<int>{};
    QTest::newRow("info 4, count 40: 26 bytes")
        << withCountingValues("02b5001004280000")
        << QStringList{"Info4=101112131415161718191a1b1c1d1e1f20212223242526272829" + zeros(6)}
        << QList<int>{};
    // The hours take two bytes, 04 d2 for 1234, and the minutes one, 38 for 56.
    QTest::newRow("power-on time") << whole("02b500100503" "04d238") << QStringList{"PowerOnTime=1234h 56m"}
                                   << QList<int>{};
    QTest::newRow("connection type") << whole("02b5001006010300") << QStringList{"ConnectionType=3"}
                                     << QList<int>{};
    QTest::newRow("information, selector 7") << whole("02b5001007010300") << QStringList{} << QList<int>{};
    // Short reports: what the device did not send reads as 0, nothing past the end is read.
    QTest::newRow("short power-on time") << QByteArray::fromHex("02b50010050304")
                                         << QStringList{"PowerOnTime=1024h 0m"} << QList<int>{};
    // Only two value bytes were sent; the other 24 appear as 00 in the text, which is not
    // shortened. The power-on report above ends after 04, which reads as 04 00, or 1024 hours.
    QTest::newRow("short version, count 40") << QByteArray::fromHex("02b5001001281011")
                                             << QStringList{"VersionText=1011" + zeros(24)} << QList<int>{};
    QTest::newRow("short: no sub-code") << QByteArray::fromHex("02b500") << QStringList{} << QList<int>{};
}

void DisplayRepliesTest::reply()
{
    QFETCH(QByteArray, report);
    QFETCH(QStringList, fields);
    QFETCH(QList<int>, message);

    CTablet tablet;
    tablet.m_TabletIndex = 2;
    QSignalSpy posted(&tablet, &CTablet::PostActionMsg);
    // A buffer of exactly the report's length, so that a read past it is caught.
    auto buffer = std::make_unique<quint8[]>(std::size_t(report.size()));
    std::memcpy(buffer.get(), report.constData(), std::size_t(report.size()));
    tablet.ReceiveTabletPackets(buffer.get(), int(report.size()));

    QCOMPARE(describe(tablet.DisplayState()), fields);
    // An empty list means that nothing at all may be posted; otherwise exactly one message is due,
    // with slot, id and value.
    if (message.isEmpty()) {
        QCOMPARE(posted.size(), 0);
    } else {
        QCOMPARE(posted.size(), 1);
        QCOMPARE(posted[0][0].toInt(), 2);
        QCOMPARE(posted[0][1].toInt(), message[0]);
        QCOMPARE(posted[0][2].toInt(), message[1]);
    }
}

// A reply replaces what an earlier one stored: a shorter version text leaves none of the
// longer one behind, and the colour mode follows the last colour reply.
void DisplayRepliesTest::laterRepliesReplaceEarlierOnes()
{
    CTablet tablet;
    // A 26-byte version text is followed by one of 2 bytes, and preset 5 by temperature 2, which
    // turns ColorMode from 5 to 10.
    for (const QByteArray& r : {withCountingValues("02b5001001280000"), whole("02b5001001020102"),
                                whole("02b5000101000500"), whole("02b5000102000200")}) {
        QByteArray copy = r;
        tablet.ReceiveTabletPackets(reinterpret_cast<quint8*>(copy.data()), int(copy.size()));
    }
    QCOMPARE(describe(tablet.DisplayState()),
             (QStringList{"ColorModeKind=2", "Temperature=2", "ColorMode=10", "VersionText=0102"}));
}

void DisplayRepliesTest::toggleButtonRunsTheOwnAction_data()
{
    QTest::addColumn<QByteArray>("report");
    QTest::addColumn<bool>("toggles");

    // Selector f0 under sub-code 2 is the button only with a count of 0. The other rows change the
    // count or the selector.
    QTest::newRow("toggle button") << whole("02b50002f0000000") << true;
    QTest::newRow("toggle selector with a count") << whole("02b50002f0010000") << false;
    QTest::newRow("gamma 0 is no toggle") << whole("02b5000200000000") << false;
}

// The display's own button toggles its display switch through the CTablet's own CAction,
// for this device only, and the main window hears of it with the CTablet's slot.
void DisplayRepliesTest::toggleButtonRunsTheOwnAction()
{
    QFETCH(QByteArray, report);
    QFETCH(bool, toggles);

    CTablet display;
    display.m_TabletIndex = 3;
    display.m_DeviceAttributes.TabletType = DeviceType::Display24;
    SUBDEVICE own{};
    own.Type = DeviceType::Display24;
    std::strcpy(own.Mac, "M0a0b0c0d0e0f");
    display.m_SubDevices.append(own);
    // The switch state bDisplaySwitched lives in TabletData, so both tablets are given such a
    // record before the report arrives.
    SetTabletData(*display.m_pXmlData, std::make_unique<TABLETXMLDATA>());
    // Another pen display in an earlier slot stays as it is.
    CTablet other;
    other.m_DeviceAttributes.TabletType = DeviceType::Display16;
    // It holds the same SUBDEVICE entry and the earlier slot, so an action that looked for the
    // first pen display would switch this one instead.
    other.m_SubDevices.append(own);
    SetTabletData(*other.m_pXmlData, std::make_unique<TABLETXMLDATA>());
    TabletSlots::store(0, &other);
    TabletSlots::store(3, &display);
    QSignalSpy posted(&display, &CTablet::PostActionMsg);

    display.ReceiveTabletPackets(reinterpret_cast<quint8*>(report.data()), int(report.size()));
    // The slots are emptied before the checks, since a failed QCOMPARE returns at once and would
    // leave them pointing at local objects.
    TabletSlots::store(0, nullptr);
    TabletSlots::store(3, nullptr);

    QCOMPARE(int(display.m_pXmlData->TabletData->bDisplaySwitched), toggles ? 1 : 0);
    QCOMPARE(int(other.m_pXmlData->TabletData->bDisplaySwitched), 0);
    QCOMPARE(posted.size(), toggles ? 1 : 0);
    if (toggles) {
        QCOMPARE(posted[0][0].toInt(), 3);
        QCOMPARE(posted[0][1].toInt(), ActionCode::PenDisplayToggle);
        QCOMPARE(display.m_pAction->m_TabletIndex, 3);
    }
}

// Replies read on the pen display's reader thread while the GUI thread reads the state: each
// read is a whole copy (run under the thread sanitizer), and the messages go out in order.
void DisplayRepliesTest::repliesOnTheReaderThreadWhileTheWindowReads()
{
    // Declared before display and so destroyed after it, which keeps the store in place for as
    // long as the tablet exists.
    FakeStore store;
    SettingsStoreCalls::setForTesting(&store);
    Identity id;
    id.type = DeviceType::Display24;
    const QString path = interfacePath(0x520D, 2, 1);
    auto device = addDevice(path, id);
    CTablet display;
    display.m_TabletIndex = 1;
    QVERIFY(display.OpenDevice(path.toLocal8Bit().constData(), rowOf(0x520D)));

    // Taken on the reader thread as they are posted.
    std::mutex brightnessMutex;
    QList<int> brightness;
    // A direct connection runs the handler on the thread that posts, so the list shows the order
    // of posting without an event loop in between. The mutex is needed because the GUI thread
    // reads the list as well.
    connect(
        &display, &CTablet::PostActionMsg, this,
        [&](int, int id, int value) {
            std::lock_guard lock(brightnessMutex);
            if (id == 113)
                brightness << value;
        },
        Qt::DirectConnection);
    // Returns a copy made under the lock, so the comparison works on a list the reader thread
    // cannot change.
    const auto postedBrightness = [&] {
        std::lock_guard lock(brightnessMutex);
        return brightness;
    };
    constexpr int kReplies = 200;
    QList<int> sent;
    for (int i = 1; i <= kReplies; ++i) {
        // The result of i % 2 is the low digit of byte 6, so brightness alternates 1, 0, 1, 0 and
        // a lost or repeated message breaks the pattern.
        device->queueInputReport(bytes("02b5000300000" + QByteArray::number(i % 2) + "00"));
        QByteArray power = whole("02b500100503");
        // The number i goes in high byte first as the hours: 200 is 00 c8, shown as 200h 0m.
        power[6] = char(i >> 8);
        power[7] = char(i);
        device->queueInputReport(std::vector<std::uint8_t>(power.begin(), power.end()));
        sent << i % 2;
    }
    const QString last = QStringLiteral("%1h 0m").arg(kReplies);
    // Each poll copies the state on this thread while the reader thread may still be storing
    // replies, which is the overlap under test. The awaited text comes from the last report
    // queued.
    QTRY_VERIFY_WITH_TIMEOUT(RecordText(display.DisplayState().PowerOnTime) == last, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(postedBrightness(), sent, 20000);
    // The handler uses brightness and brightnessMutex, which are declared after display and so
    // destroyed before it; the device is closed while they still exist.
    display.CloseDevice();
}

QTEST_GUILESS_MAIN(DisplayRepliesTest)
#include "DisplayRepliesTest.moc"
