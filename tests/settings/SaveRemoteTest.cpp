// Saving one configuration of a remote, its group profile, and adding and removing the App of
// one application: what each writes, what it leaves, and what it reports; the whole save's
// pairing of App elements with the configurations.

#include "LoadTestUtil.h"
#include "tests/support/TestLocations.h"

#include <QtTest>

using namespace LoadTest;
using namespace SettingsTest;

namespace {

const char kRemoteKey[] = "M222222222222";
const QString kShippedApps = QString::fromStdString(stylora::test::SourcePath("resources/apps/"));

QDomElement RemoteSection(const QDomDocument& document)
{
    return DeviceElement(document, QString::fromLatin1(kRemoteKey)).firstChildElement();
}

QDomElement RemotePart(const QDomDocument& document, const QString& tag)
{
    return RemoteSection(document).firstChildElement(tag);
}

// The first key of Set 0 under a configuration element (CurrentSet or App).
QDomElement FirstKey(const QDomElement& configuration)
{
    return configuration.firstChildElement(QStringLiteral("K"))
        .firstChildElement(QStringLiteral("Set"))
        .firstChildElement();
}

QDomElement AppAt(const QDomDocument& document, int index)
{
    return RemotePart(document, QStringLiteral("AppSet")).childNodes().at(index).toElement();
}

// The App of path under appSet.
QDomElement FindRemoteAppElement(const QDomElement& appSet, const QString& path)
{
    for (QDomElement app = appSet.firstChildElement(); !app.isNull(); app = app.nextSiblingElement()) {
        if (app.firstChildElement(QStringLiteral("path")).text() == path)
            return app;
    }
    return QDomElement();
}

// How many of the ring modes are in use: up to the last that is not all zero.
int EntriesNeeded(const REMOTERINGDATA (&rings)[4])
{
    int count = 0;
    for (int r = 0; r < 4; ++r) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&rings[r]);
        if (std::any_of(bytes, bytes + sizeof rings[r], [](unsigned char b) { return b != 0; }))
            count = r + 1;
    }
    return count;
}

// Marks a configuration so that what was written from it can be recognised.
void Mark(REMOTEAPPCONFIG& config, const char* text)
{
    KEYFUNDATA& key = config.Set[0].Key[0];
    key.id = 2;
    key.Actid = 2;
    SetRecordText(key.text, text);
    config.R[0].speed = 7;
    config.wid = 3;
}

// A loaded remote of a save fixture.
struct LoadedRemote {
    explicit LoadedRemote(const QString& fixture = QStringLiteral("devices.xml"))
        : folder(SaveFixture(fixture))
    {
    }

    UserFolder folder;
    std::unique_ptr<CXmlConfig> store;
    std::unique_ptr<DEVICEXMLDATA> root = NewRoot(false);
    REMOTEXMLDATA* remote = nullptr;

    bool Load()
    {
        if (!folder.isValid())
            return false;
        store = folder.MakeStore();
        if (store->LoadDeviceConfig(root.get(), Device(32, kRemoteKey)) != 1)
            return false;
        remote = root->RemoteList.first();
        return remote->defaultgroup == 0;
    }
};

const QString kKrita = QStringLiteral("E:\\Draw\\krita.exe");
const QString kNewApp = QStringLiteral("F:\\new.exe");

// Lays out the App elements of config.xml against the iteration order of the configurations'
// QHash, so that Apps paired by position get other applications' settings: the
// configurations' Apps in the reverse of that order, the others (spare) last; with fullFirst
// the App of kPaint (the one with every part) first and the spare Apps after it. stands maps a
// configuration without App to the spare App expected to take it, laid out in its place.
bool LayOutApps(const UserFolder& folder, const REMOTEXMLDATA& remote, bool fullFirst,
                const QHash<QString, QString>& stands = {})
{
    QDomDocument document = folder.ConfigDocument();
    QDomElement appSet = RemotePart(document, QStringLiteral("AppSet"));
    QHash<QString, QDomElement> byPath;
    while (!appSet.firstChildElement().isNull()) {
        const QDomElement app = appSet.removeChild(appSet.firstChildElement()).toElement();
        byPath.insert(app.firstChildElement(QStringLiteral("path")).text(), app);
    }
    QList<QDomElement> configured;
    const QStringList hashOrder = remote.appConfigs.keys();
    for (auto it = hashOrder.crbegin(); it != hashOrder.crend(); ++it) {
        if (fullFirst && *it == kPaint)
            continue;
        const QDomElement app = byPath.take(stands.value(*it, *it));
        if (!app.isNull())
            configured.append(app);
    }
    if (fullFirst)
        appSet.appendChild(byPath.take(kPaint));
    QList<QDomElement> spare = byPath.values();
    std::sort(spare.begin(), spare.end(), [](const QDomElement& a, const QDomElement& b) {
        return a.attribute(QStringLiteral("id")).toInt() < b.attribute(QStringLiteral("id")).toInt();
    });
    if (fullFirst)
        configured = spare + configured;
    else
        configured += spare;
    for (const QDomElement& app : std::as_const(configured))
        appSet.appendChild(app);
    return WriteBytes(folder.config, document.toByteArray(2));
}

} // namespace

class TestSaveRemote : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void appConfig_data();
    void appConfig();
    void modifiedSetsWriteTheGroup();
    void groupProfile();
    void groupProfileMissing();
    void addApp_data();
    void addApp();
    void removeApp_data();
    void removeApp();
    void remoteWithoutElement();
    void appsPairedByPath_data();
    void appsPairedByPath();
    void appOrderKept();
    void settingsIntoAppsLackingElements_data();
    void settingsIntoAppsLackingElements();
};

void TestSaveRemote::init()
{
    g_mapAppProfiles.clear();
    CGlobalData::g_Applist = { kPaint, kSketch };
}

void TestSaveRemote::cleanup()
{
    g_mapAppProfiles.clear();
    CGlobalData::g_Applist.clear();
}

void TestSaveRemote::appConfig_data()
{
    QTest::addColumn<QString>("which");
    QTest::newRow("own configuration") << "current";
    QTest::newRow("an application's") << "paint";
    QTest::newRow("an application without App") << "new";
}

// The remote's own configuration goes to CurrentSet, an application's to its App; the
// Remote attributes and defaultgroup are written with either.
void TestSaveRemote::appConfig()
{
    QFETCH(QString, which);
    LoadedRemote loaded;
    QVERIFY(loaded.Load());
    REMOTEXMLDATA& remote = *loaded.remote;
    auto added = std::make_unique<REMOTEAPPCONFIG>();
    InitRemoteAppConfig(*added);
    SetRecordText(added->path, "F:\\new.exe");
    REMOTEAPPCONFIG& config = which == QLatin1String("current") ? remote.CurrentConfig
        : which == QLatin1String("paint")                        ? *FindAppConfig(remote, kPaint)
                                                                 : *added;
    Mark(config, "2|M|77:50");
    config.id = 42;
    SetRecordText(remote.name, "Renamed");
    remote.rotation = 3;
    const QDomDocument before = loaded.folder.ConfigDocument();

    QVERIFY(loaded.store->SaveRemoteAppConfig(remote, config));
    const QDomDocument saved = loaded.folder.ConfigDocument();
    QCOMPARE(RemoteSection(saved).attribute(QStringLiteral("name")), QStringLiteral("Renamed"));
    QCOMPARE(RemoteSection(saved).attribute(QStringLiteral("rotation")), QStringLiteral("3"));
    const QString group = which == QLatin1String("current") ? "1" : "0";
    QCOMPARE(RemotePart(saved, QStringLiteral("DefaultSet")).attribute(QStringLiteral("defaultgroup")),
             group);
    QCOMPARE(remote.defaultgroup, quint16(group.toUShort()));

    const QDomElement currentSet = RemotePart(saved, QStringLiteral("CurrentSet"));
    const QDomElement app = AppAt(saved, 0);
    if (which == QLatin1String("current")) {
        QCOMPARE(FirstKey(currentSet).text(), QStringLiteral("2|M|77:50"));
        QCOMPARE(currentSet.firstChildElement(QStringLiteral("R")).attribute(QStringLiteral("wid")),
                 QStringLiteral("3"));
    } else {
        QVERIFY(SameTree(currentSet, RemotePart(before, QStringLiteral("CurrentSet"))));
    }
    if (which == QLatin1String("paint")) {
        QCOMPARE(FirstKey(app).text(), QStringLiteral("2|M|77:50"));
        QCOMPARE(app.firstChildElement(QStringLiteral("R")).firstChildElement().attribute(
                     QStringLiteral("speed")),
                 QStringLiteral("7"));
        // The App's id and path are not this save's.
        QCOMPARE(app.attribute(QStringLiteral("id")), QStringLiteral("1"));
        QCOMPARE(app.firstChildElement(QStringLiteral("path")).text(), kPaint);
    } else {
        QVERIFY(SameTree(RemotePart(saved, QStringLiteral("AppSet")),
                         RemotePart(before, QStringLiteral("AppSet"))));
    }
}

// A remote whose sets differ from its default keys while defaultgroup is 0: the whole save
// sets the group in the record only, the save of one configuration writes it to the file.
void TestSaveRemote::modifiedSetsWriteTheGroup()
{
    LoadedRemote loaded;
    QVERIFY(loaded.Load());
    REMOTEXMLDATA& remote = *loaded.remote;
    SetRecordText(remote.CurrentConfig.Set[3].name, "Named");
    const auto group = [&] {
        return RemotePart(loaded.folder.ConfigDocument(), QStringLiteral("DefaultSet"))
            .attribute(QStringLiteral("defaultgroup"));
    };

    QVERIFY(loaded.store->SaveRemoteConfig(remote));
    QCOMPARE(remote.defaultgroup, quint16(1));
    QCOMPARE(group(), QStringLiteral("0"));

    remote.defaultgroup = 0;
    QVERIFY(loaded.store->SaveRemoteAppConfig(remote, *FindAppConfig(remote, kSketch)));
    QCOMPARE(remote.defaultgroup, quint16(1));
    QCOMPARE(group(), QStringLiteral("1"));
}

// Group 2: the profile's key sets become the current ones, in the record and in CurrentSet;
// the current configuration keeps its empty path, the dial modes and Remote attributes in the
// file are not written.
void TestSaveRemote::groupProfile()
{
    LoadedRemote loaded;
    QVERIFY(QFile::copy(kShippedApps + QStringLiteral("otherrz.xml"),
                        loaded.folder.apps + QStringLiteral("otherrz.xml")));
    QVERIFY(loaded.Load());
    const APPPROFILE otherrz = CXmlConfig::FindAppProfile(QStringLiteral("otherrz"));
    QVERIFY(otherrz.remote);
    const REMOTEAPPCONFIG& profile = *otherrz.remote;
    QVERIFY(RecordText(profile.path) != QString());
    REMOTEXMLDATA& remote = *loaded.remote;
    remote.defaultgroup = 2;
    SetRecordText(remote.name, "Renamed");
    const QDomDocument before = loaded.folder.ConfigDocument();

    QVERIFY(loaded.store->SaveRemoteGroupProfile(remote));
    QVERIFY(IsCopyOf(remote.CurrentConfig, profile));
    QCOMPARE(RecordText(remote.CurrentConfig.path), QString());
    const QDomDocument saved = loaded.folder.ConfigDocument();
    QCOMPARE(RemotePart(saved, QStringLiteral("DefaultSet")).attribute(QStringLiteral("defaultgroup")),
             QStringLiteral("2"));
    QCOMPARE(RemoteSection(saved).attribute(QStringLiteral("name")), QStringLiteral("Pod"));
    const QDomElement currentSet = RemotePart(saved, QStringLiteral("CurrentSet"));
    QVERIFY(SameTree(currentSet.firstChildElement(QStringLiteral("R")),
                     RemotePart(before, QStringLiteral("CurrentSet"))
                         .firstChildElement(QStringLiteral("R"))));
    // Each Set of the file holds the profile's set of its id.
    int sets = 0;
    for (QDomElement set = currentSet.firstChildElement(QStringLiteral("K"))
                               .firstChildElement(QStringLiteral("Set"));
         !set.isNull(); set = set.nextSiblingElement(QStringLiteral("Set")), ++sets) {
        const REMOTESETDATA& expected = profile.Set[set.attribute(QStringLiteral("id")).toInt()];
        QCOMPARE(set.attribute(QStringLiteral("name")), RecordText(expected.name));
        int j = 0;
        for (QDomElement key = set.firstChildElement(); !key.isNull();
             key = key.nextSiblingElement(), ++j) {
            QCOMPARE(key.attribute(QStringLiteral("Actid")).toShort(), expected.Key[j].Actid);
            QCOMPARE(key.text(), RecordText(expected.Key[j].text));
        }
    }
    QCOMPARE(sets, 5);

    // Loaded again, the remote has the profile's key sets.
    const auto again = NewRoot(false);
    QCOMPARE(loaded.store->LoadDeviceConfig(again.get(), Device(32, kRemoteKey)), 1);
    for (int s = 0; s < 5; ++s) {
        for (int k = 0; k < 4; ++k) {
            QCOMPARE(RecordText(again->RemoteList.first()->CurrentConfig.Set[s].Key[k].text),
                     RecordText(profile.Set[s].Key[k].text));
        }
    }
}

// Without the profile nothing changes: neither the record nor the file.
void TestSaveRemote::groupProfileMissing()
{
    LoadedRemote loaded;
    QVERIFY(loaded.Load());
    REMOTEXMLDATA& remote = *loaded.remote;
    remote.defaultgroup = 2;
    auto before = std::make_unique<REMOTEAPPCONFIG>();
    *before = remote.CurrentConfig;
    const QByteArray bytes = loaded.folder.ConfigBytes();

    QVERIFY(!loaded.store->SaveRemoteGroupProfile(remote));
    QVERIFY(SameBytes(remote.CurrentConfig, *before));
    QCOMPARE(loaded.folder.ConfigBytes(), bytes);
}

void TestSaveRemote::addApp_data()
{
    QTest::addColumn<bool>("emptyAppSet");
    QTest::addColumn<bool>("withTemplate");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("id");   // the appended App's id
    QTest::newRow("copy of the first App") << false << true << true << "1";
    QTest::newRow("copy of the template's App") << true << true << true << "0";
    QTest::newRow("no App and no template App") << true << false << false << "";
}

// A new App at the end of AppSet, filled from the configuration; its id is the copied one's.
void TestSaveRemote::addApp()
{
    QFETCH(bool, emptyAppSet);
    QFETCH(bool, withTemplate);
    QFETCH(bool, result);
    QFETCH(QString, id);

    LoadedRemote loaded;
    QVERIFY(loaded.Load());
    if (emptyAppSet) {
        QDomDocument document = loaded.folder.ConfigDocument();
        QDomElement appSet = RemotePart(document, QStringLiteral("AppSet"));
        while (appSet.hasChildNodes())
            appSet.removeChild(appSet.firstChild());
        QVERIFY(WriteBytes(loaded.folder.config, document.toByteArray(2)));
    }
    if (!withTemplate)
        QVERIFY(WriteBytes(loaded.folder.templateFile, "<Templates><TabletTemplate/></Templates>"));
    auto config = std::make_unique<REMOTEAPPCONFIG>();
    InitRemoteAppConfig(*config);
    *config = *FindAppConfig(*loaded.remote, kSketch);
    SetRecordText(config->path, "F:\\new.exe");
    Mark(*config, "2|N|78:49");
    const QByteArray before = loaded.folder.ConfigBytes();
    const int apps = RemotePart(loaded.folder.ConfigDocument(), QStringLiteral("AppSet"))
                         .childNodes()
                         .count();

    QCOMPARE(loaded.store->AddRemoteAppConfig(*loaded.remote, *config), result);
    if (!result) {
        QCOMPARE(loaded.folder.ConfigBytes(), before);
        return;
    }
    const QDomDocument saved = loaded.folder.ConfigDocument();
    QCOMPARE(RemotePart(saved, QStringLiteral("AppSet")).childNodes().count(), apps + 1);
    const QDomElement app = AppAt(saved, apps);
    QCOMPARE(app.attribute(QStringLiteral("id")), id);
    QCOMPARE(app.firstChildElement(QStringLiteral("path")).text(), QStringLiteral("F:\\new.exe"));
    QCOMPARE(FirstKey(app).text(), QStringLiteral("2|N|78:49"));
    QCOMPARE(app.firstChildElement(QStringLiteral("R")).attribute(QStringLiteral("wid")),
             QStringLiteral("3"));
}

void TestSaveRemote::removeApp_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("paths");
    const QString krita = QStringLiteral("E:\\Draw\\krita.exe");
    QTest::newRow("an application's") << "sketch" << true << QStringList{ kPaint, krita };
    QTest::newRow("own configuration") << "current" << false
                                       << QStringList{ kPaint, kSketch, krita };
    QTest::newRow("an application without App")
        << "new" << false << QStringList{ kPaint, kSketch, krita };
}

// The App with the configuration's path goes; the Remote attributes are written in any case,
// but only a removal counts as success.
void TestSaveRemote::removeApp()
{
    QFETCH(QString, which);
    QFETCH(bool, result);
    QFETCH(QStringList, paths);

    LoadedRemote loaded;
    QVERIFY(loaded.Load());
    REMOTEXMLDATA& remote = *loaded.remote;
    auto other = std::make_unique<REMOTEAPPCONFIG>();
    InitRemoteAppConfig(*other);
    SetRecordText(other->path, "F:\\new.exe");
    const REMOTEAPPCONFIG& config = which == QLatin1String("current") ? remote.CurrentConfig
        : which == QLatin1String("sketch") ? *FindAppConfig(remote, kSketch)
                                           : *other;
    remote.id = 5;

    QCOMPARE(loaded.store->RemoveRemoteAppConfig(remote, config), result);
    const QDomDocument saved = loaded.folder.ConfigDocument();
    QCOMPARE(AppPaths(RemotePart(saved, QStringLiteral("AppSet"))), paths);
    QCOMPARE(RemoteSection(saved).attribute(QStringLiteral("id")), QStringLiteral("5"));
}

// No element carries the remote's key: every operation reports failure and the file keeps its
// content (the group profile is still copied into the record).
void TestSaveRemote::remoteWithoutElement()
{
    LoadedRemote loaded;
    QVERIFY(QFile::copy(kShippedApps + QStringLiteral("otherrz.xml"),
                        loaded.folder.apps + QStringLiteral("otherrz.xml")));
    QVERIFY(loaded.Load());
    REMOTEXMLDATA& remote = *loaded.remote;
    SetRecordText(remote.key, "M999999999999");
    REMOTEAPPCONFIG& app = *FindAppConfig(remote, kPaint);
    const QDomDocument before = loaded.folder.ConfigDocument();
    CXmlConfig& store = *loaded.store;

    QVERIFY(!store.SaveRemoteConfig(remote));
    QVERIFY(!store.SaveRemoteAppConfig(remote, remote.CurrentConfig));
    QVERIFY(!store.SaveRemoteAppConfig(remote, app));
    QVERIFY(!store.AddRemoteAppConfig(remote, app));
    QVERIFY(!store.RemoveRemoteAppConfig(remote, app));
    QVERIFY(!store.SaveRemoteGroupProfile(remote));
    QVERIFY(IsCopyOf(remote.CurrentConfig,
                     *CXmlConfig::FindAppProfile(QStringLiteral("otherrz")).remote));
    QVERIFY(SameTree(loaded.folder.ConfigDocument().documentElement(),
                     before.documentElement()));
}

void TestSaveRemote::appsPairedByPath_data()
{
    QTest::addColumn<bool>("fullFirst");
    QTest::addColumn<QString>("change");   // made to the loaded configurations before the save
    QTest::addColumn<bool>("randomSeed");
    for (const bool randomSeed : { false, true }) {
        const char* seed = randomSeed ? "random seed" : "seed 0";
        QTest::addRow("reversed, %s", seed) << false << "" << randomSeed;
        QTest::addRow("full App first, %s", seed) << true << "" << randomSeed;
        QTest::addRow("configuration added, %s", seed) << true << "added" << randomSeed;
        QTest::addRow("configuration removed, %s", seed) << true << "removed" << randomSeed;
        QTest::addRow("one added, one removed, %s", seed) << true << "both" << randomSeed;
    }
}

// App elements holding different parts (kPaint's every part, kSketch's keys only, kKrita's
// dial only), in an order other than the configurations' hash order: after a whole save and a
// reload every application has its own settings back, and a second save leaves the file as
// it is. An added configuration takes a spare App, or else a copy of the first.
void TestSaveRemote::appsPairedByPath()
{
    QFETCH(bool, fullFirst);
    QFETCH(QString, change);
    QFETCH(bool, randomSeed);
    if (randomSeed)
        QHashSeed::resetRandomGlobalSeed();
    else
        QHashSeed::setDeterministicGlobalSeed();
    const auto resetSeed = qScopeGuard([] { QHashSeed::resetRandomGlobalSeed(); });
    CGlobalData::g_Applist = { kPaint, kSketch, kKrita };
    LoadedRemote loaded(QStringLiteral("remote_apps.xml"));
    QVERIFY(loaded.Load());
    const UserFolder& folder = loaded.folder;
    CXmlConfig& store = *loaded.store;
    REMOTEXMLDATA& remote = *loaded.remote;
    QCOMPARE(remote.appConfigs.size(), 3);

    QHash<QString, QString> stands;
    if (change == QLatin1String("added") || change == QLatin1String("both")) {
        // The model App has every part; a spare App only its own: the configuration is made
        // from the application whose parts the App it takes holds.
        const bool spare = change == QLatin1String("both");
        auto added = std::make_unique<REMOTEAPPCONFIG>();
        *added = *FindAppConfig(remote, spare ? kSketch : kPaint);
        SetRecordText(added->path, kNewApp);
        SetRecordText(added->Set[0].Key[0].text, "2|N|78:49");
        added->id = 7;
        AddAppConfig(remote, std::move(added));
        if (spare)
            stands.insert(kNewApp, kSketch);
    }
    if (change == QLatin1String("removed") || change == QLatin1String("both"))
        TakeAppConfig(remote, kSketch);
    QVERIFY(LayOutApps(folder, remote, fullFirst, stands));

    QVERIFY(store.SaveRemoteConfig(remote));
    QStringList paths = AppPaths(RemotePart(folder.ConfigDocument(), QStringLiteral("AppSet")));
    QStringList expected = remote.appConfigs.keys();
    std::sort(paths.begin(), paths.end());
    std::sort(expected.begin(), expected.end());
    QCOMPARE(paths, expected);

    CGlobalData::g_Applist = expected;
    const auto reloadedStore = folder.MakeStore();
    const auto reloadedRoot = NewRoot(false);
    QCOMPARE(reloadedStore->LoadDeviceConfig(reloadedRoot.get(), Device(32, kRemoteKey)), 1);
    const REMOTEXMLDATA& reloaded = *reloadedRoot->RemoteList.first();
    QCOMPARE(reloaded.appConfigs.size(), remote.appConfigs.size());
    for (auto it = remote.appConfigs.cbegin(); it != remote.appConfigs.cend(); ++it) {
        const REMOTEAPPCONFIG* back = FindAppConfig(reloaded, it.key());
        QVERIFY2(back && SameConfig(*it.value(), *back), qPrintable(it.key()));
    }
    QVERIFY(SameRemoteRecords(remote, reloaded));

    const QByteArray saved = folder.ConfigBytes();
    QVERIFY(store.SaveRemoteConfig(remote));
    QCOMPARE(folder.ConfigBytes(), saved);
}

// Apps already in their applications' order keep it, and an application without App gets a
// copy of the first after them: the same document whatever the hash seed (which orders only
// the attributes).
void TestSaveRemote::appOrderKept()
{
    const auto resetSeed = qScopeGuard([] { QHashSeed::resetRandomGlobalSeed(); });
    QDomDocument first;
    for (const bool randomSeed : { false, true }) {
        if (randomSeed)
            QHashSeed::resetRandomGlobalSeed();
        else
            QHashSeed::setDeterministicGlobalSeed();
        CGlobalData::g_Applist = { kNewApp, kKrita, kSketch, kPaint };
        LoadedRemote loaded;
        QVERIFY(loaded.Load());
        QVERIFY(loaded.store->SaveRemoteConfig(*loaded.remote));
        const QDomDocument saved = loaded.folder.ConfigDocument();
        QCOMPARE(AppPaths(RemotePart(saved, QStringLiteral("AppSet"))),
                 (QStringList{ kPaint, kSketch, kKrita, kNewApp }));
        if (randomSeed)
            QVERIFY(SameTree(saved.documentElement(), first.documentElement()));
        first = saved;
    }
}

void TestSaveRemote::settingsIntoAppsLackingElements_data()
{
    QTest::addColumn<QString>("save");
    QTest::newRow("the load's save: a copy of the first App, two ring modes") << "load";
    QTest::newRow("an App of keys only given dial modes, its own save") << "one";
    QTest::newRow("an App of keys only given dial modes, the whole save") << "whole";
    QTest::newRow("an App added as a copy of the first") << "add";
}

// The Apps of remote_apps.xml hold some of the parts only: paint's two of four ring modes and
// two of five sets, sketch's keys only, krita's dial only. Settings saved into such an App, or
// into a copy of it, read back as they were saved; the parts an application leaves zero add
// nothing to its App.
void TestSaveRemote::settingsIntoAppsLackingElements()
{
    QFETCH(QString, save);
    // Every set and ring mode in use, each unlike the others.
    const auto full = [](REMOTEAPPCONFIG& config) {
        for (int s = 0; s < 5; ++s) {
            config.Set[s].enable = 1;
            SetRecordText(config.Set[s].name, QStringLiteral("Set %1").arg(s));
            for (int k = 0; k < 20; ++k) {
                config.Set[s].Key[k].id = 2;
                config.Set[s].Key[k].Actid = 2;
                SetRecordText(config.Set[s].Key[k].text, QStringLiteral("2|%1|%2:1").arg(s).arg(k));
            }
        }
        for (int r = 0; r < 4; ++r) {
            config.R[r] = REMOTERINGDATA{};
            config.R[r].id = qint16(r + 1);
            config.R[r].color = qint16(r + 2);
            config.R[r].orderid = qint16(4 - r);
            config.R[r].speed = qint16(r + 1);
            config.R[r].enable = 1;
            SetRecordText(config.R[r].name, QStringLiteral("Mode %1").arg(r));
        }
        SetRecordText(config.R[3].text, "2|]|221:27");
        config.wid = 4;
    };
    CGlobalData::g_Applist = { kPaint, kSketch, kKrita };
    if (save == QLatin1String("load"))
        CGlobalData::g_Applist.append(kNewApp);
    LoadedRemote loaded(QStringLiteral("remote_apps.xml"));
    QVERIFY(loaded.Load());
    REMOTEXMLDATA& remote = *loaded.remote;
    if (save == QLatin1String("load")) {
        // The load gave the new application the remote's own settings, every ring mode among
        // them, and saved them into a copy of paint's App.
        const REMOTEAPPCONFIG* added = FindAppConfig(remote, kNewApp);
        QVERIFY(added);
        QCOMPARE(EntriesNeeded(added->R), 4);
    } else if (save == QLatin1String("add")) {
        auto added = std::make_unique<REMOTEAPPCONFIG>();
        InitRemoteAppConfig(*added);
        full(*added);
        SetRecordText(added->path, kNewApp);
        added->curID = 3;
        QVERIFY(loaded.store->AddRemoteAppConfig(remote, *added));
        // The added App keeps the id of the App it was copied from until the next whole save.
        added->id = 1;
        AddAppConfig(remote, std::move(added));
        CGlobalData::g_Applist.append(kNewApp);
    } else {
        REMOTEAPPCONFIG& sketch = *FindAppConfig(remote, kSketch);
        full(sketch);
        QVERIFY(save == QLatin1String("one") ? loaded.store->SaveRemoteAppConfig(remote, sketch)
                                             : loaded.store->SaveRemoteConfig(remote));
    }

    const QDomDocument saved = loaded.folder.ConfigDocument();
    const QDomElement appSet = RemotePart(saved, QStringLiteral("AppSet"));
    const QDomElement krita = FindRemoteAppElement(appSet, kKrita);
    QVERIFY(!krita.isNull());
    QVERIFY(krita.firstChildElement(QStringLiteral("K")).isNull());
    if (save == QLatin1String("load") || save == QLatin1String("add")) {
        QVERIFY(FindRemoteAppElement(appSet, kSketch).firstChildElement(QStringLiteral("R")).isNull());
    }

    const auto reloadedStore = loaded.folder.MakeStore();
    const auto reloadedRoot = NewRoot(false);
    QCOMPARE(reloadedStore->LoadDeviceConfig(reloadedRoot.get(), Device(32, kRemoteKey)), 1);
    const REMOTEXMLDATA& reloaded = *reloadedRoot->RemoteList.first();
    for (auto it = remote.appConfigs.cbegin(); it != remote.appConfigs.cend(); ++it) {
        const REMOTEAPPCONFIG* back = FindAppConfig(reloaded, it.key());
        QVERIFY2(back && SameConfig(*it.value(), *back), qPrintable(it.key()));
    }
    QVERIFY(SameRemoteRecords(remote, reloaded));
}

QTEST_GUILESS_MAIN(TestSaveRemote)

#include "SaveRemoteTest.moc"
