// Settings files out of the ordinary.
// - Unusual but valid config.xml files keep every setting through load, change, save and load
//   again, three times over: each case is a small fixture under
//   tests/fixtures/settings/roundtrip. After every save the file must equal the fixture with
//   exactly the changes made, and the next load must bring the changed value back.
// - Files nested deeper than the store's own files ever are (writing them back would recurse
//   once per level) are refused as they are read, and stay byte for byte; however deep, at
//   once (the time each refusal took is printed).
// - A key whose text stands beside a comment, a processing instruction or CDATA takes the text
//   it is given, whatever characters it holds, and the other nodes stay.
// - Files in UTF-16 and UTF-32 (tests/fixtures/settings/encodings), whose bytes hold 0x0D in
//   ordinary characters, keep every text through load, save and load again, and a file the
//   store wrote in each encoding parses again.

#include "LoadTestUtil.h"

#include "settings/XmlRecordReader.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QtTest>

#include <utility>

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

// A part of the pen tablet's section, by tag.
QDomElement SectionPart(const QDomDocument& document, const QString& tag)
{
    return DeviceElement(document, kTabletKey).firstChildElement().firstChildElement(tag);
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
    // TabletTemplate, Tablet (Template.xml); AppProfile, Tablet (a profile); RemoteExportApp,
    // CurrentSet (a remote's file).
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
    if (where == QLatin1String("remote")) {
        // Left unclosed, as a broken export would be.
        return "<RemoteExportApp><CurrentSet>" + chain.left(chain.size() / 2);
    }
    if (where == QLatin1String("template")) {
        return "<Templates><TabletTemplate><Tablet>" + chain
            + "</Tablet></TabletTemplate></Templates>";
    }
    return "<AppProfile><Tablet>" + chain + "</Tablet><Remote><CurrentSet/></Remote></AppProfile>";
}

const QString kDrawing = QStringLiteral("C:\\Apps\\kresli\u010d\u4e0d.exe");

// Every text of the encodings fixtures that the records hold, in one list.
QStringList EncodedTexts(const DEVICEXMLDATA& root)
{
    const TABLETXMLDATA& tablet = *root.TabletData;
    const TABLETAPPCONFIG* app = tablet.appConfigs.value(kDrawing);
    return { RecordText(tablet.name),
             RecordText(tablet.notes),
             tablet.ColorSetNotes,
             RecordText(tablet.CurrentConfig.K[0].func.text),
             RecordText(tablet.CurrentConfig.K[1].func.text),
             app ? RecordText(app->K[0].func.text) : QStringLiteral("no App record"),
             RecordText(root.RadialDefault.Item[0].func.text),
             RecordText(root.RadialCurrent.Set[0].name),
             RecordText(root.RadialCurrent.Set[0].Item[0].func.text) };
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
    void notXmlIsKept_data();
    void notXmlIsKept();
    void encodedFiles_data();
    void encodedFiles();
    void keyTextBesideOtherNodes_data();
    void keyTextBesideOtherNodes();
    void keyTextsKeptBySavesOfOtherParts_data();
    void keyTextsKeptBySavesOfOtherParts();
    void attributeNameXmlCannotHold();
    void codeUnitsThatAreNoCharacters_data();
    void codeUnitsThatAreNoCharacters();
    void elementInsideKey_data();
    void elementInsideKey();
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
    // The tree builder takes seconds to minutes on these: they are refused before it starts.
    QTest::newRow("config.xml 50,000 deep") << "config" << 50000 << "LoadAppList";
    QTest::newRow("config.xml 200,000 deep") << "config" << 200000 << "SaveAppList";
    QTest::newRow("Template.xml 200,000 deep") << "template" << 200000 << "LoadDeviceConfig";
    QTest::newRow("profile 200,000 deep") << "profile" << 200000 << "LoadTabletAppProfile";
    QTest::newRow("remote file 100,000 deep, unclosed")
        << "remote" << 100000 << "ImportRemoteAppFile";
    QTest::newRow("remote file at the limit, unclosed")
        << "remote" << limit << "ImportRemoteAppFile";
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
    else if (where == QLatin1String("remote"))
        file = folder.apps + QStringLiteral("deep.rmcfg");
    QVERIFY(WriteBytes(file, NestedFile(where, depth)));
    const QByteArray before = ReadBytes(file);
    const QByteArray configBefore = folder.ConfigBytes();
    if (refused) {
        QTest::ignoreMessage(QtDebugMsg,
                             LogLine(QStringLiteral("file %1 nests elements deeper than 64 "
                                                    "levels: not read")
                                         .arg(QRegularExpression::escape(file))));
    } else if (where == QLatin1String("remote")) {
        QTest::ignoreMessage(QtDebugMsg, LogLine(QStringLiteral("^parse file failed at line")));
    }
    CXmlConfig store(folder.config, folder.templateFile, QString());
    CGlobalData::g_Applist = { kPaint };

    QElapsedTimer timer;
    timer.start();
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
    } else if (operation == QLatin1String("ImportRemoteAppFile")) {
        // Unclosed: even at the limit it does not parse.
        auto config = std::make_unique<REMOTEAPPCONFIG>();
        QVERIFY(!store.ImportRemoteAppFile(*config, file));
        succeeded = !refused;
    } else {
        auto config = std::make_unique<TABLETAPPCONFIG>();
        succeeded = store.LoadTabletAppProfile(QStringLiteral("deep"), folder.apps, config.get(),
                                               false);
    }
    if (depth >= 50000)
        qInfo("%d levels refused in %lld ms", depth, static_cast<long long>(timer.elapsed()));
    QCOMPARE(succeeded, !refused);
    if (refused) {
        QCOMPARE(ReadBytes(file), before);
        QCOMPARE(folder.ConfigBytes(), configBefore);
    }
}

void TestUnusualSettingsFiles::notXmlIsKept_data()
{
    QTest::addColumn<QByteArray>("appList");   // in place of the shipped file's empty AppList
    QTest::addColumn<bool>("utf16");
    const std::pair<const char*, QByteArray> faults[] = {
        { "NUL in a path", QByteArray("<AppList><path>C:\\Apps\\pa") + '\0' + "int.exe</path></AppList>" },
        { "name holding [", QByteArray("<AppList><path[>C:\\Apps\\paint.exe</path[></AppList>") },
        { "U+FFFE in a path", QByteArray("<AppList><path>C:\\Apps\\\xef\xbf\xbe.exe</path></AppList>") },
        { "]]> in a path", QByteArray("<AppList><path>C:\\Apps\\]]>.exe</path></AppList>") },
    };
    for (const auto& [fault, appList] : faults) {
        QTest::addRow("%s, UTF-8", fault) << appList << false;
        QTest::addRow("%s, UTF-16", fault) << appList << true;
    }
}

// A config.xml that is no XML is refused in either encoding, with the parser's log line: the
// application list stays empty, and neither a save of the list nor a device new to the file
// changes it by a byte.
void TestUnusualSettingsFiles::notXmlIsKept()
{
    QFETCH(QByteArray, appList);
    QFETCH(bool, utf16);
    QVERIFY(appList.contains("</AppList>"));
    UserFolder folder(kShippedConfig);
    QVERIFY(folder.isValid());
    QByteArray bytes = folder.ConfigBytes();
    QVERIFY(bytes.contains("<AppList/>"));
    bytes.replace("<AppList/>", appList);
    if (utf16) {
        QString text = QString::fromUtf8(bytes);
        text.replace(QStringLiteral("encoding=\"UTF-8\""), QStringLiteral("encoding=\"UTF-16\""));
        QStringEncoder encoder(QStringEncoder::Utf16, QStringConverter::Flag::WriteBom);
        bytes = encoder.encode(text);
    }
    QVERIFY(WriteBytes(folder.config, bytes));

    const auto store = folder.MakeStore();
    for (int i = 0; i < 3; ++i)
        QTest::ignoreMessage(QtDebugMsg, LogLine(QStringLiteral("^parse file failed at line")));
    CGlobalData::g_Applist = { kPaint };
    QCOMPARE(store->LoadAppList(), 0);
    QVERIFY(CGlobalData::g_Applist.isEmpty());
    CGlobalData::g_Applist = { kPaint };
    QCOMPARE(store->SaveAppList(), 0);
    const auto root = NewRoot();
    QCOMPARE(store->LoadDeviceConfig(root.get(), Device(16, "M333333333333")), 0);
    QCOMPARE(folder.ConfigBytes(), bytes);
}

void TestUnusualSettingsFiles::encodedFiles_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QByteArray>("written");   // the encoding the store writes it in
    QTest::addColumn<QByteArray>("start");     // the written file's first bytes

    // Declared "UTF-16" and "UTF-32": written in the machine's byte order (little-endian
    // here), with a byte order mark.
    QTest::newRow("UTF-16 little-endian with byte order mark")
        << "config_utf16le_bom.xml" << QByteArray("UTF-16LE") << QByteArray("\xFF\xFE<\0", 4);
    QTest::newRow("UTF-16BE") << "config_utf16be.xml" << QByteArray("UTF-16BE")
                              << QByteArray("\0<\0?", 4);
    QTest::newRow("UTF-32 little-endian with byte order mark")
        << "config_utf32le_bom.xml" << QByteArray("UTF-32LE")
        << QByteArray("\xFF\xFE\0\0<\0\0\0", 8);
    QTest::newRow("UTF-32BE") << "config_utf32be.xml" << QByteArray("UTF-32BE")
                              << QByteArray("\0\0\0<", 4);
}

// Load everything, save everything, load again with the same store and with a fresh one: every
// text is the fixture's. A device new to the file is made from a UTF-16 Template.xml. The store
// writes the file in its declared encoding, and the written file parses again.
void TestUnusualSettingsFiles::encodedFiles()
{
    QFETCH(QString, fixture);
    QFETCH(QByteArray, written);
    QFETCH(QByteArray, start);

    const QStringList expected = {
        QStringLiteral("Kreslen\u00ed \u4e0d"),
        QStringLiteral("\u010d a \u4e0d"),
        QStringLiteral("tepl\u00e9 \u010d \u4e0d"),
        QStringLiteral("2|\u010d|\u4e0d"),
        QStringLiteral("2|\u0d15\u0d1a|\u0d9a\u0da0|\u0d0c"),
        QStringLiteral("2|\u4e0d \u010d"),
        QStringLiteral("2|\u010d"),
        QStringLiteral("Nab\u00eddka \u4e0d"),
        QStringLiteral("2|\u0161t\u011btec \u4e0d"),
    };
    const AppListNote note{ QStringLiteral("Kresli\u010d \u4e0d"),
                            QStringLiteral("\u010d\n\u4e0d"), false };

    UserFolder folder(Fixture(QStringLiteral("encodings/") + fixture),
                      Fixture(QStringLiteral("encodings/template_utf16le_bom.xml")));
    QVERIFY(folder.isValid());
    const auto store = folder.MakeStore();
    QCOMPARE(store->LoadAppList(), 1);
    QCOMPARE(CGlobalData::g_Applist, QStringList{ kDrawing });
    g_mapAppListNotes.clear();
    QCOMPARE(store->LoadAppListNotes(), 1);
    QCOMPARE(g_mapAppListNotes.value(kDrawing).name, note.name);
    QCOMPARE(g_mapAppListNotes.value(kDrawing).notes, note.notes);
    const auto root = NewRoot();
    QCOMPARE(store->LoadDeviceConfig(root.get(), Device(16, "M111111111111")), 1);
    QCOMPARE(EncodedTexts(*root), expected);

    QVERIFY(store->SaveAllConfig(*root, 16));
    QCOMPARE(store->SaveAppListNotes(), 1);
    const QByteArray bytes = folder.ConfigBytes();
    QStringEncoder encoder(written.constData());
    QVERIFY(bytes.startsWith(start));
    QVERIFY(bytes.contains(QByteArray(encoder.encode(expected.at(4)))));
    QDomDocument document;
    QVERIFY(CXmlConfig::ReadDocumentFile(folder.config, document));
    QVERIFY(!ParseFile(folder.config).isNull());

    // A new device, from the template: its section is written in the file's encoding too.
    const auto added = NewRoot();
    QCOMPARE(store->LoadDeviceConfig(added.get(), Device(16, "M333333333333")), 1);
    QCOMPARE(RecordText(added->TabletData->CurrentConfig.K[0].func.text), expected.at(3));
    const QByteArray templateName = encoder.encode(QStringLiteral("\u0160ablona \u4e0d"));
    QVERIFY(folder.ConfigBytes().contains(templateName));

    const auto fresh = folder.MakeStore();
    for (CXmlConfig* reader : { store.get(), fresh.get() }) {
        const auto again = NewRoot();
        QCOMPARE(reader->LoadDeviceConfig(again.get(), Device(16, "M111111111111")), 1);
        QCOMPARE(EncodedTexts(*again), expected);
        QVERIFY(SameTabletRecords(*root->TabletData, *again->TabletData));
        g_mapAppListNotes.clear();
        QCOMPARE(reader->LoadAppListNotes(), 1);
        QCOMPARE(g_mapAppListNotes.value(kDrawing).notes, note.notes);
    }
    g_mapAppListNotes.clear();
}

void TestUnusualSettingsFiles::keyTextBesideOtherNodes_data()
{
    QTest::addColumn<int>("key");   // the key of texts/key_children.xml
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("comment");       // the key's comment; empty: none
    QTest::addColumn<QString>("instruction");   // the key's processing instruction; empty: none

    const struct {
        const char* first;
        const char* comment;
        const char* instruction;
    } keys[] = {
        { "comment", " note ", "" },
        { "processing instruction", "", "keep me" },
        { "CDATA", "", "" },
        { "text", "", "" },
        { "none", "", "" },
        { "text, comment, text, CDATA and instruction", " note ", "keep me" },
    };
    const struct {
        const char* name;
        QString text;
    } texts[] = {
        { "double hyphen", QStringLiteral("2|--|x--") },
        { "instruction end", QStringLiteral("2|?>|<?x y?>") },
        { "CDATA end", QStringLiteral("2|]]>|<![CDATA[x]]>") },
        { "carriage return", QStringLiteral("2|a\rb\r\nc") },
    };
    for (int key = 0; key < int(std::size(keys)); ++key) {
        for (const auto& text : texts) {
            QTest::addRow("%s first, %s", keys[key].first, text.name)
                << key << text.text << QString::fromLatin1(keys[key].comment)
                << QString::fromLatin1(keys[key].instruction);
        }
    }
}

// The key's text after a save and a fresh load is exactly the text set; the file parses, and
// the key keeps its comment and processing instruction.
void TestUnusualSettingsFiles::keyTextBesideOtherNodes()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(QString, comment);
    QFETCH(QString, instruction);

    UserFolder folder(Fixture(QStringLiteral("texts/key_children.xml")));
    QVERIFY(folder.isValid());
    const auto store = folder.MakeStore();
    const auto root = NewRoot();
    QCOMPARE(store->LoadDeviceConfig(root.get(), Device(16, "M111111111111")), 1);
    const QString before = key == 4 ? QString() : QStringLiteral("3|Shift|%1").arg(key + 1);
    QCOMPARE(RecordText(root->TabletData->CurrentConfig.K[key].func.text), before);

    SetRecordText(root->TabletData->CurrentConfig.K[key].func.text, text.toUtf8().constData());
    QVERIFY(store->SaveTabletKeyConfig(*root, 16));

    QDomDocument document;
    QVERIFY(CXmlConfig::ReadDocumentFile(folder.config, document));
    QDomElement element = XmlRecordReader::FirstEntry(
        SectionPart(document, QStringLiteral("CurrentSet")).firstChildElement(QStringLiteral("K")));
    for (int i = 0; i < key; ++i)
        element = XmlRecordReader::NextEntry(element);
    QCOMPARE(element.text(), text);
    QString comments;
    QString instructions;
    for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isComment())
            comments += child.nodeValue();
        else if (child.isProcessingInstruction())
            instructions += child.toProcessingInstruction().data();
    }
    QCOMPARE(comments, comment);
    QCOMPARE(instructions, instruction);

    const auto fresh = NewRoot();
    QCOMPARE(folder.MakeStore()->LoadDeviceConfig(fresh.get(), Device(16, "M111111111111")), 1);
    QCOMPARE(RecordText(fresh->TabletData->CurrentConfig.K[key].func.text), text);
    // The neighbours are untouched.
    const int other = key == 0 ? 1 : 0;
    QCOMPARE(RecordText(fresh->TabletData->CurrentConfig.K[other].func.text),
             QStringLiteral("3|Shift|%1").arg(other + 1));
}

void TestUnusualSettingsFiles::keyTextsKeptBySavesOfOtherParts_data()
{
    QTest::addColumn<bool>("remote");   // saved: the remote loaded alone, else the application list

    QTest::newRow("application list") << false;
    QTest::newRow("remote loaded alone") << true;
}

// Saves that do not touch the pen tablet (found by fuzz_config) write its section again as it
// was read: its keys' texts beside comments, processing instructions and CDATA read back as
// they were, and the file does not change from one such save to the next. Text right after a
// processing instruction was written with a line end before it, which then read back as the
// start of the key's text: one more at every save.
void TestUnusualSettingsFiles::keyTextsKeptBySavesOfOtherParts()
{
    QFETCH(bool, remote);

    UserFolder folder(Fixture(QStringLiteral("texts/key_children.xml")));
    QVERIFY(folder.isValid());
    const auto before = NewRoot();
    QCOMPARE(folder.MakeStore()->LoadDeviceConfig(before.get(), Device(16, "M111111111111")), 1);
    QCOMPARE(RecordText(before->TabletData->CurrentConfig.K[1].func.text), QStringLiteral("3|Shift|2"));

    QByteArray lastSave;
    for (int save = 0; save < 3; ++save) {
        const auto store = folder.MakeStore();
        QCOMPARE(store->LoadAppList(), 1);
        if (remote) {
            const auto root = NewRoot(false);
            QCOMPARE(store->LoadDeviceConfig(root.get(), Device(33, "M222222222222")), 1);
            QCOMPARE(root->RemoteList.size(), 1);
            QVERIFY(store->SaveRemoteConfig(*root->RemoteList.first()));
        } else {
            QCOMPARE(store->SaveAppList(), 1);
        }
        const auto again = NewRoot();
        QCOMPARE(folder.MakeStore()->LoadDeviceConfig(again.get(), Device(16, "M111111111111")), 1);
        QVERIFY2(SameTabletRecords(*before->TabletData, *again->TabletData), qPrintable(QString::number(save)));
        if (save > 0)
            QCOMPARE(folder.ConfigBytes(), lastSave);
        lastSave = folder.ConfigBytes();
    }
}

// A key with an attribute whose name holds a character XML cannot hold, which Qt's reader takes
// (a damaged file): a save leaves that attribute out, with its log line. Leaving out the
// character instead made it a second Actid, and a file that did not parse again.
void TestUnusualSettingsFiles::attributeNameXmlCannotHold()
{
    UserFolder folder(SaveFixture(QStringLiteral("devices.xml")));
    QVERIFY(folder.isValid());
    QByteArray bytes = folder.ConfigBytes();
    const QByteArray key("<Key id=\"3\" Motid=\"1\" Actid=\"3\" Show=\"1\">");
    const qsizetype current = bytes.indexOf(key, bytes.indexOf(key) + 1);   // the current set's
    QVERIFY(current > 0);
    bytes.insert(current + 5, QByteArray("Act\x01" "id=\"515\" "));
    QVERIFY(WriteBytes(folder.config, bytes));

    const auto store = folder.MakeStore();
    const auto root = NewRoot();
    QCOMPARE(store->LoadDeviceConfig(root.get(), Device(16, "M111111111111")), 1);
    QCOMPARE(root->TabletData->CurrentConfig.K[0].func.Actid, 3);
    root->TabletData->CurrentConfig.K[1].func.Actid = 2;
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^characters that XML cannot hold left out of")));
    QVERIFY(store->SaveTabletKeyConfig(*root, 16));

    const QByteArray saved = folder.ConfigBytes();
    QVERIFY(!saved.contains("Act\x01"));
    QVERIFY(!ParseFile(folder.config).isNull());
    const auto again = NewRoot();
    QCOMPARE(folder.MakeStore()->LoadDeviceConfig(again.get(), Device(16, "M111111111111")), 1);
    QVERIFY(SameTabletRecords(*again->TabletData, *root->TabletData));
}

void TestUnusualSettingsFiles::codeUnitsThatAreNoCharacters_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<QByteArray>("unit");    // put in place of the last character of a text
    QTest::addColumn<QByteArray>("start");   // the saved file's first bytes

    QTest::newRow("UTF-32LE beyond U+10FFFF")
        << "config_utf32le_bom.xml" << QByteArray("UTF-32LE") << QByteArray("\x0D\x4E\x11\x00", 4)
        << QByteArray("\xFF\xFE\0\0<\0\0\0", 8);
    QTest::newRow("UTF-32LE far beyond") << "config_utf32le_bom.xml" << QByteArray("UTF-32LE")
                                         << QByteArray("\x20\x00\xFA\xFF", 4)
                                         << QByteArray("\xFF\xFE\0\0<\0\0\0", 8);
    QTest::newRow("UTF-32BE surrogate") << "config_utf32be.xml" << QByteArray("UTF-32BE")
                                        << QByteArray("\0\0\xDC\x00", 4) << QByteArray("\0\0\0<", 4);
    QTest::newRow("UTF-16LE lone high surrogate")
        << "config_utf16le_bom.xml" << QByteArray("UTF-16LE") << QByteArray("\x00\xD8", 2)
        << QByteArray("\xFF\xFE<\0", 4);
    QTest::newRow("UTF-16BE lone low surrogate") << "config_utf16be.xml" << QByteArray("UTF-16BE")
                                                 << QByteArray("\xDC\x00", 2) << QByteArray("\0<\0?", 4);
}

// A file in UTF-16 or UTF-32 holding a code unit that is no character (a damaged file): it
// reads as U+FFFD, and a save and a reload give the same settings, in the file's encoding.
void TestUnusualSettingsFiles::codeUnitsThatAreNoCharacters()
{
    QFETCH(QString, fixture);
    QFETCH(QByteArray, encoding);
    QFETCH(QByteArray, unit);
    QFETCH(QByteArray, start);

    UserFolder folder(Fixture(QStringLiteral("encodings/") + fixture),
                      Fixture(QStringLiteral("encodings/template_utf16le_bom.xml")));
    QVERIFY(folder.isValid());
    QByteArray bytes = folder.ConfigBytes();
    QStringEncoder encoder(encoding.constData());
    const QByteArray text = encoder.encode(QStringLiteral("\u0161t\u011btec \u4e0d"));
    const qsizetype at = bytes.indexOf(text);
    QVERIFY(at > 0);
    bytes.replace(at + text.size() - unit.size(), unit.size(), unit);
    QVERIFY(WriteBytes(folder.config, bytes));

    const auto store = folder.MakeStore();
    const auto root = NewRoot();
    QCOMPARE(store->LoadDeviceConfig(root.get(), Device(16, "M111111111111")), 1);
    const QStringList loaded = EncodedTexts(*root);
    QCOMPARE(loaded.last(), QStringLiteral("2|\u0161t\u011btec \uFFFD"));

    QVERIFY(store->SaveAllConfig(*root, 16));
    QVERIFY(folder.ConfigBytes().startsWith(start));
    const auto fresh = folder.MakeStore();
    for (CXmlConfig* reader : { store.get(), fresh.get() }) {
        const auto again = NewRoot();
        QCOMPARE(reader->LoadDeviceConfig(again.get(), Device(16, "M111111111111")), 1);
        QCOMPARE(EncodedTexts(*again), loaded);
        QVERIFY(SameTabletRecords(*root->TabletData, *again->TabletData));
    }
}

void TestUnusualSettingsFiles::elementInsideKey_data()
{
    QTest::addColumn<bool>("changed");   // the key's own text set anew before the save
    QTest::newRow("key changed") << true;
    QTest::newRow("another key changed") << false;
}

// A key holding an element with text of its own (a damaged file; found by fuzz_config): the
// key's text is its own, not the element's as well. Read with the element's, it was saved as
// the key's own text and read again with the element's added, a longer text every save.
void TestUnusualSettingsFiles::elementInsideKey()
{
    QFETCH(bool, changed);

    UserFolder folder(Fixture(QStringLiteral("texts/key_children.xml")));
    QVERIFY(folder.isValid());
    QByteArray bytes = folder.ConfigBytes();
    const QByteArray text("3|Shift|4</Key>");
    QVERIFY(bytes.contains(text));
    bytes.replace(text, "3|Shift|4<x>junk</x></Key>");
    QVERIFY(WriteBytes(folder.config, bytes));

    const auto store = folder.MakeStore();
    const auto root = NewRoot();
    QCOMPARE(store->LoadDeviceConfig(root.get(), Device(16, "M111111111111")), 1);
    QCOMPARE(RecordText(root->TabletData->CurrentConfig.K[3].func.text), QStringLiteral("3|Shift|4"));
    SetRecordText(root->TabletData->CurrentConfig.K[changed ? 3 : 0].func.text, "2|x");
    QVERIFY(store->SaveTabletKeyConfig(*root, 16));

    QVERIFY(folder.ConfigBytes().contains("<x>junk</x>"));
    for (int cycle = 0; cycle < 2; ++cycle) {
        const auto again = NewRoot();
        QCOMPARE(folder.MakeStore()->LoadDeviceConfig(again.get(), Device(16, "M111111111111")), 1);
        QCOMPARE(RecordText(again->TabletData->CurrentConfig.K[3].func.text),
                 changed ? QStringLiteral("2|x") : QStringLiteral("3|Shift|4"));
        QVERIFY(SameTabletRecords(*root->TabletData, *again->TabletData));
        QVERIFY(folder.MakeStore()->SaveTabletKeyConfig(*again, 16));
    }
}

QTEST_GUILESS_MAIN(TestUnusualSettingsFiles)

#include "UnusualSettingsFilesTest.moc"
