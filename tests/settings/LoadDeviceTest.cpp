// Loading a pen tablet's or pen display's settings: the device element (found, or made from
// Template.xml), the section read into TABLETXMLDATA, the per-application sets, default
// names, values brought into range, and failures that leave config.xml alone.

#include "LoadTestUtil.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QtTest>

#include <cstddef>
#include <vector>

using namespace LoadTest;
using namespace SettingsTest;

namespace {

QString Text(const char* field)
{
    return QString::fromUtf8(field);
}

// A config.xml whose Config holds one element per entry of sections (Tablet, DisplayTablet
// or Remote), each with an empty section of that tag.
QString ConfigWithSections(const QStringList& sections)
{
    QString devices;
    for (int i = 0; i < sections.size(); ++i) {
        devices += QStringLiteral("<M00000000000%1><%2/></M00000000000%1>")
                       .arg(i)
                       .arg(sections.at(i));
    }
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Settings>"
                          "<Config version=\"1.0.0.1\">%1</Config><RadialConfig/></Settings>")
        .arg(devices);
}

QDomElement TemplateSection(const QDomDocument& templateDocument, const QString& section,
                            const QString& child)
{
    return templateDocument.documentElement()
        .firstChildElement(section)
        .firstChildElement(child);
}

// The bytes of a whole record.
template <class Record>
void AddRecordBytes(QCryptographicHash& hash, const Record& record)
{
    hash.addData(QByteArrayView(reinterpret_cast<const char*>(&record), sizeof(Record)));
}

// The same, with the record's chain pointer left aside.
template <class Record>
void AddChainedRecordBytes(QCryptographicHash& hash, const Record& record)
{
    std::vector<char> bytes(sizeof(Record));
    std::memcpy(bytes.data(), static_cast<const void*>(&record), sizeof(Record));
    std::memset(bytes.data() + offsetof(Record, next), 0, sizeof(void*));
    hash.addData(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}

template <class Map>
void AddAppRecords(QCryptographicHash& hash, const Map& configs)
{
    QStringList paths = configs.keys();
    paths.sort();
    for (const QString& path : std::as_const(paths)) {
        hash.addData(path.toUtf8());
        AddChainedRecordBytes(hash, *configs.value(path));
    }
}

// One digest of every byte of every record a load leaves in root: the tablet's or remotes'
// fields, their per-application records in path order, and the radial menu.
QByteArray RecordsDigest(const DEVICEXMLDATA& root)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (const TABLETXMLDATA* tablet = root.TabletData) {
        AddRecordBytes(hash, static_cast<const TabletXmlFields&>(*tablet));
        hash.addData(tablet->ColorSetNotes.toUtf8());
        AddAppRecords(hash, tablet->appConfigs);
    }
    for (const REMOTEXMLDATA* remote : root.RemoteList) {
        AddRecordBytes(hash, static_cast<const RemoteXmlFields&>(*remote));
        AddAppRecords(hash, remote->appConfigs);
    }
    AddRecordBytes(hash, root.RadialDefault);
    AddChainedRecordBytes(hash, root.RadialCurrent);
    AddAppRecords(hash, root.radialConfigs);
    return hash.result().toHex();
}

// Large records made, scribbled over and freed: memory a following load may be given again.
void ScribbleFreedRecords()
{
    std::vector<std::unique_ptr<REMOTEAPPCONFIG>> remotes;
    std::vector<std::unique_ptr<TABLETAPPCONFIG>> tablets;
    for (int i = 0; i < 8; ++i) {
        remotes.push_back(std::make_unique<REMOTEAPPCONFIG>());
        tablets.push_back(std::make_unique<TABLETAPPCONFIG>());
        std::memset(static_cast<void*>(remotes.back().get()), 0xA5, sizeof(REMOTEAPPCONFIG));
        std::memset(static_cast<void*>(tablets.back().get()), 0x5A, sizeof(TABLETAPPCONFIG));
    }
}

} // namespace

class TestLoadDevice : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void newPenTabletGetsTemplateSection();
    void penDisplayElementTag_data();
    void penDisplayElementTag();
    void defaultNames_data();
    void defaultNames();
    void sameModelTabletsNamedInTurn();
    void readsTabletSection();
    void displaySwitchMaskReachesDisplayTable();
    void failuresChangeNothing_data();
    void failuresChangeNothing();
    void appBaseName_data();
    void appBaseName();
    void loadedRecordsKeepTheirBytes_data();
    void loadedRecordsKeepTheirBytes();
};

void TestLoadDevice::init()
{
    g_mapAppProfiles.clear();
    CGlobalData::g_Applist = { kPaint, kSketch };
}

void TestLoadDevice::cleanup()
{
    g_mapAppProfiles.clear();
    CGlobalData::g_Applist.clear();
}

// A new pen tablet: its element is cloned from the template and appended to Config, one App
// per registered application is added, and a second load reads back what the first made.
void TestLoadDevice::newPenTabletGetsTemplateSection()
{
    UserFolder folder(kShippedConfig);
    QVERIFY(folder.isValid());
    QVERIFY(folder.WriteProfile(QStringLiteral("paint.xml"), Profile(4, 3)));
    const auto store = folder.MakeStore();
    const SUBDEVICE device = Device(16, "M0123456789ab");

    const auto first = NewRoot();
    QCOMPARE(store->LoadDeviceConfig(first.get(), device), 1);

    const QDomDocument document = folder.ConfigDocument();
    QCOMPARE(DeviceTags(document).last(), QStringLiteral("M0123456789ab"));
    const QDomElement section = DeviceElement(document, QStringLiteral("M0123456789ab"))
                                    .firstChildElement();
    const QDomDocument templateDocument = ParseFile(kShippedTemplate);
    const QDomElement model = TemplateSection(templateDocument, QStringLiteral("TabletTemplate"),
                                              QStringLiteral("Tablet"));
    QCOMPARE(section.tagName(), QStringLiteral("Tablet"));
    for (const char* part : { "Hardware", "Preference", "DefaultSet" }) {
        QVERIFY2(SameTree(section.firstChildElement(QLatin1String(part)),
                          model.firstChildElement(QLatin1String(part))),
                 part);
    }
    QStringList paths = AppPaths(section.firstChildElement(QStringLiteral("AppSet")));
    paths.sort();
    QCOMPARE(paths, (QStringList{ kPaint, kSketch }));

    const TABLETXMLDATA& t = *first->TabletData;
    QCOMPARE(Text(t.key), QStringLiteral("M0123456789ab"));
    QCOMPARE(Text(t.name), QStringLiteral("Pen Tablet Tango"));
    QCOMPARE(t.DeviceKeyNum, qint16(8));
    QCOMPARE(Text(t.CurrentConfig.K[0].func.text), QStringLiteral("3|Shift|1"));
    QCOMPARE(t.CurrentConfig.K[0].Motid, qint16(1));
    QCOMPARE(t.appConfigs.size(), 2);
    const TABLETAPPCONFIG* paint = FindAppConfig(t, kPaint);
    const TABLETAPPCONFIG* sketch = FindAppConfig(t, kSketch);
    QVERIFY(paint && sketch);
    QCOMPARE(paint->color, qint16(4));   // from its ready-made profile
    QCOMPARE(Text(paint->path), kPaint);
    QVERIFY(IsCopyOf(*sketch, t.CurrentConfig));   // no profile: the current set
    QCOMPARE(Text(sketch->path), kSketch);
    QVERIFY(first->bRadialLoaded);

    // Loaded again: nothing to add, the file stays as it is and the records are the same.
    const QByteArray written = folder.ConfigBytes();
    const auto second = NewRoot();
    QCOMPARE(store->LoadDeviceConfig(second.get(), device), 1);
    QCOMPARE(folder.ConfigBytes(), written);
    const TABLETXMLDATA& u = *second->TabletData;
    QVERIFY(SameBytes<TabletXmlFields>(t, u));
    QCOMPARE(u.ColorSetNotes, t.ColorSetNotes);
    QCOMPARE(u.appConfigs.keys().size(), 2);
    for (const QString& path : { kPaint, kSketch }) {
        QVERIFY(FindAppConfig(u, path));
        QVERIFY2(SameStoredSet(*FindAppConfig(u, path), *FindAppConfig(t, path)),
                 qPrintable(path));
    }
}

void TestLoadDevice::penDisplayElementTag_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("templateSection");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("profileColor");
    QTest::newRow("16-inch display, type 50")
        << 50 << "Mab12cd34ef562" << "DisplayBassoTemplate" << "Pen Display Basso" << 6;
    QTest::newRow("24-inch display, type 48")
        << 48 << "Mab12cd34ef56" << "DisplayTabletTemplate" << "Pen Display Alto" << 6;
    QTest::newRow("small pen tablet, type 20")
        << 20 << "Mab12cd34ef56" << "PenTabletPicoTemplate" << "Pen Tablet Pico" << 4;
}

// The element of a type-50 display is named by its key and "2"; the record keeps the plain
// key. Pen displays take the DisplayTablet part of a profile.
void TestLoadDevice::penDisplayElementTag()
{
    QFETCH(int, type);
    QFETCH(QString, tag);
    QFETCH(QString, templateSection);
    QFETCH(QString, name);
    QFETCH(int, profileColor);

    UserFolder folder(kShippedConfig);
    QVERIFY(folder.isValid());
    QVERIFY(folder.WriteProfile(
        QStringLiteral("paint.xml"),
        "<AppProfile><Tablet><CurrentSet><color id=\"4\"/></CurrentSet></Tablet>"
        "<DisplayTablet><CurrentSet><color id=\"6\"/></CurrentSet></DisplayTablet>"
        "<Remote><CurrentSet/></Remote></AppProfile>"));
    const auto store = folder.MakeStore();
    const auto root = NewRoot();
    QCOMPARE(store->LoadDeviceConfig(root.get(), Device(type, "Mab12cd34ef56")), 1);

    const QDomDocument document = folder.ConfigDocument();
    QCOMPARE(DeviceTags(document), QStringList{ tag });
    const QDomElement section = DeviceElement(document, tag).firstChildElement();
    const QDomElement model = ParseFile(kShippedTemplate)
                                  .documentElement()
                                  .firstChildElement(templateSection)
                                  .firstChildElement();
    QVERIFY(SameTree(section.firstChildElement(QStringLiteral("Hardware")),
                     model.firstChildElement(QStringLiteral("Hardware"))));
    QCOMPARE(Text(root->TabletData->key), QStringLiteral("Mab12cd34ef56"));
    QCOMPARE(Text(root->TabletData->name), name);
    QCOMPARE(FindAppConfig(*root->TabletData, kPaint)->color, qint16(profileColor));
}

void TestLoadDevice::defaultNames_data()
{
    QTest::addColumn<QStringList>("sections");   // device elements before the new one
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("languageKey");    // empty: no language text
    QTest::addColumn<QString>("languageText");
    QTest::addColumn<QString>("name");

    const QStringList none;
    const QStringList twoTablets{ "Tablet", "Remote", "Tablet" };
    const QStringList threeTablets{ "Tablet", "Tablet", "Tablet" };
    QTest::newRow("first tablet") << none << 16 << "" << "" << "Pen Tablet Tango";
    QTest::newRow("first tablet after a display")
        << QStringList{ "DisplayTablet" } << 16 << "" << "" << "Pen Tablet Tango";
    QTest::newRow("second tablet")
        << QStringList{ "Tablet", "DisplayTablet" } << 16 << "" << "" << "Pen Tablet Tango2";
    QTest::newRow("third tablet") << twoTablets << 19 << "" << "" << "Pen Tablet Tango3";
    QTest::newRow("fourth tablet") << threeTablets << 16 << "" << "" << "Pen Tablet Tango4";
    QTest::newRow("third small tablet") << twoTablets << 17 << "" << "" << "Pen Tablet Pico3";
    QTest::newRow("third large tablet") << twoTablets << 21 << "" << "" << "Pen Tablet Vireo3";
    QTest::newRow("second tablet, language text")
        << QStringList{ "Tablet" } << 16 << "Common.PenTabletTango" << "Tango X" << "Tango X2";
    QTest::newRow("second display")
        << QStringList{ "Tablet", "DisplayTablet" } << 48 << "" << "" << "Pen Display Alto_2";
    QTest::newRow("third display")
        << QStringList{ "DisplayTablet", "Tablet", "DisplayTablet" } << 48 << "" << ""
        << "Pen Display Alto_3";
    QTest::newRow("type 50, language text")
        << none << 50 << "Preference.DisplayNameLabel" << "Alto Stift Alto" << "Basso Stift Basso";
    QTest::newRow("type 48, language text")
        << none << 48 << "Preference.DisplayNameLabel" << "Alto Stift" << "Alto Stift";
    QTest::newRow("first remote") << QStringList{ "Tablet" } << 32 << "" << "" << "My Key Pod";
    QTest::newRow("second remote")
        << QStringList{ "Remote", "Tablet" } << 33 << "" << "" << "My Key Pod2";
    QTest::newRow("third remote, language text")
        << QStringList{ "Remote", "Remote" } << 32 << "Setting.item4" << "Pod" << "Pod3";
}

void TestLoadDevice::defaultNames()
{
    QFETCH(QStringList, sections);
    QFETCH(int, type);
    QFETCH(QString, languageKey);
    QFETCH(QString, languageText);
    QFETCH(QString, name);

    UserFolder folder(kShippedConfig);
    QVERIFY(folder.isValid());
    QVERIFY(WriteBytes(folder.config, ConfigWithSections(sections).toUtf8()));
    const LanguageTexts texts({ { languageKey, languageText } });
    const auto store = folder.MakeStore();
    const bool remote = DeviceType::isRemote(type);
    const auto root = NewRoot(!remote);
    QCOMPARE(store->LoadDeviceConfig(root.get(), Device(type, "M0123456789ab")), 1);
    if (!remote) {
        QCOMPARE(Text(root->TabletData->name), name);
    } else {
        QCOMPARE(root->RemoteList.size(), 1);
        QCOMPARE(Text(root->RemoteList.first()->name), name);
    }
}

// Two tablets of one model connected in turn are told apart by their saved names; names
// already in config.xml stay as they are, also two equal ones written before.
void TestLoadDevice::sameModelTabletsNamedInTurn()
{
    const QStringList keys{ "M0123456789ab", "M0123456789ac" };
    UserFolder folder(kShippedConfig);
    QVERIFY(folder.isValid());
    QVERIFY(WriteBytes(folder.config, ConfigWithSections({}).toUtf8()));
    const auto store = folder.MakeStore();
    const QStringList names{ "Pen Tablet Tango", "Pen Tablet Tango2" };
    for (int i = 0; i < keys.size(); ++i) {
        const auto root = NewRoot();
        QCOMPARE(store->LoadDeviceConfig(root.get(), Device(16, qPrintable(keys.at(i)))), 1);
        QCOMPARE(Text(root->TabletData->name), names.at(i));
    }
    for (int i = 0; i < keys.size(); ++i) {
        const QDomElement section = DeviceElement(folder.ConfigDocument(), keys.at(i))
                                        .firstChildElement(QStringLiteral("Tablet"));
        QCOMPARE(section.attribute(QStringLiteral("name")), names.at(i));
        const auto root = NewRoot();
        QCOMPARE(store->LoadDeviceConfig(root.get(), Device(16, qPrintable(keys.at(i)))), 1);
        QCOMPARE(Text(root->TabletData->name), names.at(i));
    }

    // Equal names given before are kept.
    QDomDocument document = folder.ConfigDocument();
    for (const QString& key : keys) {
        DeviceElement(document, key)
            .firstChildElement(QStringLiteral("Tablet"))
            .setAttribute(QStringLiteral("name"), names.first());
    }
    QVERIFY(WriteBytes(folder.config, document.toByteArray(2)));
    for (const QString& key : keys) {
        const auto root = NewRoot();
        QCOMPARE(store->LoadDeviceConfig(root.get(), Device(16, qPrintable(key))), 1);
        QCOMPARE(Text(root->TabletData->name), names.first());
        QVERIFY(store->SaveTabletKeyConfig(*root, 16));
    }
    for (const QString& key : keys) {
        QCOMPARE(DeviceElement(folder.ConfigDocument(), key)
                     .firstChildElement(QStringLiteral("Tablet"))
                     .attribute(QStringLiteral("name")),
                 names.first());
    }
}

// An existing section: every part read, values that index arrays brought into range, a
// repeated App read once, unlisted Apps left out, a registered application without an App
// given a copy of the current set, and the App elements brought in line afterwards.
void TestLoadDevice::readsTabletSection()
{
    UserFolder folder(LoadFixture(QStringLiteral("devices.xml")));
    QVERIFY(folder.isValid());
    const auto store = folder.MakeStore();
    const auto root = NewRoot();
    QCOMPARE(store->LoadDeviceConfig(root.get(), Device(16, "M111111111111")), 1);

    const TABLETXMLDATA& t = *root->TabletData;
    QCOMPARE(Text(t.name), QStringLiteral("Studio"));
    QCOMPARE(Text(t.notes), QStringLiteral("desk"));
    QCOMPARE(t.DeviceKeyNum, qint16(8));
    QCOMPARE(t.DeviceRingNum, qint16(1));
    QCOMPARE(t.SW, qint16(300));
    QCOMPARE(t.TY, qint16(20));
    QCOMPARE(t.TabletPannelId, qint16(5));
    QCOMPARE(t.LargePen_RelativeCoords, quint8(1));
    QCOMPARE(t.LargePen_RelativeCoordsSpeed, qint16(7));
    QCOMPARE(t.ThinPen_DisableTipClick, quint8(1));
    QCOMPARE(t.fKX, 1.0f);   // no SC element: calibration 1.0
    QCOMPARE(t.BcgG, 2.2f);
    QCOMPARE(t.ColorSetNotes, QStringLiteral("warm"));
    QCOMPARE(t.PictureFiles[0].X, qint16(12));   // truncated
    QCOMPARE(t.PictureFiles[0].W, qint16(-3));
    QCOMPARE(t.PictureFiles[0].Y, qint16(0));    // beyond the field
    QCOMPARE(t.PictureFiles[0].H, qint16(0));    // not a number
    QCOMPARE(Text(t.DefaultConfig.K[0].func.text), QStringLiteral("3|Shift|1"));
    QCOMPARE(t.CurrentConfig.LargePen.Tilt, 1.0f);   // 2.5 is out of range
    QCOMPARE(t.CurrentConfig.TablePC, quint8(1));

    // Values that index arrays later: screen mapping 42, orientation 9, key number 77,
    // light colour 12 and level -1 all read as 0.
    QCOMPARE(t.ScreenMappingId, qint16(0));
    QCOMPARE(t.Orientation, qint16(0));
    QCOMPARE(t.CurrentConfig.K[0].Motid, qint16(0));
    QCOMPARE(t.CurrentConfig.K[1].Motid, qint16(2));
    QCOMPARE(t.CurrentConfig.color, qint16(0));
    QCOMPARE(t.CurrentConfig.colorbright, qint16(0));

    // Two Apps of paint: the second is the one kept (and the first freed once: ASan).
    QCOMPARE(t.appConfigs.size(), 2);
    const TABLETAPPCONFIG* paint = FindAppConfig(t, kPaint);
    QVERIFY(paint);
    QCOMPARE(paint->color, qint16(5));
    QCOMPARE(paint->TablePC, quint8(1));
    QVERIFY(!FindAppConfig(t, QStringLiteral("C:\\Apps\\gone.exe")));
    QVERIFY(IsCopyOf(*FindAppConfig(t, kSketch), t.CurrentConfig));
    int chained = 0;
    for (const TABLETAPPCONFIG* c = t.appHead; c; c = c->next)
        ++chained;
    QCOMPARE(chained, 2);

    // The savers dropped the unlisted and the pathless App and added one for sketch.
    const QDomDocument saved = folder.ConfigDocument();
    const QDomElement appSet = DeviceElement(saved, QStringLiteral("M111111111111"))
                                   .firstChildElement()
                                   .firstChildElement(QStringLiteral("AppSet"));
    QCOMPARE(AppPaths(appSet), (QStringList{ kPaint, kPaint, kSketch }));
}

// The ScreenMapping's DisbleChangeScreen mask is handed to the display table as it is read.
void TestLoadDevice::displaySwitchMaskReachesDisplayTable()
{
    class Table : public DisplaySwitchTable {
    public:
        bool enabled[kRecordCount] = { true, true, true, true, true, true, true, true, true, true };
        int ScreenCount() const override { return 3; }
        int PenDisplayIndex() const override { return 0; }
        bool SwitchEnabled(int record) const override { return enabled[record]; }
        void SetSwitchEnabled(int record, bool on) override { enabled[record] = on; }
    };

    UserFolder folder(LoadFixture(QStringLiteral("devices.xml")));
    QVERIFY(folder.isValid());
    QByteArray bytes = folder.ConfigBytes();
    bytes.replace("DisbleChangeScreen=\"0\"", "DisbleChangeScreen=\"6\"");
    QVERIFY(WriteBytes(folder.config, bytes));
    Table table;
    const auto store = folder.MakeStore();
    store->SetDisplaySwitchTable(&table);
    const auto root = NewRoot();
    QCOMPARE(store->LoadDeviceConfig(root.get(), Device(16, "M111111111111")), 1);
    QCOMPARE(QList<bool>(std::begin(table.enabled), std::begin(table.enabled) + 4),
             (QList<bool>{ true, false, false, true }));
    QCOMPARE(store->GetDisplaySwitchMask(), QStringLiteral("6"));
}

void TestLoadDevice::failuresChangeNothing_data()
{
    QTest::addColumn<QString>("config");
    QTest::addColumn<QString>("templateFile");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("withTablet");
    QTest::addColumn<QString>("log");   // a debug line the failure gives; empty: none

    const QString devices = LoadFixture(QStringLiteral("devices.xml"));
    const QString noTemplates = LoadFixture(QStringLiteral("template_without_radial.xml"));
    QTest::newRow("config.xml cut short")
        << LoadFixture(QStringLiteral("truncated.xml")) << kShippedTemplate << 16 << true
        << "^parse file failed at line \\d+,column \\d+,";
    QTest::newRow("config.xml not XML")
        << Fixture(QStringLiteral("not_xml.xml")) << kShippedTemplate << 32 << false
        << "^parse file failed at line";
    QTest::newRow("no template section for a new tablet")
        << kShippedConfig << noTemplates << 16 << true << "";
    QTest::newRow("no Template.xml")
        << kShippedConfig << QString() << 16 << true << "templatefileName open failed";
    QTest::newRow("type without template") << kShippedConfig << kShippedTemplate << 22 << true
                                           << "";
    QTest::newRow("receiver") << kShippedConfig << kShippedTemplate << 128 << false << "";
    QTest::newRow("no tablet record") << devices << kShippedTemplate << 16 << false
                                      << "no tablet record";
}

void TestLoadDevice::failuresChangeNothing()
{
    QFETCH(QString, config);
    QFETCH(QString, templateFile);
    QFETCH(int, type);
    QFETCH(bool, withTablet);
    QFETCH(QString, log);

    UserFolder folder(config, templateFile.isEmpty() ? kShippedTemplate : templateFile);
    QVERIFY(folder.isValid());
    if (templateFile.isEmpty())
        QVERIFY(QFile::remove(folder.templateFile));
    const QByteArray before = folder.ConfigBytes();
    const auto store = folder.MakeStore();
    const auto root = NewRoot(withTablet);
    if (!log.isEmpty())
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(log));

    QCOMPARE(store->LoadDeviceConfig(root.get(), Device(type, "M111111111111")), 0);
    QCOMPARE(folder.ConfigBytes(), before);
    QVERIFY(root->RemoteList.isEmpty());
    QVERIFY(!root->bRadialLoaded);
    if (withTablet) {
        QCOMPARE(Text(root->TabletData->name), QString());
        QVERIFY(root->TabletData->appConfigs.isEmpty());
    }
    QCOMPARE(store->LoadDeviceConfig(nullptr, Device(type, "M111111111111")), 0);
}

void TestLoadDevice::appBaseName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::newRow("up to the first dot") << "C:\\GIMP 2\\bin\\gimp-2.10.exe" << "gimp-2";
    QTest::newRow("case kept") << "C:\\Krita 5.1\\bin\\Krita.exe" << "Krita";
    QTest::newRow("forward slashes") << "/opt/apps/my.paint.app" << "my";
    QTest::newRow("no folder, no dot") << "inkscape" << "inkscape";
    QTest::newRow("leading dot") << "C:\\Apps\\.hidden" << "";
}

void TestLoadDevice::appBaseName()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    QCOMPARE(CXmlConfig::AppBaseName(path), name);
}

// Every byte of the records a load makes, on the shipped file and on a fixture of every kind of
// section, against digests of the records as the loader made them when it still cleared each
// record whole; a second load into a fresh root (on memory freed and scribbled over before)
// against its own digest. Both loads of a row start from the same file.
void TestLoadDevice::loadedRecordsKeepTheirBytes_data()
{
    QTest::addColumn<QString>("config");
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QStringList>("registered");
    QTest::addColumn<QByteArray>("firstDigest");
    QTest::addColumn<QByteArray>("secondDigest");

    const QString shipped = kShippedConfig;
    const QString fixture = LoadFixture(QStringLiteral("devices.xml"));
    const QStringList both = { kPaint, kSketch };
    QTest::newRow("shipped, new pen tablet")
        << shipped << 16 << QByteArray("M0123456789ab") << both
        << QByteArray("1da9befcef9cbdbb7215188edf521394090cd4cabc4bdfe0b884f4a840b3c0d2")
        << QByteArray("10d6b6ef4959193df56e01e0e97809b36361b31ee24604020786d05cc7653225");
    QTest::newRow("shipped, new pen display")
        << shipped << int(DeviceType::Display24) << QByteArray("M0123456789ac") << both
        << QByteArray("62f51e2fc86b04ee6799c63e8775e43c51cd684ca96cf5d0dc6a99546debf700")
        << QByteArray("68f4ac25202892df564772853974ac3a7e8c041117847f30ec9476775a969a36");
    QTest::newRow("shipped, new remote")
        << shipped << 32 << QByteArray("M0123456789ad") << both
        << QByteArray("b9f6f32e08d777dc73cc82cebc2b77752ec69673b458fd52be68c09c5d661b68")
        << QByteArray("b9f6f32e08d777dc73cc82cebc2b77752ec69673b458fd52be68c09c5d661b68");
    QTest::newRow("fixture, pen tablet")
        << fixture << 16 << QByteArray("M111111111111") << both
        << QByteArray("8238d67c3b4b3942d5d1d555df5fbd37bf368009096c6697c73a368ea8c5f325")
        << QByteArray("8238d67c3b4b3942d5d1d555df5fbd37bf368009096c6697c73a368ea8c5f325");
    // One application only: the fixture's App elements hold only some parts of a configuration,
    // and an application added beside them would be written into one of them.
    QTest::newRow("fixture, remote")
        << fixture << 32 << QByteArray("M222222222222") << QStringList{ kPaint }
        << QByteArray("4b23da24b938774f970e7582abdd8f4fef8ef5f77e2ee888812ee5a8883b6fa5")
        << QByteArray("4b23da24b938774f970e7582abdd8f4fef8ef5f77e2ee888812ee5a8883b6fa5");
}

void TestLoadDevice::loadedRecordsKeepTheirBytes()
{
    QFETCH(QString, config);
    QFETCH(int, type);
    QFETCH(QByteArray, key);
    QFETCH(QStringList, registered);
    QFETCH(QByteArray, firstDigest);
    QFETCH(QByteArray, secondDigest);

    CGlobalData::g_Applist = registered;
    UserFolder folder(config);
    QVERIFY(folder.isValid());
    QVERIFY(folder.WriteProfile(QStringLiteral("sketch.xml"), Profile(5, 2)));
    const SUBDEVICE device = Device(type, key.constData());
    const bool pen = !DeviceType::isRemote(type);
    const QByteArray original = folder.ConfigBytes();

    const auto first = NewRoot(pen);
    QCOMPARE(folder.MakeStore()->LoadDeviceConfig(first.get(), device), 1);
    const QByteArray firstLoaded = RecordsDigest(*first);
    QCOMPARE(firstLoaded, firstDigest);

    QVERIFY(WriteBytes(folder.config, original));
    ScribbleFreedRecords();
    const auto second = NewRoot(pen);
    QCOMPARE(folder.MakeStore()->LoadDeviceConfig(second.get(), device), 1);
    QCOMPARE(RecordsDigest(*second), firstLoaded);

    // A reload of the file the first load wrote, into the first root.
    QCOMPARE(folder.MakeStore()->LoadDeviceConfig(first.get(), device), 1);
    QCOMPARE(RecordsDigest(*first), secondDigest);
}

QTEST_GUILESS_MAIN(TestLoadDevice)

#include "LoadDeviceTest.moc"
