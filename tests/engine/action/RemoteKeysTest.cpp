// The Key Pod remote: key and dial reports handed to a CTablet as its reader thread hands
// them (ReceiveTabletPackets, here called on the test thread), the key sets and dial modes
// they switch, the dial's functions, and the remote's status replies on the action thread.
// What comes out is read as the timeline of injected input and as the commands written to
// the remote, each with the recorded pauses between them.

#include "engine/action/ActionCode.h"
#include "engine/action/AppListNames.h"
#include "engine/action/CAction.h"
#include "engine/action/DataAction.h"
#include "engine/action/EngineReloadGuard.h"
#include "engine/action/ForegroundApp.h"
#include "engine/devices/CTablet.h"
#include "engine/devices/TabletSlots.h"
#include "engine/hid/EventRing.h"
#include "records/SettingsRecords.h"
#include "platform/Clock.h"
#include "platform/SimulatedHidDevice.h"
#include "settings/CGlobalData.h"
#include "settings/LanguageSnapshot.h"
#include "tests/engine/action/ActionTestSupport.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <memory>

using actiontest::ActionPlatform;
using platform::Clock;
using platform::SimulatedHidDevice;

Q_DECLARE_METATYPE(CTablet*)
Q_DECLARE_METATYPE(REMOTEXMLDATA*)

namespace {

const QByteArray kAddress = QByteArray::fromHex("0123456789ab");
constexpr char kKey[] = "M0123456789ab";
const QString kPaint = QStringLiteral("C:\\Apps\\Paint.net.exe");

// Scan codes that name the configuration a key function belongs to: sets A..E of the
// remote's own configuration are 1..5, the application's sets 0x20.
constexpr int kApplicationScanCode = 0x20;

// Key i of a set presses the letter 'A' + i with the set's scan code; its label is the set's
// letter and the key number ("B3").
void fillSet(REMOTESETDATA& set, QChar letter, int scanCode)
{
    for (int i = 0; i < RemoteKeyCount; ++i) {
        KEYFUNDATA& key = set.Key[i];
        key.id = FunctionGroup::Keystroke;
        key.Actid = 2;
        SetRecordText(key.text, QStringLiteral("2|%1%2|x|%3:%4").arg(letter).arg(i + 1).arg(0x41 + i).arg(scanCode));
    }
}

void fillConfig(REMOTEAPPCONFIG& config, const QString& enabledSets, int curID, int scanCodeBase)
{
    for (int s = 0; s < RemoteSetCount; ++s) {
        const QChar letter(QLatin1Char(char('A' + s)));
        config.Set[s].enable = enabledSets.contains(letter) ? 1 : 0;
        fillSet(config.Set[s], scanCodeBase == kApplicationScanCode ? QLatin1Char('P') : letter,
                scanCodeBase == kApplicationScanCode ? kApplicationScanCode : s + 1);
    }
    config.curID = qint16(curID);
    // Mode 1 scrolls, in colour 3 at level 2.
    config.wid = 1;
    config.R[0].enable = 1;
    config.R[0].id = 1;
    config.R[0].orderid = 1;
    config.R[0].color = 3;
    config.R[0].colorbright = 2;
    config.R[0].speed = 3;
}

// A remote record with key numbers 1..10 as DefaultK records 0..9 (9 is the set key, 10 the
// dial button); key numbers 11..20 have no record.
std::unique_ptr<REMOTEXMLDATA> makeRemote(const char* key, const QByteArray& address, const QString& enabledSets,
                                          int curID)
{
    auto remote = std::make_unique<REMOTEXMLDATA>();
    remote->bFirstload = 1;
    SetRecordText(remote->key, QByteArray(key));
    std::memcpy(remote->address, address.constData(), sizeof remote->address);
    remote->type = 32;
    for (int i = 0; i < 10; ++i)
        remote->DefaultK[i].Motid = qint16(i + 1);
    fillConfig(remote->CurrentConfig, enabledSets, curID, 1);
    return remote;
}

// A 32-byte keys-and-dial report: the keys held ("3+5"), the dial byte and the address.
QByteArray keysAndDial(const QString& held, quint8 dial = 0, const QByteArray& address = kAddress)
{
    QByteArray report(32, '\0');
    report[0] = 0x02;
    report[1] = char(0xF0);
    for (const QString& key : held.split(QLatin1Char('+'), Qt::SkipEmptyParts)) {
        const int k = key.toInt() - 1;
        report[2 + k / 8] = char(quint8(report[2 + k / 8]) | (1u << (k % 8)));
    }
    report[7] = char(dial);
    report.replace(12, address.size(), address);
    return report;
}

// Injected keys as "<set letter><key number> down|up" (the key's letter and scan code tell
// them apart); everything else as the timeline shows it.
QStringList keysRan(const QStringList& timeline)
{
    QStringList ran;
    for (const QString& line : timeline) {
        if (line.endsWith(QLatin1String(" ms")))
            continue;
        const QStringList parts = line.split(QLatin1Char(' ')); // "key 43:02 down"
        if (parts.size() < 3 || parts[0] != QLatin1String("key")) {
            ran.append(line);
            continue;
        }
        const int virtualKey = parts[1].section(QLatin1Char(':'), 0, 0).toInt(nullptr, 16);
        const int scanCode = parts[1].section(QLatin1Char(':'), 1, 1).toInt(nullptr, 16);
        const QChar set = scanCode == kApplicationScanCode ? QLatin1Char('P') : QLatin1Char(char('A' + scanCode - 1));
        ran.append(QStringLiteral("%1%2 %3").arg(set).arg(virtualKey - 0x40).arg(parts[2]));
    }
    return ran;
}

// The commands written to the remote since a tick, one line each, with the recorded pauses
// between them (after the last one too): "ring 00 6f 8e", "sensitivity 05", "text 6/1 -Set D"
// (kind/number and the whole text of its packets). A command for another address says so
// ("... to 0a0b...").
QStringList commands(const SimulatedHidDevice& device, std::uint64_t since, const QByteArray& address = kAddress)
{
    QStringList lines;
    std::uint64_t last = since;
    auto gap = [&](std::uint64_t tick) {
        if (tick > last)
            lines.append(QStringLiteral("%1 ms").arg(tick - last));
        last = tick;
    };
    QByteArray text;
    for (const SimulatedHidDevice::WrittenReport& written : device.writtenReports()) {
        const QByteArray r(reinterpret_cast<const char*>(written.bytes.data()), qsizetype(written.bytes.size()));
        if (text.isEmpty())
            gap(written.time);
        QString line;
        const QByteArray hex = r.mid(0, 10).toHex(' ');
        if (r.startsWith(QByteArray::fromHex("02b401010000"))) {
            line = QStringLiteral("ring ") + QString::fromLatin1(r.mid(6, 3).toHex(' '));
        } else if (r.startsWith(QByteArray::fromHex("02b4040101"))) {
            line = QStringLiteral("sensitivity ") + QString::fromLatin1(r.mid(5, 1).toHex());
        } else if (quint8(r[1]) == 0xB1 && quint8(r[2]) != 0x0A && r.size() == 32) {
            text += r.mid(16, quint8(r[5]));
            const quint8 follow = quint8(r[6]);
            if (follow != 0 && follow != 0xFF)
                continue;
            line = QStringLiteral("text %1/%2 ").arg(int(r[2])).arg(int(r[3]))
                + QString::fromUtf16(reinterpret_cast<const char16_t*>(text.constData()), text.size() / 2);
            text.clear();
        } else {
            line = QStringLiteral("report ") + QString::fromLatin1(hex);
        }
        if (r.mid(10, 6) != address)
            line += QStringLiteral(" to ") + QString::fromLatin1(r.mid(10, 6).toHex());
        lines.append(line);
    }
    if (!lines.isEmpty())
        gap(Clock::tickCount64());
    return lines;
}

// The commands of a key-set switch to a set, after the ring colour of the mode in force.
QStringList setSwitch(const QString& ring, const QString& application, const QString& setText, QChar labels)
{
    QStringList lines{QStringLiteral("ring ") + ring, QStringLiteral("1 ms"),
                      QStringLiteral("text 5/1 ") + application, QStringLiteral("1 ms"),
                      QStringLiteral("text 6/1 -") + setText, QStringLiteral("1 ms")};
    for (int key = 1; key <= RemoteKeyCount; ++key)
        lines << QStringLiteral("text 0/%1 %2%3").arg(key).arg(labels).arg(key) << QStringLiteral("10 ms");
    return lines;
}

// One CTablet in slot 0 with a simulated device: a remote on its own connection (type 32),
// or a receiver (type 128) with the remote paired behind it.
struct RemoteRig {
    ActionPlatform platform;
    CTablet* tablet = nullptr;
    REMOTEXMLDATA* remote = nullptr;
    std::shared_ptr<SimulatedHidDevice> device;
    std::uint64_t since = 0;

    explicit RemoteRig(const QString& enabledSets = QStringLiteral("AB"), int curID = 1, int connectionType = 32)
    {
        platform.addTablet(0, connectionType, false);
        tablet = platform.tabletAt(0);
        {
            std::lock_guard lock(g_TabletsMutex);
            SUBDEVICE sub{};
            sub.Type = 32;
            sub.bLinked = 1;
            std::strcpy(sub.Mac, kKey);
            std::memcpy(sub.Address, kAddress.constData(), sizeof sub.Address);
            tablet->m_SubDevices.append(sub);
            // The connection's own key: the remote's on a wired remote, another on a receiver.
            std::strcpy(tablet->m_DeviceAttributes.Mac, connectionType == 32 ? kKey : "M00000000beef");
            auto record = makeRemote(kKey, kAddress, enabledSets, curID);
            remote = record.get();
            AddRemote(*tablet->m_pXmlData, std::move(record));
        }
        device = platform.attachDevice(0);
        restart();
    }

    REMOTEAPPCONFIG& config() { return remote->CurrentConfig; }

    // Forgets what was written and injected so far.
    void restart()
    {
        device->clearWrittenReports();
        platform.restartTimeline();
        since = Clock::tickCount64();
    }

    void send(const QByteArray& report)
    {
        QByteArray copy = report;
        tablet->ReceiveTabletPackets(reinterpret_cast<quint8*>(copy.data()), int(copy.size()));
    }
    void keys(const QString& held) { send(keysAndDial(held)); }
    void dial(quint8 step) { send(keysAndDial(QString(), step)); }
    // Presses and releases a key.
    void click(const QString& key)
    {
        keys(key);
        keys(QString());
    }

    QStringList written() const { return commands(*device, since); }
    QStringList ran() const { return keysRan(platform.timeline()); }
};

} // namespace

class TestRemoteKeys : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void keys_data();
    void keys();
    void keyAndDialInOneReport();
    void foregroundApplicationChoosesTheConfiguration();

    void setKey_data();
    void setKey();
    void setNamesAndApplicationNames();
    void setKeyWithoutADevice();

    void dialButton_data();
    void dialButton();
    void dialSteps_data();
    void dialSteps();
    void dialAfterReloadUsesTheNewRecord();

    void reportsFindTheirSubDevice_data();
    void reportsFindTheirSubDevice();
    void statusReplies_data();
    void statusReplies();

    void functionLabel_data();
    void functionLabel();
    void appBaseName_data();
    void appBaseName();

private:
    QTemporaryDir m_Dir;
};

void TestRemoteKeys::initTestCase()
{
    qRegisterMetaType<CTablet*>();
    qRegisterMetaType<REMOTEXMLDATA*>();
    QVERIFY(m_Dir.isValid());
    {
        QSettings language(m_Dir.filePath("English.ini"), QSettings::IniFormat);
        language.beginGroup("language");
        language.setValue("ClickSeqSetDial.Mode%d", "Mode %d");
        language.setValue("RemoteRing.1", "Scroll");
        language.setValue("RemoteRing.2", "Zoom");
        language.setValue("RemoteRing.3", "Rotate");
        language.setValue("RemoteRing.4", "Keystroke");
        language.setValue("Custom.*#Brush", "Brush size");
        language.setValue("Actions_break.515", "Undo");
    }
    QCOMPARE(LanguageSnapshot::Load(m_Dir.filePath("English.ini")), 7);
}

void TestRemoteKeys::cleanupTestCase()
{
    LanguageSnapshot::Clear();
}

// --- keys ------------------------------------------------------------------------------------

void TestRemoteKeys::keys_data()
{
    QTest::addColumn<QString>("enabledSets");
    QTest::addColumn<int>("curID");
    QTest::addColumn<QStringList>("reports"); // keys held after each report, "+"-joined
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("press and release") << "AB" << 1 << QStringList{"3", ""} << QStringList{"B3 down", "B3 up"};
    QTest::newRow("two keys pressed and released in one report each")
        << "AB" << 1 << QStringList{"2+5", ""} << QStringList{"B2 down", "B5 down", "B2 up", "B5 up"};
    QTest::newRow("two keys released one after the other")
        << "AB" << 1 << QStringList{"2", "2+5", "5", ""} << QStringList{"B2 down", "B5 down", "B2 up", "B5 up"};
    // keyIndex and keyDown stay 0 for a key number without a DefaultK record: nothing runs
    // (not key 0's release).
    QTest::newRow("a key without a record") << "AB" << 1 << QStringList{"12", ""} << QStringList{};
    QTest::newRow("a key without a record after a matched one")
        << "AB" << 1 << QStringList{"3", "", "12", ""} << QStringList{"B3 down", "B3 up"};
    QTest::newRow("a key without a record while a matched one is held")
        << "AB" << 1 << QStringList{"3", "3+12", "3", ""} << QStringList{"B3 down", "B3 up"};
    // Both changes of one report run: the key going up is not left held.
    QTest::newRow("one key released while another goes down")
        << "AB" << 1 << QStringList{"3", "5", ""} << QStringList{"B3 down", "B3 up", "B5 down", "B5 up"};
    QTest::newRow("a disabled set runs nothing") << "AB" << 2 << QStringList{"3", ""} << QStringList{};
    QTest::newRow("a set number outside 0..4 runs set A")
        << "AB" << 9 << QStringList{"3", ""} << QStringList{"A3 down", "A3 up"};
    QTest::newRow("a negative set number runs set A")
        << "AB" << -1 << QStringList{"8", ""} << QStringList{"A8 down", "A8 up"};
}

void TestRemoteKeys::keys()
{
    QFETCH(QString, enabledSets);
    QFETCH(int, curID);
    QFETCH(QStringList, reports);
    RemoteRig rig(enabledSets, curID);
    for (const QString& held : std::as_const(reports))
        rig.keys(held);
    QTEST(rig.ran(), "expected");
    QCOMPARE(rig.written(), QStringList{});
}

void TestRemoteKeys::keyAndDialInOneReport()
{
    RemoteRig rig;
    rig.send(keysAndDial(QStringLiteral("3"), 0x01));
    rig.send(keysAndDial(QString(), 0x02));
    // Each part of a report runs once: the key, then one notch per step.
    QCOMPARE(rig.ran(), (QStringList{"B3 down", "wheel -120", "B3 up", "wheel +120"}));
}

void TestRemoteKeys::foregroundApplicationChoosesTheConfiguration()
{
    RemoteRig rig;
    auto app = std::make_unique<REMOTEAPPCONFIG>();
    InitRemoteAppConfig(*app);
    fillConfig(*app, QStringLiteral("A"), 0, kApplicationScanCode);
    SetRecordText(app->path, kPaint);
    REMOTEAPPCONFIG* paint = app.get();
    {
        std::lock_guard lock(g_TabletsMutex);
        AddAppConfig(*rig.remote, std::move(app));
    }

    ForegroundApp::set(kPaint);
    rig.keys(QStringLiteral("3"));
    QCOMPARE(rig.tablet->m_pCurRemoteAppConfig.load(), paint);
    // The application leaves the foreground while the key is held: its release is the
    // application's.
    ForegroundApp::set(QStringLiteral("C:\\Other\\notepad.exe"));
    rig.keys(QString());
    rig.click(QStringLiteral("3"));
    QCOMPARE(rig.ran(), (QStringList{"P3 down", "P3 up", "B3 down", "B3 up"}));
    QCOMPARE(rig.tablet->m_pCurRemoteAppConfig.load(), &rig.config());
    // A dial step chooses too.
    ForegroundApp::set(kPaint);
    rig.dial(0x01);
    QCOMPARE(rig.tablet->m_pCurRemoteAppConfig.load(), paint);

    // One report lets key 5 go and presses key 3 (the last changed key is the release): the
    // press is the application now in the foreground, the release the one of its press.
    ForegroundApp::set(QStringLiteral("C:\\Other\\notepad.exe"));
    rig.restart();
    rig.keys(QStringLiteral("5"));
    ForegroundApp::set(kPaint);
    rig.keys(QStringLiteral("3"));
    rig.keys(QString());
    ForegroundApp::set(QString());
    QCOMPARE(rig.ran(), (QStringList{"B5 down", "B5 up", "P3 down", "P3 up"}));
}

// --- key sets --------------------------------------------------------------------------------

void TestRemoteKeys::setKey_data()
{
    QTest::addColumn<QString>("enabledSets");
    QTest::addColumn<int>("curID");
    QTest::addColumn<QString>("expected"); // the set in force after each press of the set key

    QTest::newRow("A, B and D enabled, B current") << "ABD" << 1 << "DAB";
    QTest::newRow("only the current set enabled: it stays") << "B" << 1 << "BB";
    QTest::newRow("the current set disabled") << "AD" << 1 << "DA";
    QTest::newRow("after E comes A") << "AE" << 4 << "AE";
    QTest::newRow("a set number outside 0..4 counts as A") << "ABD" << 7 << "B";
    QTest::newRow("a negative set number counts as A") << "CD" << -3 << "C";
    QTest::newRow("no set enabled: it stays") << "" << 2 << "CC";
}

void TestRemoteKeys::setKey()
{
    QFETCH(QString, enabledSets);
    QFETCH(int, curID);
    QFETCH(QString, expected);
    RemoteRig rig(enabledSets, curID);
    for (const QChar set : expected) {
        rig.restart();
        rig.click(QStringLiteral("9"));
        QCOMPARE(rig.config().curID, qint16(set.unicode() - 'A'));
        // The ring colour of the mode in force, the application, the set and its eight labels.
        QCOMPARE(rig.written(), setSwitch(QStringLiteral("00 6f 8e"), QStringLiteral("OTHER"),
                                          QStringLiteral("Set ") + set, set));
        QCOMPARE(rig.ran(), QStringList{});
    }
    // The ring report itself: light colour with the remote's address at bytes 10-15.
    const auto written = rig.device->writtenReports();
    QVERIFY(!written.empty());
    const QByteArray ring(reinterpret_cast<const char*>(written[0].bytes.data()), 32);
    QCOMPARE(ring.toHex(), QByteArray("02b401010000006f8e00") + kAddress.toHex() + QByteArray(32, '0'));
}

void TestRemoteKeys::setNamesAndApplicationNames()
{
    RemoteRig rig(QStringLiteral("ABD"), 1);
    SetRecordText(rig.config().Set[3].name, "Inking");
    rig.config().wid = 7; // counts as mode 1 and is stored so
    rig.click(QStringLiteral("9"));
    QCOMPARE(rig.config().wid, qint16(1));
    QCOMPARE(rig.written().mid(0, 6), (QStringList{"ring 00 6f 8e", "1 ms", "text 5/1 OTHER", "1 ms",
                                                   "text 6/1 -Inking", "1 ms"}));

    // The application's display name: its note in the application list, else its file name.
    auto app = std::make_unique<REMOTEAPPCONFIG>();
    InitRemoteAppConfig(*app);
    fillConfig(*app, QStringLiteral("AB"), 0, kApplicationScanCode);
    SetRecordText(app->path, kPaint);
    {
        std::lock_guard lock(g_TabletsMutex);
        AddAppConfig(*rig.remote, std::move(app));
    }
    ForegroundApp::set(kPaint);
    rig.restart();
    rig.click(QStringLiteral("9"));
    QCOMPARE(rig.written().at(2), QStringLiteral("text 5/1 PAINT.NET"));
    QCOMPARE(rig.written().at(6), QStringLiteral("text 0/1 P1"));

    g_mapAppListNotes.insert(kPaint, AppListNote{QStringLiteral("Paint for photos"), QString()});
    AppListNames::Publish();
    rig.restart();
    rig.click(QStringLiteral("9"));
    g_mapAppListNotes.clear();
    AppListNames::Clear();
    QCOMPARE(rig.written().at(2), QStringLiteral("text 5/1 Paint for photos"));
}

// A slot without a CTablet: nothing is written, the set still changes.
void TestRemoteKeys::setKeyWithoutADevice()
{
    RemoteRig rig(QStringLiteral("ABD"), 1);
    CAction action;
    action.m_TabletIndex = 3; // an empty slot
    action.m_pCurRemoteAppConfig = &rig.config();
    std::lock_guard lock(g_TabletsMutex);
    action.ChangeOLEDFunctions(rig.remote);
    QCOMPARE(rig.config().curID, qint16(3));
    QCOMPARE(rig.written(), QStringList{});
}

// --- dial modes and steps --------------------------------------------------------------------

void TestRemoteKeys::dialButton_data()
{
    QTest::addColumn<QString>("orderids"); // of modes 1..4
    QTest::addColumn<QString>("enabled");  // of modes 1..4, "1" or "0"
    QTest::addColumn<int>("wid");
    QTest::addColumn<int>("expectedWid");
    QTest::addColumn<QStringList>("expected");

    const QStringList toMode4{"ring 00 6f 8e", "1 ms", "sensitivity 05", "1 ms", "text 5/1 OTHER",
                              "text 6/1 -Mode 4-Brush size", "1 ms"};
    QTest::newRow("orderid 3 disabled: from 2 to 4") << "1234" << "1101" << 2 << 4 << toMode4;
    QTest::newRow("after orderid 4 comes 1")
        << "1234" << "1101" << 4 << 1
        << QStringList{"ring 00 02 55", "1 ms", "sensitivity 02", "1 ms", "text 5/1 OTHER", "text 6/1 -Mode 1-Scroll",
                       "1 ms"};
    QTest::newRow("a named mode") << "1234" << "1111" << 1 << 2
                                  << QStringList{"ring aa 00 7a", "1 ms", "sensitivity 03", "1 ms", "text 5/1 OTHER",
                                                 "text 6/1 -Zoomer-Zoom", "1 ms"};
    QTest::newRow("no other mode enabled: the mode stays and is sent again")
        << "1234" << "0100" << 2 << 2
        << QStringList{"ring aa 00 7a", "1 ms", "sensitivity 03", "1 ms", "text 5/1 OTHER", "text 6/1 -Zoomer-Zoom",
                       "1 ms"};
    QTest::newRow("modes out of order") << "4321" << "1111" << 1 << 4 << toMode4;
    QTest::newRow("no mode with the next orderid: it stays")
        << "1244" << "1111" << 2 << 2
        << QStringList{"ring aa 00 7a", "1 ms", "sensitivity 03", "1 ms", "text 5/1 OTHER", "text 6/1 -Zoomer-Zoom",
                       "1 ms"};
    QTest::newRow("a mode number outside 1..4 counts as 1") << "1234" << "1111" << 0 << 2
                                                            << QStringList{"ring aa 00 7a", "1 ms", "sensitivity 03",
                                                                           "1 ms", "text 5/1 OTHER",
                                                                           "text 6/1 -Zoomer-Zoom", "1 ms"};
}

void TestRemoteKeys::dialButton()
{
    QFETCH(QString, orderids);
    QFETCH(QString, enabled);
    QFETCH(int, wid);
    RemoteRig rig;
    REMOTEAPPCONFIG& c = rig.config();
    // Mode 1 scrolls (blue, speed 2), mode 2 "Zoomer" zooms (pink), mode 3 rotates, mode 4
    // is a keystroke whose name is a custom text (cyan, speed 5).
    const struct {
        int id, color, bright, speed;
        const char* name;
        const char* text;
    } modes[] = {{1, 2, 1, 2, "", ""},
                 {2, 1, 2, 3, "Zoomer", ""},
                 {3, 4, 1, 4, "", ""},
                 {4, 3, 2, 5, "", "4|*#Brush|[|]|219:26|221:27"}};
    for (int i = 0; i < RemoteRingCount; ++i) {
        REMOTERINGDATA& m = c.R[i];
        m.id = qint16(modes[i].id);
        m.color = qint16(modes[i].color);
        m.colorbright = qint16(modes[i].bright);
        m.speed = qint16(modes[i].speed);
        SetRecordText(m.name, QByteArray(modes[i].name));
        SetRecordText(m.text, QByteArray(modes[i].text));
        m.orderid = qint16(orderids[i].digitValue());
        m.enable = enabled[i] == QLatin1Char('1') ? 1 : 0;
    }
    c.wid = qint16(wid);
    rig.click(QStringLiteral("10"));
    QTEST(int(c.wid), "expectedWid");
    QTEST(rig.written(), "expected");
    QCOMPARE(rig.ran(), QStringList{});
}

void TestRemoteKeys::dialSteps_data()
{
    QTest::addColumn<int>("wid");
    QTest::addColumn<bool>("modeEnabled");
    QTest::addColumn<int>("function");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("step"); // byte 7: 01 dial 0 +1, 02 dial 0 -1, 10 dial 1 +1, 20 dial 1 -1
    QTest::addColumn<QStringList>("expected");

    const QStringList zoomIn{"key A2:1D down", "key 6B:4E down", "key A2:1D up", "key 6B:4E up"};
    const QStringList zoomOut{"key A2:1D down", "key 6D:4A down", "key A2:1D up", "key 6D:4A up"};
    const QStringList rotateF13{"key A4:38 down", "key 7C:64 down", "1 ms", "key A4:38 up", "key 7C:64 up"};
    const QStringList rotateF14{"key A4:38 down", "key 7D:65 down", "1 ms", "key A4:38 up", "key 7D:65 up"};
    QStringList zoomInHeld = zoomIn;
    zoomInHeld.insert(2, "5 ms");
    QStringList zoomOutHeld = zoomOut;
    zoomOutHeld.insert(2, "5 ms");

    QTest::newRow("dial 0 scroll +1: a notch down") << 1 << true << 1 << "" << 0x01 << QStringList{"wheel -120"};
    QTest::newRow("dial 0 scroll -1: a notch up") << 1 << true << 1 << "" << 0x02 << QStringList{"wheel +120"};
    QTest::newRow("dial 0 zoom +1") << 1 << true << 2 << "" << 0x01 << zoomInHeld;
    QTest::newRow("dial 0 zoom -1") << 1 << true << 2 << "" << 0xFF << zoomOutHeld;
    QTest::newRow("dial 0 rotate +1") << 1 << true << 3 << "" << 0x01 << rotateF13;
    QTest::newRow("dial 0 rotate -1") << 1 << true << 3 << "" << 0x02 << rotateF14;
    QTest::newRow("dial 0 function 0") << 1 << true << 0 << "" << 0x01 << QStringList{};
    QTest::newRow("dial 1 function 0 rotates") << 1 << true << 0 << "" << 0x10 << rotateF13;
    QTest::newRow("dial 1 function 0 rotates back") << 1 << true << 0 << "" << 0x08 << rotateF14;
    QTest::newRow("dial 1 zoom: no pause") << 1 << true << 2 << "" << 0x04 << zoomIn;
    QTest::newRow("dial 1 zoom back") << 1 << true << 2 << "" << 0x20 << zoomOut;
    QTest::newRow("dial 1 scroll") << 1 << true << 1 << "" << 0x10 << QStringList{};
    QTest::newRow("dial 1 rotate") << 1 << true << 3 << "" << 0x10 << QStringList{};

    const QString brush = QStringLiteral("4|Brush size|[|]|219:26|221:27");
    QTest::newRow("keystroke +1") << 1 << true << 4 << brush << 0x01
                                  << QStringList{"key DD:1B down", "12 ms", "key DD:1B up", "4 ms"};
    QTest::newRow("keystroke -1") << 1 << true << 4 << brush << 0x02
                                  << QStringList{"key DB:1A down", "12 ms", "key DB:1A up", "4 ms"};
    QTest::newRow("keystroke on dial 1") << 1 << true << 4 << brush << 0x10
                                         << QStringList{"key DD:1B down", "12 ms", "key DD:1B up", "4 ms"};
    QTest::newRow("keystroke combination: up in the same order")
        << 1 << true << 4 << "4|Redo|x|x|162:29+90:44|162:29+89:21" << 0x01
        << QStringList{"key A2:1D down", "4 ms", "key 59:15 down", "12 ms", "key A2:1D up", "4 ms", "key 59:15 up",
                       "4 ms"};
    QTest::newRow("keystroke sequence: whole on the step")
        << 1 << true << 4 << "4|AB|x|x|90:44|65:30,66:48" << 0x01
        << QStringList{"key 41:1E down", "4 ms", "key 41:1E up", "30 ms", "key 42:30 down", "4 ms",
                       "key 42:30 up", "38 ms"};
    QTest::newRow("keystroke without six fields") << 1 << true << 4 << "4|Brush|219:26|221:27" << 0x01
                                                  << QStringList{"8 ms"};
    QTest::newRow("keystroke whose first field is not 4") << 1 << true << 4 << "2|Brush size|[|]|219:26|221:27"
                                                          << 0x01 << QStringList{"8 ms"};
    QTest::newRow("Disable") << 1 << true << 5 << "" << 0x01 << QStringList{};
    QTest::newRow("a disabled mode") << 1 << false << 2 << "" << 0x01 << QStringList{};
    QTest::newRow("a mode number outside 1..4") << 5 << true << 2 << "" << 0x01 << QStringList{};
}

void TestRemoteKeys::dialSteps()
{
    QFETCH(int, wid);
    QFETCH(bool, modeEnabled);
    QFETCH(int, function);
    QFETCH(QString, text);
    QFETCH(int, step);
    RemoteRig rig;
    REMOTEAPPCONFIG& c = rig.config();
    c.wid = qint16(wid);
    c.R[0].enable = modeEnabled ? 1 : 0;
    c.R[0].id = qint16(function);
    SetRecordText(c.R[0].text, text);
    rig.dial(quint8(step));
    QTEST(rig.platform.timeline(), "expected");
    QCOMPARE(rig.written(), QStringList{});
}

// A reloaded record (bFirstload set) is taken afresh by the first dial step, even though the
// per-remote choice still names a configuration of the record it replaced.
void TestRemoteKeys::dialAfterReloadUsesTheNewRecord()
{
    RemoteRig rig;
    rig.dial(0x01);
    QCOMPARE(rig.ran(), QStringList{"wheel -120"});

    {
        std::lock_guard lock(g_TabletsMutex);
        auto reloaded = makeRemote(kKey, kAddress, QStringLiteral("AB"), 1);
        reloaded->CurrentConfig.R[0].id = 2; // now zoom
        rig.remote = reloaded.get();
        // The old record is freed at once: no CAction was told.
        AddRemote(*rig.tablet->m_pXmlData, std::move(reloaded));
    }
    rig.restart();
    rig.dial(0x10);
    const QStringList zoomIn{"key A2:1D down", "key 6B:4E down", "key A2:1D up", "key 6B:4E up"};
    QCOMPARE(rig.platform.timeline(), zoomIn);
    QCOMPARE(rig.tablet->m_pCurRemoteAppConfig.load(), &rig.config());

    // A reload through the engine's guard clears the devices' configuration in force too.
    EngineReloadGuard guard;
    guard.LockRecords();
    guard.ForgetRecords();
    QCOMPARE(rig.tablet->m_pCurRemoteAppConfig.load(), nullptr);
    QCOMPARE(rig.tablet->m_pAction->m_pCurRemoteAppConfig, nullptr);
    guard.UnlockRecords();
    rig.restart();
    rig.dial(0x10);
    QCOMPARE(rig.platform.timeline(), zoomIn);
    QCOMPARE(rig.tablet->m_pCurRemoteAppConfig.load(), &rig.config());
}

// --- finding the device, status replies ---------------------------------------------------

void TestRemoteKeys::reportsFindTheirSubDevice_data()
{
    QTest::addColumn<int>("connectionType");
    QTest::addColumn<QByteArray>("reportAddress");
    QTest::addColumn<bool>("withSubDevice");
    QTest::addColumn<QString>("dropLog");

    QTest::newRow("remote on its own connection") << 32 << QByteArray::fromHex("000000000000") << true << "";
    QTest::newRow("remote without its sub-device") << 32 << QByteArray() << false << "Can not Find USB Tablet Device";
    QTest::newRow("receiver, the remote's address") << 128 << kAddress << true << "";
    QTest::newRow("receiver, an unknown address") << 128 << QByteArray::fromHex("0a0b0c0d0e0f") << true
                                                  << "Can not Find Dongle Device";
}

void TestRemoteKeys::reportsFindTheirSubDevice()
{
    QFETCH(int, connectionType);
    QFETCH(QByteArray, reportAddress);
    QFETCH(bool, withSubDevice);
    QFETCH(QString, dropLog);
    RemoteRig rig(QStringLiteral("AB"), 1, connectionType);
    if (!withSubDevice) {
        std::lock_guard lock(g_TabletsMutex);
        rig.tablet->m_SubDevices.clear();
    }
    QSignalSpy prepared(rig.tablet, &CTablet::SentMultiData);
    if (!dropLog.isEmpty()) {
        QTest::ignoreMessage(QtDebugMsg, qPrintable(dropLog));
        QTest::ignoreMessage(QtDebugMsg, qPrintable(dropLog));
    }
    rig.send(keysAndDial(QStringLiteral("3"), 0x01, reportAddress));
    rig.send(keysAndDial(QString(), 0, reportAddress));

    if (!dropLog.isEmpty()) {
        QCOMPARE(prepared.size(), 0);
        QCOMPARE(rig.ran(), QStringList{});
        return;
    }
    // Once per handled report, with the prepared keys and dial step and the remote's key.
    QCOMPARE(prepared.size(), 2);
    QCOMPARE(prepared[0][0].value<CTablet*>(), rig.tablet);
    const MULTIDRDATA first = prepared[0][1].value<MULTIDRDATA>();
    QCOMPARE(int(first.Flags), EventFlag::KeyStates | EventFlag::DialStep);
    QCOMPARE(int(first.keyIndex), 2);
    QCOMPARE(int(first.keyDown), 1);
    QCOMPARE(int(first.dial), 0);
    QCOMPARE(int(first.dialDir), 1);
    QCOMPARE(prepared[0][4].toString(), QString::fromLatin1(kKey));
    QCOMPARE(prepared[1][1].value<MULTIDRDATA>().keyDown, quint8(0));
    QCOMPARE(rig.ran(), (QStringList{"B3 down", "wheel -120", "B3 up"}));
}

void TestRemoteKeys::statusReplies_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("value2");
    QTest::addColumn<bool>("known"); // the record's key is the remote's
    QTest::addColumn<bool>("posted");

    QTest::newRow("battery, charging") << int(StatusKind::Battery) << 85 << 1 << true << true;
    QTest::newRow("sleep time") << int(StatusKind::SleepTime) << 15 << 0 << true << true;
    QTest::newRow("display brightness") << int(StatusKind::DisplayBrightness) << 3 << 0 << true << true;
    QTest::newRow("the value as a 16-bit number") << int(StatusKind::Battery) << 0x12345 << 0 << true << true;
    QTest::newRow("another kind") << 2 << 5 << 0 << true << false;
    QTest::newRow("no record for the remote") << int(StatusKind::Battery) << 85 << 0 << false << false;
}

// Status replies come through the event ring: the action thread's CAction posts them.
void TestRemoteKeys::statusReplies()
{
    QFETCH(int, kind);
    QFETCH(int, value);
    QFETCH(int, value2);
    QFETCH(bool, known);
    QFETCH(bool, posted);
    RemoteRig rig;
    if (!known) {
        std::lock_guard lock(g_TabletsMutex);
        SetRecordText(rig.remote->key, "M999999999999");
    }
    EventRing ring;
    DataAction action(&ring);
    QSignalSpy replies(&action, &DataAction::PostRemoteOtherData);
    EVENTDATA record{};
    record.TabletIndex = 0;
    record.Flags = EventFlag::StatusReply;
    record.StatusKind = quint16(kind);
    record.StatusValue = value;
    record.StatusValue2 = qint16(value2);
    action.HandleRecord(record);
    QCOMPARE(replies.size(), posted ? 1 : 0);
    if (posted) {
        QCOMPARE(replies[0][0].value<REMOTEXMLDATA*>(), rig.remote);
        QCOMPARE(replies[0][1].toInt(), kind);
        QCOMPARE(replies[0][2].toInt(), int(qint16(value)));
        QCOMPARE(replies[0][3].toInt(), value2);
    }
}

// --- texts -----------------------------------------------------------------------------------

void TestRemoteKeys::functionLabel_data()
{
    QTest::addColumn<int>("actid");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("keystroke: field 2") << 2 << "2|Copy|x|17:46" << "Copy";
    QTest::newRow("run application: field 3") << 601 << "6|1|Paint|/tools/paint.exe" << "Paint";
    // No modifier names (the device page's labels show them): field 2.
    QTest::newRow("modifier: field 2") << 3 << "3|Ctrl+Alt|3+2" << "Ctrl+Alt";
    QTest::newRow("keystroke without a name: its keys") << 2 << "2||x|17:46" << "x";
    QTest::newRow("two fields") << 2 << "2|Copy" << "";
    QTest::newRow("built-in function") << 515 << "" << "Undo";
    QTest::newRow("built-in function without a text") << 999 << "" << "";
}

void TestRemoteKeys::functionLabel()
{
    QFETCH(int, actid);
    QFETCH(QString, text);
    KEYFUNDATA function{};
    function.Actid = qint16(actid);
    SetRecordText(function.text, text);
    CAction action;
    QTEST(action.GetFunctionLabel(&function), "expected");
    QCOMPARE(action.GetFunctionLabel(nullptr), QString());
}

void TestRemoteKeys::appBaseName_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QString>("expected");

    QTest::newRow("last dot only") << QByteArray("C:\\Apps\\Paint.net.exe") << "PAINT.NET";
    QTest::newRow("empty") << QByteArray() << "OTHER";
    QTest::newRow("no extension") << QByteArray("C:\\Tools\\krita") << "KRITA";
    QTest::newRow("a dot in a folder") << QByteArray("C:\\v1.2\\clip") << "CLIP";
    QTest::newRow("forward slashes") << QByteArray("/opt/Krita/krita.appimage") << "KRITA";
    QTest::newRow("file name only") << QByteArray("Photoshop.exe") << "PHOTOSHOP";
}

void TestRemoteKeys::appBaseName()
{
    QFETCH(QByteArray, path);
    QTEST(CAction::GetAppBaseName(path.constData()), "expected");
}

QTEST_GUILESS_MAIN(TestRemoteKeys)
#include "RemoteKeysTest.moc"
