// Settings files out of the ordinary.
// - Unusual but valid config.xml files keep every setting through load, change, save and load
//   again, three times over: each case is a small fixture under
//   tests/fixtures/settings/roundtrip. After every save the file must equal the fixture with
//   exactly the changes made, and the next load must bring the changed value back.
// - Files nested deeper than the store's own files ever are (writing them back would recurse
//   once per level) are refused as they are read, and stay byte for byte.

#include "LoadTestUtil.h"

#include <QRegularExpression>
#include <QtTest>

using namespace LoadTest;
using namespace SettingsTest;

namespace {

constexpr int kCycles = 3;

const QString kTabletKey = QStringLiteral("M111111111111");
const QString kRemoteKey = QStringLiteral("M222222222222");

QString RoundTripFixture(const QString& name)
{
    return Fixture(QStringLiteral("roundtrip/") + name);
}

QDomElement RootChild(const QDomDocument& document, const QString& tag)
{
    return document.documentElement().firstChildElement(tag);
}

// The index-th element of the device's AppSet.
QDomElement DeviceApp(const QDomDocument& document, const QString& key, int index)
{
    QDomElement app = DeviceElement(document, key)
                          .firstChildElement()
                          .firstChildElement(QStringLiteral("AppSet"))
                          .firstChildElement();
    for (int i = 0; i < index; ++i)
        app = app.nextSiblingElement();
    return app;
}

// Sets the text of the index-th path entry of the first AppList.
void SetAppListEntry(QDomDocument& document, int index, const QString& text)
{
    QDomElement path = RootChild(document, QStringLiteral("AppList"))
                           .firstChildElement(QStringLiteral("path"));
    for (int i = 0; i < index; ++i)
        path = path.nextSiblingElement(QStringLiteral("path"));
    path.firstChild().setNodeValue(text);
}

// The saved file equals the expected document, element for element.
bool FileIs(const UserFolder& folder, const QDomDocument& expected)
{
    return SameTree(folder.ConfigDocument().documentElement(), expected.documentElement());
}

QRegularExpression LogLine(const QString& pattern)
{
    return QRegularExpression(pattern);
}

// A settings file whose document element holds a chain of depth - 1 nested elements at
// where ("config": inside a pen tablet's section; "template": inside TabletTemplate's Tablet
// section; "profile": inside the Tablet part), and otherwise what the store needs.
QByteArray NestedFile(const QString& where, int depth)
{
    // Levels above the chain: Settings, Config, device, Tablet (config.xml); Templates,
    // TabletTemplate, Tablet (Template.xml); AppProfile, Tablet (a profile).
    const int above = where == QLatin1String("config")     ? 4
        : where == QLatin1String("template")                ? 3
                                                             : 2;
    QByteArray chain;
    for (int i = above; i < depth; ++i)
        chain += "<x>";
    for (int i = above; i < depth; ++i)
        chain += "</x>";
    if (where == QLatin1String("config")) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Settings><Config version=\"1\">"
               "<M111111111111><Tablet>" + chain + "</Tablet></M111111111111>"
               "<M222222222222><Remote><DefaultSet/><CurrentSet/><AppSet/></Remote>"
               "</M222222222222></Config><RadialConfig><Radial/></RadialConfig>"
               "<AppList><path>C:\\Apps\\paint.exe</path></AppList></Settings>\n";
    }
    if (where == QLatin1String("template")) {
        return "<Templates><TabletTemplate><Tablet>" + chain
            + "</Tablet></TabletTemplate></Templates>";
    }
    return "<AppProfile><Tablet>" + chain + "</Tablet><Remote><CurrentSet/></Remote></AppProfile>";
}

} // namespace

class TestUnusualSettingsFiles : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void duplicateAppElements();
    void appListEntries_data();
    void appListEntries();
    void overLongAppPath_data();
    void overLongAppPath();
    void deepFileIsRefused_data();
    void deepFileIsRefused();
};

void TestUnusualSettingsFiles::init()
{
    CGlobalData::g_Applist.clear();
}

void TestUnusualSettingsFiles::cleanup()
{
    CGlobalData::g_Applist.clear();
}

// Two App elements of one application: the loader reads the last, so the saver must write
// the last; the first stays as it is.
void TestUnusualSettingsFiles::duplicateAppElements()
{
    const QString fixture = RoundTripFixture(QStringLiteral("duplicate_app.xml"));
    UserFolder folder(fixture);
    QVERIFY(folder.isValid());
    QDomDocument expected = ParseFile(fixture);
    const auto store = folder.MakeStore();
    const QRegularExpression twice = LogLine(QStringLiteral("two App elements of .*paint"));

    qint16 color = 2;   // the last element's
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        QCOMPARE(store->LoadAppList(), 1);
        QCOMPARE(CGlobalData::g_Applist, QStringList{ kPaint });
        const auto root = NewRoot();
        QTest::ignoreMessage(QtDebugMsg, twice);
        QCOMPARE(store->LoadDeviceConfig(root.get(), Device(16, "M111111111111")), 1);
        TABLETAPPCONFIG* paint = FindAppConfig(*root->TabletData, kPaint);
        QVERIFY(paint);
        QCOMPARE(paint->color, color);
        QCOMPARE(root->TabletData->appConfigs.size(), 1);

        color = static_cast<qint16>(3 + cycle);
        paint->color = color;
        DeviceApp(expected, kTabletKey, 1)
            .firstChildElement(QStringLiteral("color"))
            .setAttribute(QStringLiteral("id"), color);
        QTest::ignoreMessage(QtDebugMsg, twice);
        QVERIFY(store->SaveTabletKeyConfig(*root, 16));
        QVERIFY(FileIs(folder, expected));
    }
}

void TestUnusualSettingsFiles::appListEntries_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QStringList>("apps");
    QTest::addColumn<QString>("log");   // a line each load and save logs; empty: none

    QTest::newRow("an element in AppList that is no entry")
        << "applist_extra_element.xml"
        << QStringList{ QStringLiteral("C:\\Apps\\krita.exe"), QStringLiteral("C:\\Apps\\gimp.exe"),
                        QStringLiteral("C:\\Apps\\paint.exe") }
        << "";
    QTest::newRow("two AppList elements")
        << "two_applists.xml"
        << QStringList{ QStringLiteral("C:\\Apps\\krita.exe"),
                        QStringLiteral("C:\\Apps\\gimp.exe") }
        << "holds 2 AppList elements: the first one is used";
    QTest::newRow("ISO-8859-1 file with a Cyrillic path")
        << "latin1_cyrillic.xml"
        << QStringList{ QStringLiteral("C:\\\u041f\u0440\u043e\u0433\u0440\u0430\u043c"
                                       "\u043c\u044b\\\u041a\u0440\u0438\u0442\u0430\\"
                                       "krita.exe"),
                        QStringLiteral("C:\\Zeichnen\\B\u00e4r.exe") }
        << "";
}

// Load the list, change its second entry, save, load: the list keeps its entries, and the
// file changes in that entry's text only.
void TestUnusualSettingsFiles::appListEntries()
{
    QFETCH(QString, fixture);
    QFETCH(QStringList, apps);
    QFETCH(QString, log);

    UserFolder folder(RoundTripFixture(fixture));
    QVERIFY(folder.isValid());
    QDomDocument expected = ParseFile(RoundTripFixture(fixture));
    const auto store = folder.MakeStore();
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        if (!log.isEmpty())
            QTest::ignoreMessage(QtDebugMsg, LogLine(log));
        QCOMPARE(store->LoadAppList(), 1);
        QCOMPARE(CGlobalData::g_Applist, apps);

        apps[1] = QStringLiteral("C:\\Zeichnen\\\u00c4nderung %1.exe").arg(cycle);
        CGlobalData::g_Applist[1] = apps[1];
        SetAppListEntry(expected, 1, apps[1]);
        if (!log.isEmpty())
            QTest::ignoreMessage(QtDebugMsg, LogLine(log));
        QCOMPARE(store->SaveAppList(), 1);
        QVERIFY(FileIs(folder, expected));
    }
    if (!log.isEmpty())
        QTest::ignoreMessage(QtDebugMsg, LogLine(log));
    QCOMPARE(store->LoadAppList(), 1);
    QCOMPARE(CGlobalData::g_Applist, apps);
}

void TestUnusualSettingsFiles::overLongAppPath_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("pen tablet") << 16;
    QTest::newRow("remote") << 32;
}

// An application whose path does not fit the records is passed over with a log line; its
// App elements (device and radial menu) and its AppList entry stay as they are, and the other
// application's settings go on working.
void TestUnusualSettingsFiles::overLongAppPath()
{
    QFETCH(int, type);
    const bool remote = type == 32;
    const QString key = remote ? kRemoteKey : kTabletKey;

    const QString fixture = RoundTripFixture(QStringLiteral("long_path.xml"));
    UserFolder folder(fixture);
    QVERIFY(folder.isValid());
    QDomDocument expected = ParseFile(fixture);
    const QString longPath = DeviceApp(expected, key, 0).firstChildElement().text();
    QVERIFY(longPath.toUtf8().size() > AppPathSize);
    const auto store = folder.MakeStore();

    qint16 value = 1;   // the paint App's colour (pen tablet) or id (remote)
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        QCOMPARE(store->LoadAppList(), 1);
        QCOMPARE(CGlobalData::g_Applist, (QStringList{ longPath, kPaint }));
        const auto root = NewRoot(!remote);
        QTest::ignoreMessage(QtDebugMsg,
                             LogLine(QStringLiteral("application path of \\d+ bytes does not "
                                                    "fit its record .*passed over")));
        QCOMPARE(store->LoadDeviceConfig(root.get(),
                                         Device(type, key.toLatin1().constData())),
                 1);
        QVERIFY(FileIs(folder, expected));   // loading added nothing
        QVERIFY(root->radialConfigs.isEmpty());

        const qint16 changed = static_cast<qint16>(4 + cycle);
        if (remote) {
            QCOMPARE(root->RemoteList.size(), 1);
            REMOTEXMLDATA& record = *root->RemoteList.first();
            QCOMPARE(record.appConfigs.keys(), QStringList{ kPaint });
            QCOMPARE(record.appConfigs.value(kPaint)->id, value);
            record.appConfigs.value(kPaint)->id = changed;
            DeviceApp(expected, key, 1).setAttribute(QStringLiteral("id"), changed);
            QVERIFY(store->SaveRemoteConfig(record));
        } else {
            TABLETXMLDATA& tablet = *root->TabletData;
            QCOMPARE(tablet.appConfigs.keys(), QStringList{ kPaint });
            QCOMPARE(tablet.appConfigs.value(kPaint)->color, value);
            tablet.appConfigs.value(kPaint)->color = changed;
            DeviceApp(expected, key, 1)
                .firstChildElement(QStringLiteral("color"))
                .setAttribute(QStringLiteral("id"), changed);
            QVERIFY(store->SaveTabletKeyConfig(*root, 16));
        }
        value = changed;
        QVERIFY(FileIs(folder, expected));

        QCOMPARE(store->SaveAppList(), 1);
        QVERIFY(FileIs(folder, expected));
    }
}

void TestUnusualSettingsFiles::deepFileIsRefused_data()
{
    QTest::addColumn<QString>("where");       // the nested file: config, template or profile
    QTest::addColumn<int>("depth");           // levels of element nesting
    QTest::addColumn<QString>("operation");

    const int limit = CXmlConfig::kMaxNestingDepth;
    for (const char* operation : { "LoadAppList", "SaveAppList", "LoadAppListNotes",
                                   "SaveAppListNotes", "LoadDeviceConfig", "SaveTabletKeyConfig",
                                   "SaveRemoteConfig" }) {
        QTest::addRow("config.xml, %s", operation) << "config" << 5000 << operation;
    }
    QTest::newRow("config.xml one level too deep") << "config" << limit + 1 << "LoadAppList";
    QTest::newRow("config.xml at the limit") << "config" << limit << "LoadAppList";
    QTest::newRow("Template.xml, new device") << "template" << 5000 << "LoadDeviceConfig";
    QTest::newRow("Template.xml at the limit") << "template" << limit << "LoadDeviceConfig";
    QTest::newRow("profile") << "profile" << 5000 << "LoadTabletAppProfile";
    QTest::newRow("profile at the limit") << "profile" << limit << "LoadTabletAppProfile";
}

// Every reader refuses the file with its log line and a failure, as for a file that does not
// parse; nothing is written. A file at the limit is read.
void TestUnusualSettingsFiles::deepFileIsRefused()
{
    QFETCH(QString, where);
    QFETCH(int, depth);
    QFETCH(QString, operation);
    const bool refused = depth > CXmlConfig::kMaxNestingDepth;

    UserFolder folder(kShippedConfig);
    QVERIFY(folder.isValid());
    QString file = folder.apps + QStringLiteral("deep.xml");
    if (where == QLatin1String("config"))
        file = folder.config;
    else if (where == QLatin1String("template"))
        file = folder.templateFile;
    QVERIFY(WriteBytes(file, NestedFile(where, depth)));
    const QByteArray before = ReadBytes(file);
    const QByteArray configBefore = folder.ConfigBytes();
    if (refused) {
        QTest::ignoreMessage(QtDebugMsg,
                             LogLine(QStringLiteral("file %1 nests elements deeper than 64 "
                                                    "levels: not read")
                                         .arg(QRegularExpression::escape(file))));
    }
    CXmlConfig store(folder.config, folder.templateFile, QString());
    CGlobalData::g_Applist = { kPaint };

    bool succeeded = false;
    if (operation == QLatin1String("LoadAppList")) {
        succeeded = store.LoadAppList() == 1;
        QCOMPARE(CGlobalData::g_Applist, refused ? QStringList() : QStringList{ kPaint });
    } else if (operation == QLatin1String("SaveAppList")) {
        succeeded = store.SaveAppList() == 1;
    } else if (operation == QLatin1String("LoadAppListNotes")) {
        succeeded = store.LoadAppListNotes() == 1;
    } else if (operation == QLatin1String("SaveAppListNotes")) {
        succeeded = store.SaveAppListNotes() == 1;
    } else if (operation == QLatin1String("LoadDeviceConfig")) {
        // A new device: its element comes from Template.xml.
        const auto root = NewRoot();
        succeeded = store.LoadDeviceConfig(root.get(), Device(16, "M333333333333")) == 1;
    } else if (operation == QLatin1String("SaveTabletKeyConfig")) {
        const auto root = NewRoot();
        SetRecordText(root->TabletData->key, "M111111111111");
        succeeded = store.SaveTabletKeyConfig(*root, 16);
    } else if (operation == QLatin1String("SaveRemoteConfig")) {
        auto remote = std::make_unique<REMOTEXMLDATA>();
        SetRecordText(remote->key, "M222222222222");
        succeeded = store.SaveRemoteConfig(*remote);
    } else {
        auto config = std::make_unique<TABLETAPPCONFIG>();
        succeeded = store.LoadTabletAppProfile(QStringLiteral("deep"), folder.apps, config.get(),
                                               false);
    }
    QCOMPARE(succeeded, !refused);
    if (refused) {
        QCOMPARE(ReadBytes(file), before);
        QCOMPARE(folder.ConfigBytes(), configBefore);
    }
}

QTEST_GUILESS_MAIN(TestUnusualSettingsFiles)

#include "UnusualSettingsFilesTest.moc"
