// Keys and buttons held down: the release of a pen button, an express key or a remote key
// runs what its press ran, whatever reload of settings records comes between them, and a pen
// that leaves range leaves no pen-button function held. Events run as the action thread runs
// them (preparation, then execution, under g_TabletsMutex); what comes out is the injected
// input.

#include "engine/action/ActionCode.h"
#include "engine/action/CAction.h"
#include "engine/action/EngineReloadGuard.h"
#include "engine/action/ForegroundApp.h"
#include "engine/devices/CTablet.h"
#include "engine/devices/DeviceAttributes.h"
#include "engine/devices/TabletSlots.h"
#include "records/SettingsRecords.h"
#include "settings/DeviceConfigLoad.h"
#include "tests/engine/action/ActionTestSupport.h"

#include <QTest>

#include <cstring>
#include <memory>
#include <mutex>

using actiontest::ActionPlatform;

namespace {

constexpr char kPenKey[] = "M0123456789ab";
constexpr char kRemoteKey[] = "M0a0b0c0d0e0f";
const QString kKrita = QStringLiteral("C:/Apps/Krita.exe");

// The functions a key or button is set to before the press, and what every reload sets
// every key and button to.
constexpr char kCtrl[] = "3|Ctrl|3";
constexpr char kCopy[] = "2|Copy|Ctrl+C|162:29+67:46";
constexpr char kPaste[] = "2|Paste|Ctrl+V|162:29+86:47";

const QStringList kCtrlRecords{"key A2:1D down", "key A2:1D up"};
const QStringList kCopyRecords{"key A2:1D down", "key 43:2E down", "key 43:2E up", "key A2:1D up"};

enum class Source { PenButton, ExpressKey, RemoteKey };
enum class Reload { DeviceLoad, Arrival, Removal, Import };
// What ends a hold without the key's release report: the connection leaves its slot, the
// device behind it leaves it, the system goes to sleep; or something that concerns another
// device and releases nothing.
enum class Loss { Slot, Device, Sleep, OtherSlot, OtherDevice };

// The sources of a table's rows, with their names.
struct NamedSource {
    Source source;
    const char* name;
};
constexpr NamedSource kSources[] = {{Source::PenButton, "pen button"}, {Source::ExpressKey, "express key"},
                                    {Source::RemoteKey, "remote key"}};

void setFunction(KEYFUNDATA& function, const char* text)
{
    function.id = qint16(text[0] == '3' ? FunctionGroup::Modifier : FunctionGroup::Keystroke);
    function.Actid = 0;
    SetRecordText(function.text, QByteArray(text));
}

// Every pen button and express key of a pen-and-key set runs text.
void assign(TABLETAPPCONFIG& config, const char* text)
{
    for (PENXMLDATA* pen : {&config.LargePen, &config.ThinPen}) {
        for (PENBTNDATA& button : pen->PenBtn)
            setFunction(button.func, text);
    }
    for (EXPRESSKEYDATA& key : config.K)
        setFunction(key.func, text);
}

// Set A, the one in force, runs text on every key.
void assign(REMOTEAPPCONFIG& config, const char* text)
{
    InitRemoteAppConfig(config);
    config.curID = 0;
    config.Set[0].enable = 1;
    for (KEYFUNDATA& key : config.Set[0].Key)
        setFunction(key, text);
}

// The remote's records, as a load gives them: key numbers 1..10 are DefaultK records 0..9,
// its own configuration and Krita's run text.
void fillRemote(REMOTEXMLDATA& remote, const char* text)
{
    remote.bFirstload = 1;
    SetRecordText(remote.key, QByteArray(kRemoteKey));
    remote.type = 32;
    for (int i = 0; i < 10; ++i)
        remote.DefaultK[i].Motid = qint16(i + 1);
    assign(remote.CurrentConfig, text);
    auto krita = std::make_unique<REMOTEAPPCONFIG>();
    *krita = remote.CurrentConfig;
    SetRecordText(krita->path, kKrita);
    AddAppConfig(remote, std::move(krita));
}

// The tablet's pen-and-key sets (its own and Krita's) run text.
void assignTablet(TABLETXMLDATA& t, const char* text)
{
    assign(t.CurrentConfig, text);
    auto krita = std::make_unique<TABLETAPPCONFIG>();
    *krita = t.CurrentConfig;
    SetRecordText(krita->path, kKrita);
    AddAppConfig(t, std::move(krita));
}

SUBDEVICE subDevice(quint8 type, const char* mac)
{
    SUBDEVICE sub{};
    sub.Type = type;
    sub.bLinked = 1;
    std::strcpy(sub.Mac, mac);
    return sub;
}

EVENTDATA penEvent(quint8 status, quint32 pressure = 0)
{
    EVENTDATA e{};
    std::strcpy(e.Mac, kPenKey);
    e.Flags = EventFlag::PenData;
    e.X = 26162;
    e.Y = 14800;
    e.Pressure = pressure;
    e.Status = status;
    return e;
}

// A pen event as the decoder gives it while a button is down or just changed.
EVENTDATA buttonEvent(quint8 status, quint8 change, quint8 state, quint32 pressure = 0)
{
    EVENTDATA e = penEvent(status, pressure);
    e.Flags |= EventFlag::PenButtons;
    e.BtnChange = change;
    e.BtnState = state;
    return e;
}

// A key event: the keys held before and after, "+"-joined key numbers.
EVENTDATA keyEvent(const char* mac, const QString& before, const QString& after)
{
    EVENTDATA e{};
    std::strcpy(e.Mac, mac);
    e.Flags = EventFlag::KeyStates;
    for (const QString& key : before.split(QLatin1Char('+'), Qt::SkipEmptyParts))
        e.PrevKeys[key.toInt() - 1] = 1;
    for (const QString& key : after.split(QLatin1Char('+'), Qt::SkipEmptyParts))
        e.Keys[key.toInt() - 1] = 1;
    return e;
}

// The keys a list of records leaves down ("A2:1D").
QStringList keysLeftDown(const QStringList& records)
{
    QStringList down;
    for (const QString& record : records) {
        const QStringList parts = record.split(QLatin1Char(' ')); // "key A2:1D down"
        if (parts.size() < 3 || parts[0] != QLatin1String("key"))
            continue;
        if (parts[2] == QLatin1String("down"))
            down.append(parts[1]);
        else
            down.removeOne(parts[1]);
    }
    return down;
}

// A medium pen tablet with a remote on one connection (slot 0), its settings root as the
// device's CTablet holds it, and the action thread's CAction. Krita is in the foreground, so
// a press runs from Krita's per-application records, which every load frees.
struct Rig {
    ActionPlatform platform;
    CTablet* tablet = nullptr;
    DEVICEATTRIBUTES attributes{};
    SUBDEVICE pen = subDevice(16, kPenKey);
    SUBDEVICE remote = subDevice(32, kRemoteKey);
    CAction action;

    Rig()
    {
        EngineReloadGuard::Install();
        ForegroundApp::set(kKrita);
        attributes.TabletType = 16;
        attributes.MaxX = 52324;
        attributes.MaxY = 29600;
        attributes.LPI = 5080;
        attributes.Width = quint16(attributes.MaxX * 100 / attributes.LPI);
        attributes.Height = quint16(attributes.MaxY * 100 / attributes.LPI);
        attributes.MaxPressure = 8191;

        TABLETXMLDATA& t = *platform.addTablet(0, 16);
        tablet = platform.tabletAt(0);
        std::lock_guard lock(g_TabletsMutex);
        t.TW = qint16(attributes.Width);
        t.TH = qint16(attributes.Height);
        t.ScreenMappingId = 1;
        t.SW = 1920;
        t.SH = 1080;
        t.fKX = t.fKY = t.fXLC = t.fYLC = 1.0f;
        t.DeviceKeyNum = 8;
        InitTabletAppConfig(t.CurrentConfig);
        for (int i = 0; i < 8; ++i)
            t.CurrentConfig.K[i].Motid = qint16(i + 1);
        for (PENXMLDATA* p : {&t.CurrentConfig.LargePen, &t.CurrentConfig.ThinPen})
            p->Pen = p->Erase = PRESSBEZIER{0.0f, 0.5f, 0.5f, 1.0f};
        assignTablet(t, kCtrl);
        auto record = std::make_unique<REMOTEXMLDATA>();
        InitRemoteXmlData(*record);
        fillRemote(*record, kCtrl);
        AddRemote(*tablet->m_pXmlData, std::move(record));
    }
    ~Rig() { EngineReloadGuard::Uninstall(); }

    DEVICEXMLDATA& root() { return *tablet->m_pXmlData; }
    TABLETXMLDATA& tabletSettings() { return *root().TabletData; }

    // Sets every function of the tablet and the remote (in force and Krita's) to text, as a
    // writer of the records does: no CAction keeps a pointer into the records that go.
    void assignAll(const char* text)
    {
        std::lock_guard lock(g_TabletsMutex);
        CAction::ForgetSettingsRecords();
        ReleaseAppConfigs(tabletSettings());
        assignTablet(tabletSettings(), text);
        for (REMOTEXMLDATA* r : std::as_const(root().RemoteList)) {
            ReleaseAppConfigs(*r);
            fillRemote(*r, text);
        }
    }

    void run(EVENTDATA e, const SUBDEVICE& sub)
    {
        std::lock_guard lock(g_TabletsMutex);
        MULTIDRDATA out{};
        bool skip = false;
        action.m_TabletIndex = 0;
        action.PrepareActionData(&out, &e, &attributes, &root(), &sub, &skip);
        action.DoDataAction(&e, &root(), &sub, skip);
    }

    void press(Source source)
    {
        switch (source) {
        case Source::PenButton:
            run(penEvent(0xA0), pen);
            run(buttonEvent(0xA2, 0x02, 1), pen); // barrel button 1
            break;
        case Source::ExpressKey:
            run(keyEvent(kPenKey, QString(), QStringLiteral("3")), pen);
            break;
        case Source::RemoteKey:
            run(keyEvent(kRemoteKey, QString(), QStringLiteral("3")), remote);
            break;
        }
    }

    void release(Source source)
    {
        switch (source) {
        case Source::PenButton:
            run(buttonEvent(0xA0, 0x02, 0), pen);
            break;
        case Source::ExpressKey:
            run(keyEvent(kPenKey, QStringLiteral("3"), QString()), pen);
            break;
        case Source::RemoteKey:
            run(keyEvent(kRemoteKey, QStringLiteral("3"), QString()), remote);
            break;
        }
    }

    // A load of the device's settings (as CXmlConfig::LoadDeviceConfig commits it): the
    // tablet's fields in place, new per-application sets and a new remote record, the
    // replaced ones freed; every function is now Paste.
    void deviceLoad()
    {
        DeviceConfigLoad load(pen);
        TABLETXMLDATA* fresh = load.StartTablet(root());
        QVERIFY(fresh);
        assignTablet(*fresh, kPaste);
        REMOTEXMLDATA& freshRemote = load.StartRemote();
        fillRemote(freshRemote, kPaste);
        load.Commit(root());
    }

    void reload(Reload kind)
    {
        switch (kind) {
        case Reload::DeviceLoad:
            deviceLoad();
            break;
        case Reload::Arrival:
            // A pen tablet arrives: its CTablet (with a CAction of its own), its settings
            // load, the action thread's reset.
            platform.addTablet(1, 16);
            CAction::ForgetSettingsRecords();
            action.ResetState();
            assignAll(kPaste);
            break;
        case Reload::Removal: {
            // Another device goes: out of its slot, closed (its records freed), deleted.
            CTablet* other = platform.tabletAt(1);
            QVERIFY(other);
            {
                std::lock_guard lock(g_TabletsMutex);
                TabletSlots::store(1, nullptr);
            }
            other->CloseDevice();
            delete other;
            assignAll(kPaste);
            break;
        }
        case Reload::Import: {
            // Every device's records dropped and loaded from the imported file.
            {
                std::lock_guard lock(g_TabletsMutex);
                CAction::ForgetSettingsRecords();
                tablet->m_pCurRemoteAppConfig = nullptr;
                while (!root().RemoteList.isEmpty())
                    TakeRemote(root(), RecordText(root().RemoteList.first()->key)).reset();
            }
            deviceLoad();
            break;
        }
        }
    }
};

} // namespace

Q_DECLARE_METATYPE(Source)
Q_DECLARE_METATYPE(Reload)
Q_DECLARE_METATYPE(Loss)
Q_DECLARE_METATYPE(EVENTDATA)

class TestHeldKeys : public QObject {
    Q_OBJECT

private slots:
    void holdAcrossReloads_data();
    void holdAcrossReloads();
    void penLeavesRange_data();
    void penLeavesRange();
    void pressWithoutReleaseReleasesFirst();
    void releasedWithoutItsReport_data();
    void releasedWithoutItsReport();
    void releasedLastPressedFirst();
};

void TestHeldKeys::holdAcrossReloads_data()
{
    QTest::addColumn<Source>("source");
    QTest::addColumn<QString>("function");
    QTest::addColumn<Reload>("reload");
    QTest::addColumn<QStringList>("expected");

    const struct {
        const char* text;
        const char* name;
        const QStringList* records;
    } functions[] = {{kCtrl, "modifier", &kCtrlRecords}, {kCopy, "keystroke", &kCopyRecords}};
    const struct {
        Reload reload;
        const char* name;
    } reloads[] = {{Reload::DeviceLoad, "device load"}, {Reload::Arrival, "arrival"},
                   {Reload::Removal, "removal"}, {Reload::Import, "import"}};
    for (const auto& source : kSources) {
        for (const auto& function : functions) {
            for (const auto& reload : reloads) {
                QTest::addRow("%s, %s, %s", source.name, function.name, reload.name)
                    << source.source << QString::fromLatin1(function.text) << reload.reload << *function.records;
            }
        }
    }
}

void TestHeldKeys::holdAcrossReloads()
{
    QFETCH(Source, source);
    QFETCH(QString, function);
    QFETCH(Reload, reload);
    QFETCH(QStringList, expected);

    Rig rig;
    if (reload == Reload::Removal)
        rig.platform.addTablet(1, 16);
    rig.assignAll(function.toLatin1().constData());
    rig.press(source);
    rig.reload(reload);
    rig.release(source);

    const QStringList records = rig.platform.records();
    QCOMPARE(keysLeftDown(records), QStringList{});
    // The release ran the function of the press, not what the reload put on the key.
    QCOMPARE(records, expected);
    QVERIFY(rig.action.m_HeldFunctions.IsEmpty());
}

void TestHeldKeys::penLeavesRange_data()
{
    QTest::addColumn<QList<EVENTDATA>>("events");
    QTest::addColumn<QStringList>("expected");

    // The eraser end's tip runs the first pen-button record (Ctrl) when that is no eraser;
    // barrel button 1 runs Copy.
    const EVENTDATA eraserHover = penEvent(0xE0);
    const EVENTDATA eraserTouch = buttonEvent(0xE1, 0x01, 1, 3000);
    QTest::newRow("eraser tip down as the pen leaves")
        << QList<EVENTDATA>{eraserHover, eraserTouch, buttonEvent(0xC0, 0x01, 0)} << kCtrlRecords;
    QTest::newRow("eraser tip down, a leaving report without its buttons")
        << QList<EVENTDATA>{eraserHover, eraserTouch, penEvent(0xC0)} << kCtrlRecords;
    QTest::newRow("eraser tip lifted, then the pen leaves")
        << QList<EVENTDATA>{eraserHover, eraserTouch, buttonEvent(0xE0, 0x01, 0), buttonEvent(0xC0, 0, 0)}
        << kCtrlRecords;
    QTest::newRow("barrel button down as the pen leaves")
        << QList<EVENTDATA>{penEvent(0xA0), buttonEvent(0xA2, 0x02, 1), buttonEvent(0xC0, 0x02, 0)}
        << kCopyRecords;
    QTest::newRow("barrel button down, a leaving report without its buttons")
        << QList<EVENTDATA>{penEvent(0xA0), buttonEvent(0xA2, 0x02, 1), penEvent(0xC0)} << kCopyRecords;
    QTest::newRow("the pen end's tip runs no function")
        << QList<EVENTDATA>{penEvent(0xA0), buttonEvent(0xA1, 0x01, 1, 3000), buttonEvent(0xC0, 0x01, 0)}
        << QStringList{};
}

void TestHeldKeys::penLeavesRange()
{
    QFETCH(QList<EVENTDATA>, events);
    QFETCH(QStringList, expected);

    Rig rig;
    {
        std::lock_guard lock(g_TabletsMutex);
        TABLETAPPCONFIG* krita = FindAppConfig(rig.tabletSettings(), kKrita);
        QVERIFY(krita);
        setFunction(krita->LargePen.PenBtn[1].func, kCopy);
    }
    for (const EVENTDATA& event : std::as_const(events))
        rig.run(event, rig.pen);

    const QStringList records = rig.platform.records();
    QCOMPARE(keysLeftDown(records), QStringList{});
    QCOMPARE(records, expected);
}

void TestHeldKeys::pressWithoutReleaseReleasesFirst()
{
    // A release report lost: the next press of the key releases what the first one holds
    // before it runs its own function.
    Rig rig;
    rig.press(Source::ExpressKey);
    rig.assignAll(kCopy);
    rig.press(Source::ExpressKey);
    rig.release(Source::ExpressKey);
    QCOMPARE(rig.platform.records(), kCtrlRecords + kCopyRecords);
}

void TestHeldKeys::releasedWithoutItsReport_data()
{
    QTest::addColumn<Source>("source");
    QTest::addColumn<Loss>("loss");
    QTest::addColumn<bool>("released");

    const struct {
        Loss loss;
        const char* name;
        bool released;
    } losses[] = {{Loss::Slot, "the connection goes", true},
                  {Loss::Device, "the device behind the connection goes", true},
                  {Loss::Sleep, "the system goes to sleep", true},
                  {Loss::OtherSlot, "another slot's connection goes", false},
                  {Loss::OtherDevice, "another device behind the connection goes", false}};
    for (const auto& source : kSources) {
        for (const auto& loss : losses)
            QTest::addRow("%s, %s", source.name, loss.name) << source.source << loss.loss << loss.released;
    }
}

// A key or button held when its device goes (or the system sleeps) is released then, through
// the same input as its release report, which never comes; a release report that still comes
// afterwards runs nothing more. Keys of other devices stay held.
void TestHeldKeys::releasedWithoutItsReport()
{
    QFETCH(Source, source);
    QFETCH(Loss, loss);
    QFETCH(bool, released);

    Rig rig;
    rig.assignAll(kCopy);
    rig.press(source);
    const QByteArray device = source == Source::RemoteKey ? QByteArray(kRemoteKey) : QByteArray(kPenKey);
    switch (loss) {
    case Loss::Slot:
        CAction::ReleaseEveryHeldFunction(0);
        break;
    case Loss::Device:
        CAction::ReleaseEveryHeldFunction(0, device);
        break;
    case Loss::Sleep:
        CAction::ReleaseEveryHeldFunction();
        break;
    case Loss::OtherSlot:
        CAction::ReleaseEveryHeldFunction(1);
        break;
    case Loss::OtherDevice:
        CAction::ReleaseEveryHeldFunction(0, QByteArray("M0f0e0d0c0b0a"));
        break;
    }
    const QStringList expected = released ? kCopyRecords : kCopyRecords.mid(0, 2);
    QCOMPARE(rig.platform.records(), expected);
    QCOMPARE(rig.action.m_HeldFunctions.IsEmpty(), released);
    // The release report, should it still come, runs what is still held, once.
    rig.release(source);
    QCOMPARE(rig.platform.records(), kCopyRecords);
}

void TestHeldKeys::releasedLastPressedFirst()
{
    // Ctrl held on an express key, then Ctrl+C on a pen button: the device goes, and the
    // releases undo the presses from the last.
    Rig rig;
    rig.assignAll(kCtrl);
    rig.press(Source::ExpressKey);
    rig.assignAll(kCopy);
    rig.press(Source::PenButton);
    CAction::ReleaseEveryHeldFunction(0);
    QCOMPARE(rig.platform.records(), (QStringList{"key A2:1D down", "key A2:1D down", "key 43:2E down",
                                                  "key 43:2E up", "key A2:1D up", "key A2:1D up"}));
}

QTEST_GUILESS_MAIN(TestHeldKeys)
#include "HeldKeysTest.moc"
