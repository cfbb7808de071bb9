// The ready-made application profiles: reading a part of apps/<name>.xml into a record,
// the name rules and g_mapAppProfiles.

#include "SettingsTestUtil.h"
#include "tests/support/TestLocations.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <memory>

using namespace SettingsTest;

namespace {

const QString kFixtureApps = QString::fromStdString(stylora::test::SourcePath("tests/fixtures/settings/apps/"));

QString Text(const char* field)
{
    return QString::fromUtf8(field);
}

// A profile with one part whose CurrentSet holds body.
QByteArray Profile(const char* part, const QString& body)
{
    return QStringLiteral("<AppProfile><%1><CurrentSet>%2</CurrentSet></%1></AppProfile>")
        .arg(QLatin1String(part), body)
        .toUtf8();
}

QByteArray TabletAndRemote(const QString& tabletBody = QString())
{
    return QStringLiteral("<AppProfile><Tablet><CurrentSet>%1</CurrentSet></Tablet>"
                          "<Remote><CurrentSet/></Remote></AppProfile>")
        .arg(tabletBody)
        .toUtf8();
}

template <class Record>
bool AllBytesAre(const Record& record, unsigned char value)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
    for (std::size_t i = 0; i < sizeof(Record); ++i) {
        if (bytes[i] != value)
            return false;
    }
    return true;
}

template <class Record>
void Fill(Record& record, unsigned char value)
{
    std::memset(static_cast<void*>(&record), value, sizeof(Record));
}

} // namespace

class TestProfiles : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void readsTabletPart();
    void readsRemotePart();
    void tilt_data();
    void tilt();
    void overLongTextsAreCut();
    void failures_data();
    void failures();
    void emptyArgumentsLeaveRecordAlone();

    void profileFileName_data();
    void profileFileName();
    void appProfileKey_data();
    void appProfileKey();
    void appDisplayName_data();
    void appDisplayName();

    void loadAppProfiles();
    void profileReplacedUnderItsKeyIsFreedOnce();

private:
    QString WriteProfile(const QString& name, const QByteArray& bytes);

    QTemporaryDir* m_dir = nullptr;
    QString m_apps;
};

void TestProfiles::init()
{
    m_dir = new QTemporaryDir();
    QVERIFY(m_dir->isValid());
    m_apps = m_dir->path() + QStringLiteral("/apps/");
    QVERIFY(QDir().mkpath(m_apps));
    g_mapAppProfiles.clear();
}

void TestProfiles::cleanup()
{
    g_mapAppProfiles.clear();
    delete m_dir;
    m_dir = nullptr;
}

QString TestProfiles::WriteProfile(const QString& name, const QByteArray& bytes)
{
    const QString path = m_apps + name;
    if (!WriteBytes(path, bytes))
        return QString();
    return path;
}

void TestProfiles::readsTabletPart()
{
    CXmlConfig store = MakeStore(QString());
    auto config = std::make_unique<TABLETAPPCONFIG>();
    Fill(*config, 0xA5);
    QVERIFY(store.LoadTabletAppProfile(QStringLiteral("paint"), kFixtureApps, config.get(),
                                       false));

    // The first Tablet part and its first CurrentSet only.
    QCOMPARE(config->color, qint16(3));
    QCOMPARE(config->colorbright, qint16(2));
    QCOMPARE(config->TablePC, quint8(1));   // any non-zero number
    QCOMPARE(Text(config->path), QString());

    const PENXMLDATA& large = config->LargePen;
    QCOMPARE(large.Tilt, 1.5f);
    QCOMPARE(large.PenBtn[0].func.id, qint16(7));
    QCOMPARE(large.PenBtn[1].func.Actid, qint16(102));
    QCOMPARE(large.PenBtn[2].func.id, qint16(0));   // not in the file: zero
    QCOMPARE(Text(large.PenBtn[3].func.text), QStringLiteral("2|Undo|Ctrl+Z|162:29+90:44"));
    QCOMPARE(large.Pen.p0, 0.1f);
    QCOMPARE(large.Pen.py, 0.6f);
    QCOMPARE(large.Erase.p2, 1.0f);

    const PENXMLDATA& thin = config->ThinPen;
    QCOMPARE(thin.Tilt, 1.0f);                       // 2.5 is out of range
    QCOMPARE(thin.PenBtn[1].func.Actid, qint16(0));  // the thin pen has no PenBtn1
    QCOMPARE(thin.PenBtn[2].func.Actid, qint16(102));

    QCOMPARE(config->K[0].func.Actid, qint16(515));
    QCOMPARE(config->K[0].Motid, qint16(1));
    QCOMPARE(config->K[1].Show, quint8(1));          // Show="7"
    QCOMPARE(Text(config->K[1].func.text), QStringLiteral("2|Brush|B|66:48"));
    QCOMPARE(Text(config->K[2].func.text), QString());   // a Key without text
    QCOMPARE(config->K[2].Motid, qint16(0));
    QCOMPARE(config->K[19].Motid, qint16(20));
    QCOMPARE(Text(config->K[19].func.text), QStringLiteral("last"));   // the 21st is ignored
    QVERIFY(config->next == nullptr);
}

void TestProfiles::readsRemotePart()
{
    CXmlConfig store = MakeStore(QString());
    auto config = std::make_unique<REMOTEAPPCONFIG>();
    Fill(*config, 0x5A);
    QVERIFY(store.LoadRemoteAppProfile(QStringLiteral("paint"), kFixtureApps, config.get()));

    QCOMPARE(config->wid, qint16(3));
    QCOMPARE(config->id, qint16(0));
    QCOMPARE(config->curID, qint16(0));
    QCOMPARE(Text(config->path), QString());

    QCOMPARE(config->Set[1].enable, quint8(1));
    QCOMPARE(Text(config->Set[1].name), QStringLiteral("Layers"));
    QCOMPARE(config->Set[1].Key[0].Actid, qint16(516));
    QCOMPARE(Text(config->Set[1].Key[1].text), QStringLiteral("2|Copy|Ctrl+C|162:29+67:46"));
    // Set id 5 and the element that is not a Set are ignored.
    for (int s : { 0, 2, 3, 4 }) {
        QCOMPARE(config->Set[s].enable, quint8(0));
        QCOMPARE(Text(config->Set[s].name), QString());
        QCOMPARE(config->Set[s].Key[0].Actid, qint16(0));
    }

    QCOMPARE(config->R[0].id, qint16(1));
    QCOMPARE(config->R[0].speed, qint16(4));
    QCOMPARE(Text(config->R[0].name), QStringLiteral("Scroll"));
    QCOMPARE(config->R[1].enable, quint8(0));
    QCOMPARE(Text(config->R[1].text), QString());    // id 3: its text is not read
    QCOMPARE(Text(config->R[2].text), QStringLiteral("4|Size|[|]|219:26|221:27"));
    QCOMPARE(config->R[3].orderid, qint16(4));       // the fifth RingMode is ignored
    QCOMPARE(Text(config->R[3].name), QStringLiteral("Off"));
    QVERIFY(config->next == nullptr);
}

void TestProfiles::tilt_data()
{
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<float>("tilt");

    QTest::newRow("1.5") << "Tilt=\"1.5\"" << 1.5f;
    QTest::newRow("lower bound") << "Tilt=\"1\"" << 1.0f;
    QTest::newRow("upper bound") << "Tilt=\"2.0\"" << 2.0f;
    QTest::newRow("2.5 above the range") << "Tilt=\"2.5\"" << 1.0f;
    QTest::newRow("0.5 below the range") << "Tilt=\"0.5\"" << 1.0f;
    QTest::newRow("missing") << "" << 1.0f;
    QTest::newRow("not a number") << "Tilt=\"steep\"" << 1.0f;
    QTest::newRow("nan") << "Tilt=\"nan\"" << 1.0f;
    QTest::newRow("inf") << "Tilt=\"inf\"" << 1.0f;
}

void TestProfiles::tilt()
{
    QFETCH(QString, attribute);
    QFETCH(float, tilt);

    const QString body = QStringLiteral("<LargePen %1/><ThinPen %1/>").arg(attribute);
    QVERIFY(!WriteProfile(QStringLiteral("tilt.xml"), Profile("Tablet", body)).isEmpty());
    CXmlConfig store = MakeStore(QString());
    auto config = std::make_unique<TABLETAPPCONFIG>();
    QVERIFY(store.LoadTabletAppProfile(QStringLiteral("tilt"), m_apps, config.get(), false));
    QCOMPARE(config->LargePen.Tilt, tilt);
    QCOMPARE(config->ThinPen.Tilt, tilt);
}

void TestProfiles::overLongTextsAreCut()
{
    // 3000 two-byte characters: cut at a character boundary within each field.
    const QString longText(3000, QChar(0x00e9));
    const QString tablet = QStringLiteral("<K><Key id=\"2\" Actid=\"2\">%1</Key></K>"
                                          "<LargePen><PenBtn2 id=\"2\">%1</PenBtn2></LargePen>")
                               .arg(longText);
    const QString remote = QStringLiteral("<K><Set id=\"0\" name=\"%1\"><Key>%1</Key></Set></K>"
                                          "<R><RingMode id=\"4\" name=\"%1\">%1</RingMode></R>")
                               .arg(longText);
    const QByteArray bytes = QStringLiteral("<AppProfile><Tablet><CurrentSet>%1</CurrentSet>"
                                            "</Tablet><Remote><CurrentSet>%2</CurrentSet>"
                                            "</Remote></AppProfile>")
                                 .arg(tablet, remote)
                                 .toUtf8();
    QVERIFY(!WriteProfile(QStringLiteral("long.xml"), bytes).isEmpty());

    CXmlConfig store = MakeStore(QString());
    auto tabletConfig = std::make_unique<TABLETAPPCONFIG>();
    QVERIFY(store.LoadTabletAppProfile(QStringLiteral("long"), m_apps, tabletConfig.get(),
                                       false));
    auto remoteConfig = std::make_unique<REMOTEAPPCONFIG>();
    QVERIFY(store.LoadRemoteAppProfile(QStringLiteral("long"), m_apps, remoteConfig.get()));

    struct Field {
        const char* name;
        const char* text;
        std::size_t size;
    };
    const Field fields[] = {
        { "express key", tabletConfig->K[0].func.text, sizeof(tabletConfig->K[0].func.text) },
        { "pen button", tabletConfig->LargePen.PenBtn[2].func.text,
          sizeof(tabletConfig->LargePen.PenBtn[2].func.text) },
        { "set name", remoteConfig->Set[0].name, sizeof(remoteConfig->Set[0].name) },
        { "remote key", remoteConfig->Set[0].Key[0].text, sizeof(remoteConfig->Set[0].Key[0].text) },
        { "ring name", remoteConfig->R[0].name, sizeof(remoteConfig->R[0].name) },
        { "ring text", remoteConfig->R[0].text, sizeof(remoteConfig->R[0].text) },
    };
    for (const Field& field : fields) {
        const std::size_t length = ::strnlen(field.text, field.size);
        QVERIFY2(length < field.size, field.name);           // terminated inside the field
        QVERIFY2(length + 2 >= field.size, field.name);      // as much as fits
        QVERIFY2(length % 2 == 0, field.name);               // no character split
        QCOMPARE(QString::fromUtf8(field.text, qsizetype(length)),
                 longText.left(qsizetype(length / 2)));
    }
}

void TestProfiles::failures_data()
{
    QTest::addColumn<QByteArray>("file");   // empty: no file
    QTest::addColumn<bool>("display");
    QTest::addColumn<QString>("log");

    QTest::newRow("no such file") << QByteArray() << false << "is not Exist\\.";
    QTest::newRow("not XML") << QByteArray("<AppProfile><Tablet>") << false
                             << "parse file failed at line \\d+,column \\d+,";
    QTest::newRow("no DisplayTablet part") << TabletAndRemote() << true << "";
    QTest::newRow("no Remote part") << Profile("Tablet", QString()) << false << "remote";
    QTest::newRow("empty profile") << QByteArray("<AppProfile/>") << false << "";
    QTest::newRow("part of another case") << Profile("tablet", QString()) << false << "";
}

void TestProfiles::failures()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, display);
    QFETCH(QString, log);

    if (!file.isEmpty())
        QVERIFY(!WriteProfile(QStringLiteral("broken.xml"), file).isEmpty());
    const bool remote = log == QLatin1String("remote");
    if (!log.isEmpty() && !remote)
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(log));

    CXmlConfig store = MakeStore(QString());
    if (remote) {
        auto config = std::make_unique<REMOTEAPPCONFIG>();
        Fill(*config, 0x5A);
        QVERIFY(!store.LoadRemoteAppProfile(QStringLiteral("broken"), m_apps, config.get()));
        QVERIFY(AllBytesAre(*config, 0));
    } else {
        auto config = std::make_unique<TABLETAPPCONFIG>();
        Fill(*config, 0x5A);
        QVERIFY(!store.LoadTabletAppProfile(QStringLiteral("broken"), m_apps, config.get(),
                                            display));
        QVERIFY(AllBytesAre(*config, 0));
    }
}

void TestProfiles::emptyArgumentsLeaveRecordAlone()
{
    CXmlConfig store = MakeStore(QString());
    auto tablet = std::make_unique<TABLETAPPCONFIG>();
    auto remote = std::make_unique<REMOTEAPPCONFIG>();
    Fill(*tablet, 0x5A);
    Fill(*remote, 0x5A);
    QVERIFY(!store.LoadTabletAppProfile(QString(), kFixtureApps, tablet.get(), false));
    QVERIFY(!store.LoadTabletAppProfile(QStringLiteral("paint"), QString(), tablet.get(), false));
    QVERIFY(!store.LoadTabletAppProfile(QStringLiteral("paint"), kFixtureApps, nullptr, false));
    QVERIFY(!store.LoadRemoteAppProfile(QString(), kFixtureApps, remote.get()));
    QVERIFY(!store.LoadRemoteAppProfile(QStringLiteral("paint"), QString(), remote.get()));
    QVERIFY(!store.LoadRemoteAppProfile(QStringLiteral("paint"), kFixtureApps, nullptr));
    QVERIFY(AllBytesAre(*tablet, 0x5A));
    QVERIFY(AllBytesAre(*remote, 0x5A));
}

void TestProfiles::profileFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");

    QTest::newRow("Painter x64") << "Painter 2019 x64" << "Painter";
    QTest::newRow("Painter x86") << "Corel Painter 2023 x86" << "Painter";
    QTest::newRow("Painter without platform") << "Painter 2019" << "Painter 2019";
    QTest::newRow("Rebelle") << "Rebelle 5 Pro" << "Rebelle";
    QTest::newRow("Painter 20 and Rebelle") << "Painter 2019 Rebelle" << "Painter 2019 Rebelle";
    QTest::newRow("lower-case painter") << "painter 2019 x64" << "painter 2019 x64";
    QTest::newRow("other") << "krita" << "krita";
}

void TestProfiles::profileFileName()
{
    QFETCH(QString, name);
    QFETCH(QString, file);
    QCOMPARE(CXmlConfig::ProfileFileName(name), file);
}

void TestProfiles::appProfileKey_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("key");

    QTest::newRow("Painter x64") << "D:\\Tools\\Painter 2023 x64.exe" << "painter";
    QTest::newRow("Painter without platform") << "D:\\Tools\\Painter 2023.exe" << "painter 2023";
    QTest::newRow("lower-case painter") << "painter 2023 x64.exe" << "painter 2023 x64";
    QTest::newRow("two dots") << "D:\\Tools\\My.Editor.exe" << "my.editor";
    QTest::newRow("no dot") << "C:\\Apps\\Krita" << "krita";
    QTest::newRow("folder with dots") << "C:\\Krita 5.1\\bin\\Krita.exe" << "krita";
    QTest::newRow("forward slashes") << "/opt/krita-5.2/bin/Krita" << "krita";
    QTest::newRow("mixed separators") << "C:/Program Files\\GIMP 2/bin/gimp-2.10.exe"
                                      << "gimp-2.10";
}

void TestProfiles::appProfileKey()
{
    QFETCH(QString, path);
    QFETCH(QString, key);
    QCOMPARE(CXmlConfig::AppProfileKey(path), key);
}

void TestProfiles::appDisplayName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("noteName"); // no entry when null
    QTest::addColumn<QString>("shown");

    QTest::newRow("catch-all") << "Other.app" << QString() << "OTHER";
    QTest::newRow("catch-all with a name") << "Other.app" << "All others" << "All others";
    QTest::newRow("entry with an empty name") << "Other.app" << "" << "OTHER";
    QTest::newRow("Painter not folded") << "D:\\Tools\\Painter 2023 x64.exe"
                                                            << QString() << "PAINTER 2023 X64";
    QTest::newRow("no dot, slashes") << "/opt/krita-5.2/bin/krita" << QString() << "KRITA";
    QTest::newRow("named") << "C:\\Apps\\Krita.exe" << "Krita Studio" << "Krita Studio";
}

void TestProfiles::appDisplayName()
{
    QFETCH(QString, path);
    QFETCH(QString, noteName);
    QFETCH(QString, shown);
    g_mapAppListNotes.clear();
    if (!noteName.isNull())
        g_mapAppListNotes.insert(path, AppListNote{ noteName, QStringLiteral("notes"), false });
    // Another application's entry is not this one's.
    g_mapAppListNotes.insert(path + QStringLiteral(".other"), AppListNote{ QStringLiteral("Wrong"), QString(), false });
    QCOMPARE(CXmlConfig::AppDisplayName(path), shown);
    g_mapAppListNotes.clear();
}

void TestProfiles::loadAppProfiles()
{
    const QByteArray both = TabletAndRemote(QStringLiteral("<color id=\"4\"/>"));
    const QByteArray withDisplay = QByteArrayLiteral(
        "<AppProfile><Tablet><CurrentSet/></Tablet>"
        "<DisplayTablet><CurrentSet><color id=\"6\"/></CurrentSet></DisplayTablet>"
        "<Remote><CurrentSet><R wid=\"2\"/></CurrentSet></Remote></AppProfile>");
    QVERIFY(!WriteProfile(QStringLiteral("Paint.xml"), both).isEmpty());
    QVERIFY(!WriteProfile(QStringLiteral("Display.xml"), withDisplay).isEmpty());
    QVERIFY(!WriteProfile(QStringLiteral("paint.xml.bak"), both).isEmpty());
    QVERIFY(!WriteProfile(QStringLiteral("upper.XML"), both).isEmpty());
    QVERIFY(!WriteProfile(QStringLiteral("tabletonly.xml"), Profile("Tablet", QString()))
                 .isEmpty());
    QVERIFY(!WriteProfile(QStringLiteral("remoteonly.xml"), Profile("Remote", QString()))
                 .isEmpty());
    QVERIFY(!WriteProfile(QStringLiteral("broken.xml"), QByteArray("<AppProfile>")).isEmpty());
    QVERIFY(QDir().mkpath(m_apps + QStringLiteral("folder.xml")));

    CXmlConfig store(QString(), QString(), m_apps);   // the constructor reads the profiles
    QCOMPARE(g_mapAppProfiles.keys(), (QStringList{ QStringLiteral("display"),
                                                    QStringLiteral("paint") }));

    const APPPROFILE paint = g_mapAppProfiles.value(CXmlConfig::AppProfileKey(
        QStringLiteral("C:\\Program Files\\Paint\\PAINT.exe")));
    QVERIFY(paint.tablet && paint.display && paint.remote);
    QCOMPARE(paint.tablet->color, qint16(4));
    QCOMPARE(Text(paint.tablet->path), m_apps);
    QCOMPARE(Text(paint.remote->path), m_apps);
    QVERIFY(AllBytesAre(*paint.display, 0));   // no DisplayTablet part: present, all zero

    const APPPROFILE display = g_mapAppProfiles.value(QStringLiteral("display"));
    QCOMPARE(display.display->color, qint16(6));
    QCOMPARE(Text(display.display->path), m_apps);
    QCOMPARE(display.remote->wid, qint16(2));

    CXmlConfig noFolder{ QString(), QString(), QString() };
    QCOMPARE(noFolder.LoadAppProfiles(), 0);
}

void TestProfiles::profileReplacedUnderItsKeyIsFreedOnce()
{
    QVERIFY(!WriteProfile(QStringLiteral("Paint.xml"),
                          TabletAndRemote(QStringLiteral("<color id=\"1\"/>"))).isEmpty());
    QVERIFY(!WriteProfile(QStringLiteral("paint.xml"),
                          TabletAndRemote(QStringLiteral("<color id=\"2\"/>"))).isEmpty());
    CXmlConfig store(QString(), QString(), m_apps);
    QCOMPARE(g_mapAppProfiles.size(), 1);
    const std::weak_ptr<TABLETAPPCONFIG> first = g_mapAppProfiles.value(QStringLiteral("paint"))
                                                     .tablet;
    QCOMPARE(store.LoadAppProfiles(), 1);   // every profile read again replaces its entry
    QCOMPARE(g_mapAppProfiles.size(), 1);
    QVERIFY(first.expired());   // the replaced profile is freed (and only once: ASan)
    const qint16 color = g_mapAppProfiles.value(QStringLiteral("paint")).tablet->color;
    QVERIFY(color == 1 || color == 2);
}

QTEST_GUILESS_MAIN(TestProfiles)

#include "ProfilesTest.moc"
