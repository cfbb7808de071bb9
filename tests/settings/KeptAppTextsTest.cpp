// The text of the App elements a save of a device did not change, and of the parts outside
// the devices, taken from the write before, and what was written into each App, compared
// instead of written again: checked against a fresh store, which keeps none of them.

#include "LoadTestUtil.h"

#include <QRandomGenerator>
#include <QtTest>

#include <cstddef>
#include <functional>
#include <memory>

using namespace LoadTest;

class TestKeptAppTexts : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void keptAppTextsMatchAFreshStore_data();
    void keptAppTextsMatchAFreshStore();
};

void TestKeptAppTexts::cleanup()
{
    CGlobalData::g_Applist.clear();
    g_mapAppListNotes.clear();
}

void TestKeptAppTexts::keptAppTextsMatchAFreshStore_data()
{
    QTest::addColumn<quint32>("seed");
    // As the program starts: the application list read first, so that the devices are built
    // from their text when loaded, and the first save of each takes the App elements it did
    // not change from the file, with what the load read from them.
    QTest::addColumn<bool>("appListFirst");
    QTest::newRow("seed 1") << 1u << false;
    QTest::newRow("seed 2, application list first") << 2u << true;
}

// A save of a device writes afresh only what changed in it and takes the text of each App
// element whose settings did not change, and of each entry of its other parts (preferences,
// current and default sets) that it did not write or wrote without a change, from the write
// before. A sequence of 30 random edits of
// the records (pens, keys, colours, remote keys, applications added and removed, the current
// settings taken from an application), each saved: the file is, byte for byte, what a fresh
// store (which has kept no text of any App) writes for the same records and the same save.
void TestKeptAppTexts::keptAppTextsMatchAFreshStore()
{
    QFETCH(quint32, seed);
    QFETCH(bool, appListFirst);
    const QStringList applications = Applications(4, QStringLiteral("studio"));
    UserFolder folder(kShippedConfig);
    UserFolder reference(kShippedConfig);
    QVERIFY(folder.isValid() && reference.isValid());
    QVERIFY(PrepareDevices(folder, applications));
    QVERIFY(PrepareDevices(reference, applications));
    QCOMPARE(folder.ConfigBytes(), reference.ConfigBytes());

    const auto store = folder.MakeStore();
    if (appListFirst) {
        QCOMPARE(store->LoadAppList(), 1);
        QCOMPARE(store->LoadAppListNotes(), 1);
    }
    LoadedDevices devices;
    QVERIFY(devices.Load(*store));
    TABLETXMLDATA* const pens[] = { devices.tablet->TabletData, devices.display->TabletData };
    const quint8 types[] = { 16, quint8(DeviceType::Display24) };
    REMOTEXMLDATA& remote = *devices.remote->RemoteList.first();

    QRandomGenerator random(seed);
    auto pick = [&](int count) { return int(random.bounded(quint32(count))); };
    auto anyTabletApp = [&](TABLETXMLDATA& tablet) -> TABLETAPPCONFIG* {
        const QList<TABLETAPPCONFIG*> apps = tablet.appConfigs.values();
        return apps.isEmpty() ? nullptr : apps[pick(int(apps.size()))];
    };
    auto anyRemoteApp = [&]() -> REMOTEAPPCONFIG* {
        const QList<REMOTEAPPCONFIG*> apps = remote.appConfigs.values();
        return apps.isEmpty() ? nullptr : apps[pick(int(apps.size()))];
    };
    // One of the fields a save writes into an App changed (of the kind given, or of any
    // kind): an App whose other settings stay as they were saved.
    auto toggle = []<std::size_t N>(char (&text)[N], const char* other) {
        SetRecordText(text, text[0] == '\0' ? other : "");
    };
    constexpr int kPenFields = 9;
    auto editPens = [&](TABLETAPPCONFIG& config, int kind = -1) {
        PENXMLDATA& pen = pick(2) ? config.LargePen : config.ThinPen;
        KEYFUNDATA& key = pick(2) ? config.K[pick(20)].func : pen.PenBtn[pick(4)].func;
        switch (kind < 0 ? pick(kPenFields) : kind) {
        case 0: pen.Pen.px = pen.Pen.px >= 0.75f ? 0.125f : pen.Pen.px + 0.125f; break;
        case 1: pen.Erase.p2 = pen.Erase.p2 >= 1.0f ? 0.25f : pen.Erase.p2 + 0.25f; break;
        case 2: pen.Tilt = pen.Tilt >= 2.0f ? 1.0f : pen.Tilt + 0.25f; break;
        case 3: key.Actid = int16_t(500 + (key.Actid + 1) % 30); break;
        case 4: key.id = int16_t((key.id + 1) % 9); break;
        case 5: toggle(key.text, "ctrl+z"); break;
        case 6: config.color = int16_t((config.color + 1) % 8); break;
        case 7: config.colorbright = int16_t((config.colorbright + 1) % 4); break;
        default: config.TablePC = config.TablePC ? 0 : 1; break;
        }
    };
    constexpr int kRemoteFields = 11;
    auto editRemote = [&](REMOTEAPPCONFIG& config, int kind = -1) {
        REMOTESETDATA& set = config.Set[pick(5)];
        KEYFUNDATA& key = set.Key[pick(8)];
        REMOTERINGDATA& ring = config.R[pick(4)];
        switch (kind < 0 ? pick(kRemoteFields) : kind) {
        case 0: key.Actid = int16_t(500 + (key.Actid + 1) % 30); break;
        case 1: key.id = int16_t((key.id + 1) % 9); break;
        case 2: toggle(key.text, "alt+tab"); break;
        case 3: set.enable = set.enable ? 0 : 1; break;
        case 4: toggle(set.name, "set"); break;
        case 5: ring.speed = int16_t(ring.speed % 5 + 1); break;
        case 6: ring.colorbright = int16_t((ring.colorbright + 1) % 4); break;
        case 7: toggle(ring.name, "ring"); break;
        case 8: config.wid = int16_t(config.wid % 4 + 1); break;
        case 9: ring.orderid = int16_t(ring.orderid % 4 + 1); break;
        default: ring.enable = ring.enable ? 0 : 1; break;
        }
    };
    // The device's own settings beside its applications: written by a save of preferences
    // only, left by the others.
    auto editPreference = [&](TABLETXMLDATA& tablet) {
        if (pick(2))
            tablet.DisablePressure = tablet.DisablePressure ? 0 : 1;
        else
            tablet.PenOffSetX = int16_t((tablet.PenOffSetX + 7) % 50);
    };
    int added = 0;

    // First each kind of field on its own, saved by a save that writes it, after a save of
    // everything.
    auto compare = [&](const QString& what) {
        return folder.ConfigBytes() == reference.ConfigBytes() ? QString() : what;
    };
    if (appListFirst) {
        // The first saves change an App each: the others are as the load read them.
        editPens(*anyTabletApp(*devices.tablet->TabletData));
        editRemote(*anyRemoteApp());
    }
    QVERIFY(store->SaveTabletKeyConfig(*devices.tablet, 16));
    QVERIFY(reference.MakeStore()->SaveTabletKeyConfig(*devices.tablet, 16));
    QVERIFY(store->SaveRemoteConfig(remote));
    QVERIFY(reference.MakeStore()->SaveRemoteConfig(remote));
    QCOMPARE(compare(QStringLiteral("first saves")), QString());
    for (int kind = 0; kind < kPenFields; ++kind) {
        DEVICEXMLDATA& root = *devices.tablet;
        editPens(*anyTabletApp(*root.TabletData), kind);
        const bool keys = kind >= 6 || pick(2);
        auto save = [&](CXmlConfig& s) {
            return keys ? s.SaveTabletKeyConfig(root, 16) : s.SaveLargePenConfig(root, 16);
        };
        QVERIFY(save(*store));
        QVERIFY(save(*reference.MakeStore()));
        QCOMPARE(compare(QStringLiteral("pen field %1").arg(kind)), QString());
    }
    for (int kind = 0; kind < kRemoteFields; ++kind) {
        editRemote(*anyRemoteApp(), kind);
        QVERIFY(store->SaveRemoteConfig(remote));
        QVERIFY(reference.MakeStore()->SaveRemoteConfig(remote));
        QCOMPARE(compare(QStringLiteral("remote field %1").arg(kind)), QString());
    }

    // Then random edits in every device, each step saved by one save.
    for (int step = 0; step < 30; ++step) {
        // Changes in every device (about a third of its applications), some saved now, some
        // by a later save.
        for (TABLETXMLDATA* tablet : pens) {
            for (TABLETAPPCONFIG* app : std::as_const(tablet->appConfigs)) {
                if (pick(3) == 0)
                    editPens(*app);
            }
            if (pick(3) == 0)
                editPens(tablet->CurrentConfig);
            if (pick(3) == 0)
                editPreference(*tablet);
        }
        for (REMOTEAPPCONFIG* app : std::as_const(remote.appConfigs)) {
            if (pick(3) == 0)
                editRemote(*app);
        }
        if (pick(3) == 0)
            editRemote(remote.CurrentConfig);
        if (pick(4) == 0)
            remote.defaultgroup = uint16_t((remote.defaultgroup + 1) % 5);

        const int which = pick(2);
        DEVICEXMLDATA& root = which == 0 ? *devices.tablet : *devices.display;
        TABLETXMLDATA& tablet = *pens[which];
        const quint8 type = types[which];
        QString what;
        QString removedPath;   // a remote application's record, taken out once saved
        std::function<bool(CXmlConfig&)> save = [&root, type, part = pick(4)](CXmlConfig& s) {
            switch (part) {
            case 0: return s.SaveLargePenConfig(root, type);
            case 1: return s.SaveThinPenConfig(root, type);
            case 2: return s.SaveTabletKeyConfig(root, type);
            default: return s.SavePreferenceConfig(root, type);
            }
        };
        switch (pick(9)) {
        case 0:
            what = QStringLiteral("a pen device");
            break;
        case 1: {   // the notes of an application, or the application list, outside the devices
            if (pick(2)) {
                const QString path = CGlobalData::g_Applist.value(pick(int(CGlobalData::g_Applist.size())));
                g_mapAppListNotes[path].notes += QStringLiteral(" more");
                what = QStringLiteral("application notes");
                save = [](CXmlConfig& s) { return s.SaveAppListNotes() == 1; };
            } else {
                CGlobalData::g_Applist << QStringLiteral("C:\\Apps\\listed%1.exe").arg(added++);
                what = QStringLiteral("application list");
                save = [](CXmlConfig& s) { return s.SaveAppList() == 1; };
            }
            break;
        }
        case 2: {   // the current settings taken from an application
            if (TABLETAPPCONFIG* app = anyTabletApp(tablet)) {
                TABLETAPPCONFIG* const next = tablet.CurrentConfig.next;
                tablet.CurrentConfig = *app;
                tablet.CurrentConfig.path[0] = '\0';
                tablet.CurrentConfig.next = next;
            }
            what = QStringLiteral("current application");
            break;
        }
        case 3: {   // an application added, or one removed
            if (pick(2) || tablet.appConfigs.size() < 2) {
                auto config = std::make_unique<TABLETAPPCONFIG>();
                InitTabletAppConfig(*config);
                SetRecordText(config->path, QStringLiteral("C:\\Apps\\added%1.exe").arg(added++).toUtf8().constData());
                editPens(*config);
                AddAppConfig(tablet, std::move(config));
                what = QStringLiteral("application added");
            } else {
                TakeAppConfig(tablet, RecordText(anyTabletApp(tablet)->path));
                what = QStringLiteral("application removed");
            }
            break;
        }
        case 4:
        case 5:
            what = QStringLiteral("remote");
            save = [&remote](CXmlConfig& s) { return s.SaveRemoteConfig(remote); };
            break;
        case 6: {   // one of the remote's configurations
            REMOTEAPPCONFIG* config = pick(3) ? anyRemoteApp() : &remote.CurrentConfig;
            what = QStringLiteral("remote configuration");
            save = [&remote, config](CXmlConfig& s) { return s.SaveRemoteAppConfig(remote, *config); };
            break;
        }
        default: {   // an application added to the remote, or one removed
            if (pick(2) || remote.appConfigs.size() < 2) {
                auto config = std::make_unique<REMOTEAPPCONFIG>();
                InitRemoteAppConfig(*config);
                SetRecordText(config->path, QStringLiteral("C:\\Apps\\remote%1.exe").arg(added++).toUtf8().constData());
                editRemote(*config);
                REMOTEAPPCONFIG* const entered = config.get();
                AddAppConfig(remote, std::move(config));
                what = QStringLiteral("remote application added");
                save = [&remote, entered](CXmlConfig& s) { return s.AddRemoteAppConfig(remote, *entered); };
            } else {
                REMOTEAPPCONFIG* const config = anyRemoteApp();
                removedPath = RecordText(config->path);
                what = QStringLiteral("remote application removed");
                save = [&remote, config](CXmlConfig& s) { return s.RemoveRemoteAppConfig(remote, *config); };
            }
            break;
        }
        }
        what = QStringLiteral("step %1: %2").arg(step).arg(what);
        const bool saved = save(*store);
        QCOMPARE(save(*reference.MakeStore()), saved);
        const QByteArray written = folder.ConfigBytes();
        QVERIFY2(written == reference.ConfigBytes(), qPrintable(what));
        if (!removedPath.isEmpty())
            TakeAppConfig(remote, removedPath);
    }
    // One parse: every save found the file as the store left it.
    QCOMPARE(store->ConfigParses(), quint64(1));
}

QTEST_GUILESS_MAIN(TestKeptAppTexts)
#include "KeptAppTextsTest.moc"
