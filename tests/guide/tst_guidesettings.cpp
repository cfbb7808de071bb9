// The setup guide's settings files: the start-up check and copy of the shipped folder, the
// load of a device's element, and the writers of the wizard's finish, on small files in a
// temporary user and program folder.

#include "guide/CXmlConfig.h"
#include "guide/GuideAppList.h"
#include "guide/StartupConfig.h"
#include "platform/Registry.h"
#include "settings/SettingsFolders.h"
#include "tests/support/LogCapture.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstring>
#include <optional>
#include <sys/resource.h>
#include <unistd.h>

using guide::CXmlConfig;
using guide::DEVICEXMLDATA;
using guide::REMOTEXMLDATA;
using guide::StartupConfig;
using guide::SUBDEVICE;
using guide::TABLETXMLDATA;

namespace {

// Each key serves both as an element name inside Config and as a group name in dialogpos.ini. An
// XML name cannot start with a digit, so the leading letter has to stay. The XML literals further
// down repeat these keys as plain text, so a key changed here must change there too.
const char kTabletKey[] = "M0011223344aa";
const char kRemoteKey[] = "M00112233bb01";
const char kRemoteKey2[] = "M00112233bb02";
const char kDisplayKey[] = "M00112233dd48";

// RemoteTemplate holds two Remote children that differ on purpose: only the second has an id
// attribute. A test can therefore tell from a created element which of the two was copied.
const QByteArray kTemplateXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<Templates>
  <TabletTemplate>
    <Tablet><Hardware><DeviceRingNum>1</DeviceRingNum><DeviceKeyNum>8</DeviceKeyNum></Hardware>
      <Preference><ScreenMapping id="0"><SX>0</SX><SY>0</SY><SW>0</SW><SH>0</SH></ScreenMapping>
        <TabletPannel Orientation="0"><TX>0</TX><TY>0</TY><TW>0</TW><TH>0</TH></TabletPannel>
        <DisableInfo>0</DisableInfo><DisableQuickKey>0</DisableQuickKey>
        <DisablePressure>0</DisablePressure><RotateDisableKey>0</RotateDisableKey><PictureFiles/>
      </Preference></Tablet>
  </TabletTemplate>
  <DisplayTabletTemplate><DisplayTablet><Hardware/></DisplayTablet></DisplayTabletTemplate>
  <RemoteTemplate><Remote name="old" rotation="1"/><Remote name="" rotation="0" id="0"/></RemoteTemplate>
  <RadialTemplate><Radial lock="0"/></RadialTemplate>
</Templates>
)";

// A pen tablet's element with values in every place the guide reads.
const QByteArray kTabletElement = R"(<M0011223344aa><Tablet>
      <Hardware><DeviceControl>3</DeviceControl><DeviceTrackPad>1</DeviceTrackPad>
        <DeviceRingNum>2</DeviceRingNum><DeviceKeyNum>6</DeviceKeyNum><Other>9</Other></Hardware>
      <Preference>
        <ScreenMapping id="2"><SX>10</SX><SY>20</SY><SW>1920</SW><SH>1080</SH><Keep>7</Keep></ScreenMapping>
        <TabletPannel Orientation="1"><TX>1</TX><TY>2</TY><TW>300</TW><TH>200</TH></TabletPannel>
        <DisableInfo>1</DisableInfo><DisableQuickKey>0</DisableQuickKey>
        <DisablePressure>abc</DisablePressure><RotateDisableKey>1</RotateDisableKey>
        <PictureFiles><P X="12.7" Y="-3.9" W="100" H="50"/><P X="1" Y="1" W="1" H="1"/>
          <P X="2" Y="2" W="2" H="2"/><P X="3" Y="3" W="3" H="3"/><P X="4" Y="4" W="4" H="4"/>
          <P X="5" Y="5" W="5" H="5"/><P X="6" Y="6" W="6" H="6"/><P X="7" Y="7" W="7" H="7"/>
        </PictureFiles>
      </Preference></Tablet></M0011223344aa>)";

// config.xml with the given device elements inside Config and the given AppList paths.
QByteArray ConfigXml(const QByteArray& devices, const QStringList& apps = {},
                     const QByteArray& version = "1.3.4.2", bool radial = true)
{
    // The paths go in without XML escaping, so a test path must not contain characters such as &
    // or <.
    QByteArray list;
    for (const QString& app : apps)
        list += "<path>" + app.toUtf8() + "</path>";
    // With radial set to false the RadialConfig element is still there but empty, which is the
    // state in which a load has to fetch a Radial from the template.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Settings>\n  <Config version=\"" + version
        + "\">" + devices + "</Config>\n  <RadialConfig>" + (radial ? "<Radial/>" : "")
        + "</RadialConfig>\n  <AppList>" + list + "</AppList>\n</Settings>\n";
}

// Creates the parent folders first, so a test can write into the program folder or a sub-folder
// that init() has not made.
bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // Opening for writing empties an existing file, and without the text flag line ends are
    // written as given, so the fixtures with \r\n reach the disk byte for byte.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened reads as "<missing>", which keeps it apart from an empty file in a
// failed comparison.
QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Builds the description of a connected device that LoadDeviceConfig takes. The type number
// selects the kind: the tests use 16 for a pen tablet, 32 and 33 for remotes, 48 and 50 for pen
// displays and 128 for a receiver.
SUBDEVICE Device(int type, const char* key)
{
    SUBDEVICE device;
    device.Type = static_cast<std::uint8_t>(type);
    // At most size minus one characters are copied, so the last byte of Mac keeps the value the
    // default construction gave it.
    std::strncpy(device.Mac, key, sizeof device.Mac - 1);
    // The bytes run from 0xA0 to 0xA5, all different, so a check of Address[5] against 0xA5 also
    // notices a shifted or shortened copy.
    for (int i = 0; i < 6; ++i)
        device.Address[i] = static_cast<std::uint8_t>(0xA0 + i);
    return device;
}

// Parses the file from disk again on each call, so a test sees what was really saved and not what
// the store holds in memory. The result is the first element below the device's key, for example
// Remote or Tablet. All calls share one document, so take what you need from a returned element
// before calling again.
QDomElement DeviceSection(const QString& configFile, const QString& key)
{
    static QDomDocument document;   // keeps the returned element's document alive
    QFile file(configFile);
    // A null element has an empty tag name and empty attributes, so an unreadable file shows up as
    // a failed comparison in the test and not as a crash.
    if (!file.open(QIODevice::ReadOnly) || !document.setContent(&file))
        return {};
    return document.documentElement().firstChildElement("Config").firstChildElement(key).firstChildElement();
}

// Makes every write of a regular file beyond limit bytes fail, as a full disk does, while it
// lives.
class FileSizeLimit {
public:
    // The limit applies to the whole process, so everything written during the guard's life is
    // affected, not only the code under test. Keep the guarded block small.
    explicit FileSizeLimit(rlim_t limit)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        // Going past the limit raises SIGXFSZ, which ends the process by default. With the signal
        // ignored the write call returns an error instead, which is what the code under test has
        // to handle.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = m_old;
        // Only the soft limit is lowered. An ordinary process may raise that again up to the hard
        // limit, but could not raise a lowered hard limit, and the destructor would then fail to
        // restore it.
        lowered.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    // The limit is lifted before the signal handler comes back, so there is no moment in which a
    // long write could end the process.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    // A copy would restore the limit when it is destroyed, while the first guard is still meant to
    // be in force.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old {};
    void (*m_oldHandler)(int) = nullptr;
};

} // namespace

// Qt Test runs the private slots in the order of their declaration and pairs a slot with the one
// of the same name ending in _data, which supplies its rows. The helpers sit in a plain private
// section so that they are not taken for tests.
class GuideSettingsTest : public QObject {
    Q_OBJECT

private slots:
    // Both run around every data row, not just once per test function, so each row starts with a
    // new folder tree.
    void init();
    void cleanup();

    void startupCheck_data();
    void startupCheck();
    void copyKeepsEveryFileWhole();
    void firstStartInANewHome();

    void remoteElementsAndNames();
    void remoteRotation_data();
    void remoteRotation();
    void typesWithoutReadableValues_data();
    void typesWithoutReadableValues();
    void radialCheckedOncePerContainer();
    void unreadableConfigIsNeverWritten();

    void penTabletLoadAndSave();
    void appListMerge_data();
    void appListMerge();
    void lastScreenMapping();
    void lastScreenMappingKeepsTheFile();
    void savesKeepAttributeOrderAndComments();
    void penDisplaySurvivesSaveAll();
    void failedWritesKeepConfigWhole_data();
    void failedWritesKeepConfigWhole();

private:
    QString userFile(const QString& name) const { return m_user + u'/' + name; }
    QString shippedFile(const QString& name) const { return m_program + "/config/" + name; }
    QString xmlVersion() const;

    // A pointer, because each row needs a new directory: init() creates it and cleanup() deletes
    // it, which also removes the tree on disk.
    QTemporaryDir* m_home = nullptr;
    QString m_user;
    QString m_program;
};

void GuideSettingsTest::init()
{
    m_home = new QTemporaryDir;
    QVERIFY(m_home->isValid());
    // The user and program folders are siblings in the temporary directory, so a copy from one to
    // the other never meets its own output.
    m_user = m_home->filePath("user");
    m_program = m_home->filePath("program");
    // Only the user folder is made here. The program folder appears when a test writes a shipped
    // file, so tests that need none run without it.
    QVERIFY(QDir().mkpath(m_user));
    // The folders and the registry location are process-wide settings, so they must be set before
    // any store or start-up code runs and taken back in cleanup().
    SettingsFolders::SetUserFolder(m_user);
    SettingsFolders::SetProgramFolder(m_program);
    platform::Registry::setStorageDirectory(QFile::encodeName(m_home->filePath("registry")).toStdString());
    // Every test starts with a complete Template.xml and without a config.xml; a test that needs a
    // config.xml writes its own.
    QVERIFY(WriteBytes(userFile("Template.xml"), kTemplateXml));
    // The application list is a global that tests fill directly. It is emptied here and in
    // cleanup(), so that no row merges the paths of another.
    guide::g_Applist.clear();
}

// Runs after a failed test as well, which is why the global state is taken back here and not at
// the end of each test.
void GuideSettingsTest::cleanup()
{
    SettingsFolders::SetUserFolder({});
    SettingsFolders::SetProgramFolder({});
    platform::Registry::setStorageDirectory({});
    guide::g_Applist.clear();
    delete m_home;
    m_home = nullptr;
}

QString GuideSettingsTest::xmlVersion() const
{
    std::string value;
    if (platform::Registry::readString(platform::RegHive::CurrentUser, "Software\\Stylora", "xmlversion", value)
        != platform::RegStatus::Ok) {
        return QStringLiteral("<none>");
    }
    return QString::fromStdString(value);
}

void GuideSettingsTest::startupCheck_data()
{
    QTest::addColumn<QByteArray>("userConfig");   // "<missing>": none
    QTest::addColumn<bool>("passes");
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("keptCopy");

    const QByteArray devices = "<M0011223344aa><Tablet/></M0011223344aa>";
    QTest::newRow("equal versions") << ConfigXml(devices, {}, "1.3.4.9") << true << 0 << false;
    QTest::newRow("differ after the last dot") << ConfigXml(devices, {}, "1.3.4.2") << false << 104 << true;
    QTest::newRow("does not parse") << QByteArray("<Settings><Config version=\"1.3.4.9\">") << false << 102
                                    << true;
    QTest::newRow("no version attribute") << QByteArray("<Settings><Config/></Settings>") << false << 105
                                          << true;
    // The check fails here too, but there is no file of the user's to keep, so this is the one
    // failing row that expects no dated copy.
    QTest::newRow("missing") << QByteArray("<missing>") << false << 101 << false;
}

// The shipped version always reaches the registry; a failed check keeps the user's file under
// a dated name and copies the shipped folder, a passed one copies nothing.
void GuideSettingsTest::startupCheck()
{
    QFETCH(QByteArray, userConfig);
    QFETCH(bool, passes);
    QFETCH(int, error);
    QFETCH(bool, keptCopy);

    const QByteArray shipped = ConfigXml("", {}, "1.3.4.9");
    QVERIFY(WriteBytes(shippedFile("config.xml"), shipped));
    QVERIFY(WriteBytes(shippedFile("language/English.ini"), "[language]\n"));
    if (userConfig != "<missing>")
        QVERIFY(WriteBytes(userFile("config.xml"), userConfig));

    // Starts at a value no row expects, so the passing row proves that the call itself sets the
    // code to 0.
    int code = -1;
    // Has to come before CheckUserConfig(). On a failed check that call replaces the user's file
    // with the shipped one, and the version read afterwards would be equal.
    QCOMPARE(StartupConfig::GetConfigXMLFileVersion(userFile("config.xml"), code), passes);
    QCOMPARE(code, error);

    LogCapture log;
    QCOMPARE(StartupConfig::CheckUserConfig(), passes);
    QCOMPARE(xmlVersion(), QStringLiteral("1.3.4.9"));
    const QStringList kept = QDir(m_user).entryList({ "config_*.xml" }, QDir::Files);
    if (passes) {
        QCOMPARE(ReadBytes(userFile("config.xml")), userConfig);
        // The language file exists only in the shipped folder, so its absence here shows that no
        // part of the folder was copied.
        QVERIFY(!QFile::exists(userFile("language/English.ini")));
        QVERIFY(!log.info().join('\n').contains("GetConfigXMLFileVersion Error"));
        QVERIFY(kept.isEmpty());
        // The rest describes the state after a failed check and does not hold for the passing row.
        return;
    }
    QVERIFY(log.info().contains(QStringLiteral("GetConfigXMLFileVersion Error %1").arg(error)));
    QCOMPARE(ReadBytes(userFile("config.xml")), shipped);
    QCOMPARE(ReadBytes(userFile("language/English.ini")), QByteArray("[language]\n"));
    QCOMPARE(ReadBytes(userFile("Template.xml")), kTemplateXml);   // not shipped: left alone
    QCOMPARE(kept.size(), keptCopy ? 1 : 0);
    if (keptCopy) {
        // The name carries the current time, so only its shape can be compared: digit groups of
        // 4-2-2, an underscore, then 2-2-2.
        QVERIFY(QRegularExpression("^config_\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d\\.xml$")
                    .match(kept.first()).hasMatch());
        QCOMPARE(ReadBytes(userFile(kept.first())), userConfig);
    }
}

// Hidden entries and sub-folders are copied; a copy that fails part-way (the disk full at the
// second file) leaves every target whole, old or new, and no temporary file behind.
void GuideSettingsTest::copyKeepsEveryFileWhole()
{
    const QString from = m_home->filePath("from");
    // With 8192 bytes this is the one source file above the limit of 4096 set below; the others
    // are a few bytes long and still fit.
    const QByteArray big(8192, 'n');
    QVERIFY(WriteBytes(from + "/a.ini", "new a"));
    QVERIFY(WriteBytes(from + "/b.ini", big));
    QVERIFY(WriteBytes(from + "/c.ini", "new c"));
    QVERIFY(WriteBytes(from + "/.hidden", "hidden"));
    QVERIFY(WriteBytes(from + "/sub/d.ini", "new d"));
    QVERIFY(WriteBytes(userFile("a.ini"), "old a"));
    QVERIFY(WriteBytes(userFile("b.ini"), "old b"));
    QVERIFY(WriteBytes(userFile("c.ini"), "old c"));

    {
        // The inner block ends the limit before the checks, so the second, successful copy further
        // down can write the big file.
        FileSizeLimit fullDisk(4096);
        QVERIFY(!StartupConfig::CopyDirectory(from, m_user, true));
    }
    // The names are handled in the order .hidden, a.ini, b.ini, c.ini. The first two are replaced,
    // b.ini fails and keeps its old text, and c.ini is not reached because the copy stops at the
    // first failure.
    QCOMPARE(ReadBytes(userFile(".hidden")), QByteArray("hidden"));   // names sort ".hidden" first
    QCOMPARE(ReadBytes(userFile("a.ini")), QByteArray("new a"));
    QCOMPARE(ReadBytes(userFile("b.ini")), QByteArray("old b"));
    QCOMPARE(ReadBytes(userFile("c.ini")), QByteArray("old c"));
    // The five are .hidden, a.ini, b.ini, c.ini and Template.xml. Hidden files are listed too, so
    // a leftover temporary file is counted even if its name starts with a dot.
    QCOMPARE(QDir(m_user).entryList(QDir::Files | QDir::Hidden).size(), 5);   // + Template.xml

    // The last argument allows existing files to be replaced. With false, a target that is already
    // there makes the copy fail.
    QVERIFY(!StartupConfig::CopyDirectory(from, m_user, false));   // targets exist
    QVERIFY(StartupConfig::CopyDirectory(from, m_user, true));
    QCOMPARE(ReadBytes(userFile("b.ini")), big);
    QCOMPARE(ReadBytes(userFile("sub/d.ini")), QByteArray("new d"));
}

// A new home without the folder the user folder lies in (~/.config): the first start makes it,
// and the shipped settings are copied.
void GuideSettingsTest::firstStartInANewHome()
{
    const QByteArray shipped = ConfigXml("", {}, "1.3.4.9");
    QVERIFY(WriteBytes(shippedFile("config.xml"), shipped));
    const QString home = m_home->filePath("new-home");
    // Only the home itself is made. The .config folder inside it is left out on purpose, since
    // creating it is what the start-up code has to do.
    QVERIFY(QDir().mkpath(home));
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfigHome = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(home));
    // A set XDG_CONFIG_HOME takes precedence over ~/.config, so on a machine that has it the test
    // would write into the real settings folder.
    qunsetenv("XDG_CONFIG_HOME");
    // An empty path drops the override from init(), so the user folder is worked out from the HOME
    // set above.
    SettingsFolders::SetUserFolder({});
    // The results are only stored here and checked after the environment is restored. A failing
    // QVERIFY returns at once and would leave HOME changed for the tests that follow.
    const bool passed = StartupConfig::CheckUserConfig();
    const QByteArray copied = ReadBytes(home + "/.config/Stylora/config.xml");
    qputenv("HOME", oldHome);
    // qgetenv gives an empty result for an unset variable, so an unset one stays unset and is not
    // turned into an empty one.
    if (!oldConfigHome.isEmpty())
        qputenv("XDG_CONFIG_HOME", oldConfigHome);
    // The first start returns false although the copy worked: the result tells whether the user's
    // file passed the check, not whether the settings are usable afterwards.
    QVERIFY(!passed);
    QCOMPARE(copied, shipped);
}

// A remote without an element gets one from the last "Remote" of "RemoteTemplate"; unnamed
// remotes are numbered by the remotes before their element.
void GuideSettingsTest::remoteElementsAndNames()
{
    // The file starts with one remote that has a name, so the numbering of the unnamed ones can be
    // told apart from the order in which they are loaded.
    const QByteArray named = "<M00112233bb03><Remote name=\"Desk\" rotation=\"2\" id=\"4\"/></M00112233bb03>";
    QVERIFY(WriteBytes(userFile("config.xml"), ConfigXml(named)));
    CXmlConfig store(m_user);
    DEVICEXMLDATA container;

    // The key has no element yet, so the load adds one to config.xml behind that of "Desk". One
    // remote stands before it, which gives the number 2; the next new remote has two before it and
    // gets 3.
    QVERIFY(store.LoadDeviceConfig(&container, Device(32, kRemoteKey)));
    QCOMPARE(store.TemplateName(), QStringLiteral("RemoteTemplate"));
    QVERIFY(store.LoadDeviceConfig(&container, Device(33, kRemoteKey2)));
    QVERIFY(store.LoadDeviceConfig(&container, Device(32, "M00112233bb03")));
    // RemoteList follows the order of the load calls and not the order in the file: "Desk" comes
    // first in the file but is loaded last and has index 2.
    QCOMPARE(container.RemoteList.size(), std::size_t(3));

    const REMOTEXMLDATA& first = *container.RemoteList[0];
    QCOMPARE(QString::fromUtf8(first.Name), QStringLiteral("My Key Pod2"));   // after "Desk"
    QCOMPARE(first.bValid, std::uint8_t(1));
    QCOMPARE(QByteArray(first.DevKey), QByteArray(kRemoteKey));
    // Device() fills the address from 0xA0 upwards, so the sixth byte is 0xA0 + 5.
    QCOMPARE(first.Address[5], std::uint8_t(0xA5));
    QCOMPARE(QString::fromUtf8(container.RemoteList[1]->Name), QStringLiteral("My Key Pod3"));
    const REMOTEXMLDATA& desk = *container.RemoteList[2];
    QCOMPARE(QString::fromUtf8(desk.Name), QStringLiteral("Desk"));
    QCOMPARE(desk.Rotation, std::int16_t(2));
    QCOMPARE(desk.Id, std::int16_t(4));

    const QDomElement created = DeviceSection(store.ConfigFile(), kRemoteKey);
    QCOMPARE(created.tagName(), QStringLiteral("Remote"));
    QVERIFY(created.hasAttribute("id"));   // the last template child

    // A language text stands for the default name; a long one is cut at a character boundary.
    QVERIFY(WriteBytes(userFile("config.xml"), ConfigXml("<M00112233bb09><Remote/></M00112233bb09>")));
    CXmlConfig store2(m_user);
    // The letter takes two bytes, so 27 of them make 54 bytes, the most whole characters that fit
    // into Name. The number at the end is cut off as well, so both remotes come out with the same
    // name.
    store2.SetDefaultRemoteName(QString(30, QChar(0x00E9)));   // 60 bytes of UTF-8
    DEVICEXMLDATA second;
    QVERIFY(store2.LoadDeviceConfig(&second, Device(32, kRemoteKey)));
    QVERIFY(store2.LoadDeviceConfig(&second, Device(32, "M00112233bb09")));
    QCOMPARE(QString::fromUtf8(second.RemoteList[1]->Name), QString(27, QChar(0x00E9)));
    QCOMPARE(QString::fromUtf8(second.RemoteList[0]->Name), QString(27, QChar(0x00E9)));

    // Name, rotation and id go back into the Remote section.
    REMOTEXMLDATA& changed = *container.RemoteList[0];
    std::strcpy(changed.Name, "Studio");
    changed.Rotation = 3;
    changed.Id = 7;
    // This is the first store again, writing to the file that was replaced for store2. The file
    // holds an element for this key because the load through store2 added one.
    QVERIFY(store.SaveRemoteConfig(&changed));
    const QDomElement saved = DeviceSection(store.ConfigFile(), kRemoteKey);
    QCOMPARE(saved.attribute("name"), QStringLiteral("Studio"));
    QCOMPARE(saved.attribute("rotation"), QStringLiteral("3"));
    QCOMPARE(saved.attribute("id"), QStringLiteral("7"));
}

// A value outside the range becomes 0 and is not moved to the nearest valid one: 7 loads as 0, not
// as 3. Text that is no number ends up as 0 in the same way.
void GuideSettingsTest::remoteRotation_data()
{
    QTest::addColumn<QString>("rotation");
    QTest::addColumn<int>("loaded");
    QTest::newRow("3") << "3" << 3;
    QTest::newRow("7") << "7" << 0;
    QTest::newRow("-1") << "-1" << 0;
    QTest::newRow("no number") << "x" << 0;
}

void GuideSettingsTest::remoteRotation()
{
    QFETCH(QString, rotation);
    QFETCH(int, loaded);
    const QByteArray element = "<M00112233bb01><Remote name=\"R\" rotation=\"" + rotation.toUtf8()
        + "\" id=\"1\"/></M00112233bb01>";
    QVERIFY(WriteBytes(userFile("config.xml"), ConfigXml(element)));
    CXmlConfig store(m_user);
    DEVICEXMLDATA container;
    QVERIFY(store.LoadDeviceConfig(&container, Device(32, kRemoteKey)));
    // at() throws on an empty list, so a load that returned true without adding a record cannot
    // lead to a read past the end.
    QCOMPARE(int(container.RemoteList.at(0)->Rotation), loaded);
}

// Types 48 and 50 are both pen displays, yet only 48 is matched to a template; 50 is treated like
// the receiver and leaves no trace in the file.
void GuideSettingsTest::typesWithoutReadableValues_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("section");   // empty: no element is added
    QTest::newRow("pen display 48") << 48 << "DisplayTablet";
    QTest::newRow("pen display 50") << 50 << "";
    QTest::newRow("receiver") << 128 << "";
}

// The load fails; only a type with a template gets its element.
void GuideSettingsTest::typesWithoutReadableValues()
{
    QFETCH(int, type);
    QFETCH(QString, section);
    const QByteArray before = ConfigXml("");
    QVERIFY(WriteBytes(userFile("config.xml"), before));
    CXmlConfig store(m_user);
    DEVICEXMLDATA container;
    TABLETXMLDATA tablet;
    // A tablet load without a record fails for that reason alone. With one supplied, the failure
    // below can only come from the device's type.
    container.pTabletData = &tablet;

    QVERIFY(!store.LoadDeviceConfig(&container, Device(type, kDisplayKey)));
    QCOMPARE(container.TabletType, 0);
    if (section.isEmpty()) {
        // Comparing the bytes shows that the file was not even written again with the same
        // content.
        QCOMPARE(ReadBytes(userFile("config.xml")), before);
        QVERIFY(store.TemplateName().isEmpty());
    } else {
        // The load returned false and has still changed config.xml, so a caller must not take a
        // failed load to mean an untouched file.
        QCOMPARE(DeviceSection(store.ConfigFile(), kDisplayKey).tagName(), section);
    }
}

// A missing Radial element comes from "RadialTemplate", checked once per container; a
// Template.xml without it fails the load and writes nothing.
void GuideSettingsTest::radialCheckedOncePerContainer()
{
    const QByteArray element = "<M00112233bb01><Remote name=\"R\"/></M00112233bb01>";
    // The last argument leaves RadialConfig empty, while the remote's own element is present, so
    // the Radial is the only thing the load has to add.
    QVERIFY(WriteBytes(userFile("config.xml"), ConfigXml(element, {}, "1", false)));
    CXmlConfig store(m_user);
    DEVICEXMLDATA container;
    QVERIFY(store.LoadDeviceConfig(&container, Device(32, kRemoteKey)));
    QVERIFY(container.bRadialChecked);
    QByteArray after = ReadBytes(userFile("config.xml"));
    // The attribute lock="0" comes from the template's Radial and appears nowhere else in this
    // file, so it shows where the element was taken from.
    QVERIFY(after.contains("<Radial lock=\"0\"/>"));

    // Written only when changed: a second load leaves the file as it is.
    QVERIFY(WriteBytes(userFile("config.xml"), ConfigXml(element, {}, "1", false)));
    const QByteArray unchanged = ReadBytes(userFile("config.xml"));
    // The Radial is missing again, but the container remembers that it was checked, so nothing is
    // added and the file is not touched.
    QVERIFY(store.LoadDeviceConfig(&container, Device(32, kRemoteKey)));
    QCOMPARE(ReadBytes(userFile("config.xml")), unchanged);

    QVERIFY(WriteBytes(userFile("Template.xml"), "<Templates><RemoteTemplate><Remote/></RemoteTemplate></Templates>"));
    // A new container is needed here. The old one has bRadialChecked set, and its load would skip
    // the very step that is meant to fail.
    DEVICEXMLDATA fresh;
    TABLETXMLDATA tablet;
    fresh.pTabletData = &tablet;
    // The template still has a Remote for this new key, so the missing RadialTemplate is what
    // fails the load. The new element must not reach the file either, which the last comparison
    // confirms.
    QVERIFY(!store.LoadDeviceConfig(&fresh, Device(32, kRemoteKey2)));
    QVERIFY(!store.LoadDeviceConfig(&fresh, Device(16, kTabletKey)));
    QVERIFY(fresh.RemoteList.empty());
    QCOMPARE(fresh.TabletType, 0);
    // The flag stays clear after a failure, so the missing Radial is not recorded as dealt with.
    QVERIFY(!fresh.bRadialChecked);
    QCOMPARE(ReadBytes(userFile("config.xml")), unchanged);
}

// A config.xml that cannot be read or parsed fails every operation and stays as it is.
void GuideSettingsTest::unreadableConfigIsNeverWritten()
{
    const QByteArray broken = "<Settings><Config version=\"1\"><M00112233bb01><Remote/>";
    QVERIFY(WriteBytes(userFile("config.xml"), broken));
    CXmlConfig store(m_user);
    DEVICEXMLDATA container;
    TABLETXMLDATA tablet;
    // The records are filled in so that each writer has something to save. An empty container
    // makes SaveAllConfig return false anyway, and the test would then say nothing about the
    // broken file.
    std::strcpy(tablet.DevKey, kTabletKey);
    container.pTabletData = &tablet;
    // Set by hand because no load can succeed here; a type of 0 stands for a tablet that was not
    // loaded.
    container.TabletType = 16;
    REMOTEXMLDATA remote;
    std::strcpy(remote.DevKey, kRemoteKey);
    guide::g_Applist = { "C:/x.exe" };

    QVERIFY(!store.LoadDeviceConfig(&container, Device(32, kRemoteKey)));
    QVERIFY(!store.SaveAppList());
    QVERIFY(!store.SavePreferenceConfig(&container));
    QVERIFY(!store.SaveRemoteConfig(&remote));
    QVERIFY(!store.SaveAllConfig(&container));
    QCOMPARE(ReadBytes(userFile("config.xml")), broken);
}

// A pen tablet's values by tag and position, six of eight picture rectangles with fractions
// truncated; the preferences written back, a text that is no number as "0".
void GuideSettingsTest::penTabletLoadAndSave()
{
    QVERIFY(WriteBytes(userFile("config.xml"), ConfigXml(kTabletElement)));
    CXmlConfig store(m_user);
    DEVICEXMLDATA container;
    QVERIFY(!store.LoadDeviceConfig(&container, Device(16, kTabletKey)));   // no record
    TABLETXMLDATA tablet;
    container.pTabletData = &tablet;
    QVERIFY(store.LoadDeviceConfig(&container, Device(16, kTabletKey)));
    QCOMPARE(store.TemplateName(), QStringLiteral("TabletTemplate"));
    QCOMPARE(container.TabletType, 16);
    QCOMPARE(QByteArray(tablet.DevKey), QByteArray(kTabletKey));
    QCOMPARE(tablet.DeviceControl, std::int16_t(3));
    QCOMPARE(tablet.DeviceTrackPad, std::int16_t(1));
    QCOMPARE(tablet.DeviceRingNum, std::int16_t(2));
    QCOMPARE(tablet.DeviceKeyNum, std::int16_t(6));
    QCOMPARE(tablet.ScreenMappingId, std::int16_t(2));
    QCOMPARE(tablet.SW, std::int16_t(1920));
    QCOMPARE(tablet.Orientation, std::int16_t(1));
    QCOMPARE(tablet.TW, std::int16_t(300));
    QCOMPARE(tablet.DisableInfo, std::int16_t(1));
    QCOMPARE(tablet.DisablePressure, std::int16_t(0));   // "abc"
    QCOMPARE(tablet.RotateDisableKey, std::int16_t(1));
    // Fractions are cut towards zero: 12.7 becomes 12 and -3.9 becomes -3, where rounding down
    // would give -4.
    QCOMPARE(tablet.Pictures[0].X, std::int16_t(12));
    QCOMPARE(tablet.Pictures[0].Y, std::int16_t(-3));
    QCOMPARE(tablet.Pictures[0].W, std::int16_t(100));
    // Index 5 is the last slot read. The element has eight rectangles, and the sixth holds the
    // value 5 in each attribute.
    QCOMPARE(tablet.Pictures[5].H, std::int16_t(5));

    tablet.ScreenMappingId = 1;
    // A screen to the left of the main one has a negative position, so the sign has to survive the
    // way through the 16-bit field and back into text.
    tablet.SX = -1920;
    tablet.SH = 1200;
    tablet.Orientation = 3;
    tablet.TX = 5;
    tablet.TH = 150;
    tablet.DisableQuickKey = 1;
    QVERIFY(store.SavePreferenceConfig(&container));
    const QDomElement preference = DeviceSection(store.ConfigFile(), kTabletKey).firstChildElement("Preference");
    const QDomElement mapping = preference.firstChildElement("ScreenMapping");
    QCOMPARE(mapping.attribute("id"), QStringLiteral("1"));
    QCOMPARE(mapping.firstChildElement("SX").text(), QStringLiteral("-1920"));
    QCOMPARE(mapping.firstChildElement("SW").text(), QStringLiteral("1920"));
    QCOMPARE(mapping.firstChildElement("SH").text(), QStringLiteral("1200"));
    // The record has no field for this child, so it stays only if the save changes single values
    // and does not build the ScreenMapping anew.
    QCOMPARE(mapping.firstChildElement("Keep").text(), QStringLiteral("7"));
    const QDomElement area = preference.firstChildElement("TabletPannel");
    QCOMPARE(area.attribute("Orientation"), QStringLiteral("3"));
    QCOMPARE(area.firstChildElement("TX").text(), QStringLiteral("5"));
    QCOMPARE(area.firstChildElement("TH").text(), QStringLiteral("150"));
    QCOMPARE(preference.firstChildElement("DisableQuickKey").text(), QStringLiteral("1"));
    // The field was loaded as 0 from "abc" and is written back as a number, so a save repairs the
    // text even though the test never set this value.
    QCOMPARE(preference.firstChildElement("DisablePressure").text(), QStringLiteral("0"));
    // The record holds 12 for this value, while the file keeps 12.7: the preferences are saved
    // without the picture rectangles, so their fractions are not lost.
    QCOMPARE(preference.firstChildElement("PictureFiles").firstChildElement().attribute("X"),
             QStringLiteral("12.7"));
    // Indented by two spaces.
    QVERIFY(ReadBytes(userFile("config.xml")).contains("\n  <Config"));
}

void GuideSettingsTest::appListMerge_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QStringList>("scanned");
    QTest::addColumn<QStringList>("expected");

    const QStringList five = { "C:/A/a.exe", "C:/B/b.exe", "C:/C/c.exe", "C:/D/d.exe", "C:/E/e.exe" };
    // Paths are compared without regard to case, so "c:/b/B.EXE" is taken for the registered
    // "C:/B/b.exe". The user's spelling stays and only f.exe is added.
    QTest::newRow("one new, one case variant")
        << five << QStringList { "C:/F/f.exe", "c:/b/B.EXE" } << five + QStringList { "C:/F/f.exe" };
    QTest::newRow("empty scan") << five << QStringList {} << five;
    // The scan names the same path twice, so the comparison has to cover entries added in the same
    // run as well as those already in the file.
    QTest::newRow("empty list") << QStringList {} << QStringList { "C:/A/a.exe", "C:/A/a.exe" }
                                << QStringList { "C:/A/a.exe" };
    QStringList full;
    // Gives app0 to app28, which is exactly the limit of 29 entries.
    for (int i = 0; i < 29; ++i)
        full << QStringLiteral("C:/app%1.exe").arg(i);
    QTest::newRow("29 and three new") << full << QStringList { "C:/x.exe", "C:/y.exe", "C:/z.exe" } << full;
    // Two places are free, so x.exe and y.exe are added in the order of the scan and z.exe is
    // dropped. The save still returns true.
    QTest::newRow("27 and three new") << full.mid(0, 27) << QStringList { "C:/x.exe", "C:/y.exe", "C:/z.exe" }
                                      << full.mid(0, 27) + QStringList { "C:/x.exe", "C:/y.exe" };
}

// Applications the user registered stay; scanned ones are appended up to 29.
void GuideSettingsTest::appListMerge()
{
    QFETCH(QStringList, existing);
    QFETCH(QStringList, scanned);
    QFETCH(QStringList, expected);
    const QByteArray before = ConfigXml("", existing);
    QVERIFY(WriteBytes(userFile("config.xml"), before));
    for (const QString& path : scanned)
        guide::g_Applist.push_back(path.toStdString());

    CXmlConfig store(m_user);
    QVERIFY(store.SaveAppList());
    QDomDocument document;
    QVERIFY(document.setContent(ReadBytes(userFile("config.xml"))));
    QStringList paths;
    for (QDomElement path = document.documentElement().firstChildElement("AppList").firstChildElement("path");
         !path.isNull(); path = path.nextSiblingElement("path")) {
        paths << path.text();
    }
    QCOMPARE(paths, expected);
    // When nothing is added the file must be the same to the byte, so a rewrite that only changed
    // the layout would fail here.
    if (expected == existing)
        QCOMPARE(ReadBytes(userFile("config.xml")), before);
}

// The last screen mapping goes to dialogpos.ini in the device's group for the screen count;
// the file is made as "[key]" when missing and other groups stay.
void GuideSettingsTest::lastScreenMapping()
{
    CXmlConfig store(m_user);
    DEVICEXMLDATA container;
    TABLETXMLDATA tablet;
    // The key in the record names the ini group. No config.xml exists in this test, so saving the
    // mapping must not depend on one.
    std::strcpy(tablet.DevKey, kTabletKey);
    tablet.SX = 1920;
    tablet.SY = 0;
    tablet.SW = 2560;
    tablet.SH = 1440;
    tablet.ScreenMappingId = 2;
    container.pTabletData = &tablet;

    // The file does not exist yet. The call creates it with the bare group header and no values,
    // although the record has a screen area.
    QVERIFY(store.SaveLastScreenMapping(&container));
    QCOMPARE(ReadBytes(userFile("dialogpos.ini")), QByteArray("[M0011223344aa]"));

    QVERIFY(WriteBytes(userFile("dialogpos.ini"), "[position]\nScreen1.x=5\n"));
    // The count becomes the prefix of the keys, as in 2DeskScreenX, so each number of screens has
    // its own remembered mapping in the same group.
    store.SetScreenCount(2);
    QVERIFY(store.SaveLastScreenMapping(&container));
    QSettings ini(userFile("dialogpos.ini"), QSettings::IniFormat);
    ini.beginGroup(kTabletKey);
    QCOMPARE(ini.value("2DeskScreenX").toInt(), 1920);
    QCOMPARE(ini.value("2DeskScreenY").toInt(), 0);
    QCOMPARE(ini.value("2DeskScreenW").toInt(), 2560);
    QCOMPARE(ini.value("2DeskScreenH").toInt(), 1440);
    // The key ending in N holds the id of the screen mapping; the other four hold the position and
    // size.
    QCOMPARE(ini.value("2DeskScreenN").toInt(), 2);
    ini.endGroup();
    QCOMPARE(ini.value("position/Screen1.x").toInt(), 5);
}

// Only the device's five values change in dialogpos.ini: comments, other groups and keys and
// their order stay; missing keys join the group after its last key. A record without a screen
// area writes no keys.
void GuideSettingsTest::lastScreenMappingKeepsTheFile()
{
    // The text holds the cases that are easy to damage: \r\n line ends, a comment inside the
    // group, spaces around an equals sign, a key for one screen next to those for two, and a
    // further group behind a blank line.
    const QByteArray before = "; Remembered places and screen mappings\r\n[position]\r\nScreen1.x=5\r\n\r\n"
                              "[M0011223344aa]\r\n; two monitors\r\n2DeskScreenW=1920\r\n2DeskScreenX = 7\r\n"
                              "1DeskScreenW=1920\r\n\r\n[M00112233bb01]\r\nname=R\r\n";
    QVERIFY(WriteBytes(userFile("dialogpos.ini"), before));
    CXmlConfig store(m_user);
    store.SetScreenCount(2);
    DEVICEXMLDATA container;
    TABLETXMLDATA tablet;
    std::strcpy(tablet.DevKey, kTabletKey);
    container.pTabletData = &tablet;
    LogCapture log;
    // A record whose area is all zero has nothing to remember. The call still returns true and
    // only writes a line to the log, so the caller does not see it as a failed save.
    QVERIFY(store.SaveLastScreenMapping(&container));   // no area: nothing written
    QCOMPARE(ReadBytes(userFile("dialogpos.ini")), before);
    QCOMPARE(log.info().filter("has no screen area").size(), 1);

    tablet.SX = 1920;
    tablet.SW = 2560;
    tablet.SH = 1440;
    tablet.ScreenMappingId = 2;
    QVERIFY(store.SaveLastScreenMapping(&container));
    // W and X are replaced where they stand, and "2DeskScreenX = 7" loses its spaces. 1DeskScreenW
    // belongs to another screen count and keeps its value. Y, H and N were missing and follow the
    // last key, before the blank line, so they do not slip into the next group.
    QCOMPARE(ReadBytes(userFile("dialogpos.ini")),
             QByteArray("; Remembered places and screen mappings\r\n[position]\r\nScreen1.x=5\r\n\r\n"
                        "[M0011223344aa]\r\n; two monitors\r\n2DeskScreenW=2560\r\n2DeskScreenX=1920\r\n"
                        "1DeskScreenW=1920\r\n2DeskScreenY=0\r\n2DeskScreenH=1440\r\n2DeskScreenN=2\r\n\r\n"
                        "[M00112233bb01]\r\nname=R\r\n"));
    // Reading the result with QSettings shows that the edited text is still valid ini for other
    // readers.
    QSettings ini(userFile("dialogpos.ini"), QSettings::IniFormat);
    QCOMPARE(ini.value("M0011223344aa/2DeskScreenX").toInt(), 1920);
    QCOMPARE(ini.value("M0011223344aa/2DeskScreenH").toInt(), 1440);
}

// A save changes the lines of the values it sets and nothing else: every element keeps its
// attributes in the file's order (the DOM would write them in its hash's order), comments
// stay, an attribute the element lacked follows the others.
void GuideSettingsTest::savesKeepAttributeOrderAndComments()
{
    // The attributes are neither sorted nor in the same order everywhere: zone stands before
    // alpha, and the two Key elements list theirs differently. A writer with any fixed order of
    // its own would change at least one line.
    const QByteArray before = R"(<?xml version="1.0" encoding="UTF-8"?>
<!--Stylora's settings-->
<Settings>
  <Config version="1.3.4.2">
    <M0011223344aa>
      <Tablet>
        <Hardware>
          <DeviceRingNum>2</DeviceRingNum>
        </Hardware>
        <Preference>
          <ScreenMapping id="2" DisbleChangeScreen="0" zone="a" alpha="b">
            <SX>1920</SX>
            <SY>0</SY>
            <SW>1920</SW>
            <SH>1080</SH>
          </ScreenMapping>
          <TabletPannel Orientation="0" id="5">
            <TX>0</TX>
            <TY>0</TY>
            <TW>300</TW>
            <TH>200</TH>
          </TabletPannel>
          <DisableInfo>0</DisableInfo>
          <DisableQuickKey>0</DisableQuickKey>
          <DisablePressure>0</DisablePressure>
          <RotateDisableKey>0</RotateDisableKey>
          <PictureFiles>
            <P X="1" Y="2" W="3" H="4"/>
          </PictureFiles>
        </Preference>
      </Tablet>
    </M0011223344aa>
    <!--the remote by the window-->
    <M00112233bb01>
      <Remote rotation="0" name="Desk" lock="1"/>
    </M00112233bb01>
  </Config>
  <RadialConfig>
    <Radial name="Radial Menu">
      <Key lock="0" id="5" Actid="515" z="1"/>
      <Key Actid="516" id="5" lock="0" z="2"/>
    </Radial>
  </RadialConfig>
  <AppList/>
</Settings>
)";
    QVERIFY(WriteBytes(userFile("config.xml"), before));
    CXmlConfig store(m_user);
    DEVICEXMLDATA container;
    TABLETXMLDATA tablet;
    container.pTabletData = &tablet;
    QVERIFY(store.LoadDeviceConfig(&container, Device(16, kTabletKey)));
    QVERIFY(store.LoadDeviceConfig(&container, Device(32, kRemoteKey)));
    // Both devices have an element and a Radial is present, so the two loads have nothing to add.
    // This also makes the text above the exact starting point for the save.
    QCOMPARE(ReadBytes(userFile("config.xml")), before);   // nothing to add: not written
    tablet.ScreenMappingId = 0;
    tablet.SX = 0;
    tablet.SW = 3840;
    tablet.TW = 250;
    container.RemoteList[0]->Rotation = 3;
    QVERIFY(store.SaveAllConfig(&container));

    // The expected text is built from the original by five replacements, each of which matches one
    // place. Everything else, spaces and comments included, is compared as it was.
    QByteArray expected = before;
    expected.replace(R"(<ScreenMapping id="2")", R"(<ScreenMapping id="0")")
        .replace("<SX>1920</SX>", "<SX>0</SX>")
        .replace("<SW>1920</SW>", "<SW>3840</SW>")
        .replace("<TW>300</TW>", "<TW>250</TW>")
        .replace(R"(<Remote rotation="0" name="Desk" lock="1"/>)", R"(<Remote rotation="3" name="Desk" lock="1" id="0"/>)");
    QCOMPARE(ReadBytes(userFile("config.xml")), expected);
}

// A pen display's record is never loaded with values, so the finish writes neither its element
// nor its dialogpos.ini keys; its remote still is written.
void GuideSettingsTest::penDisplaySurvivesSaveAll()
{
    const QByteArray display = "<M00112233dd48><DisplayTablet><Hardware/><Preference>"
                               "<ScreenMapping id=\"1\"><SX>5</SX></ScreenMapping></Preference>"
                               "</DisplayTablet></M00112233dd48>"
                               "<M00112233bb01><Remote name=\"R\"/></M00112233bb01>";
    QVERIFY(WriteBytes(userFile("config.xml"), ConfigXml(display)));
    // The group holds a value that differs from the zeros in the record, so an unwanted write
    // would be visible.
    const QByteArray dialogPos = "[M00112233dd48]\n2DeskScreenX=5\n";
    QVERIFY(WriteBytes(userFile("dialogpos.ini"), dialogPos));
    CXmlConfig store(m_user);
    store.SetScreenCount(2);
    DEVICEXMLDATA container;
    TABLETXMLDATA tablet;   // the device object's record, zero-filled
    container.pTabletData = &tablet;
    QVERIFY(!store.LoadDeviceConfig(&container, Device(48, kDisplayKey)));
    // The key is filled in although the load failed, so it matches an existing element and ini
    // group. A writer going by the key alone would replace the stored mapping with zeros;
    // TabletType, still 0, is what tells the save that nothing was loaded.
    std::strcpy(tablet.DevKey, kDisplayKey);
    // Read after the load, since a failed load may itself have written to the file.
    const QByteArray before = ReadBytes(userFile("config.xml"));

    // With no loaded tablet and no remote there is nothing to save, and that is reported as false.
    QVERIFY(!store.SaveAllConfig(&container));   // nothing to write
    QCOMPARE(ReadBytes(userFile("config.xml")), before);
    QCOMPARE(ReadBytes(userFile("dialogpos.ini")), dialogPos);

    // Adds a remote to the same container, so the next save has one record to write and one to
    // leave out.
    QVERIFY(store.LoadDeviceConfig(&container, Device(32, kRemoteKey)));
    container.RemoteList[0]->Rotation = 2;
    QVERIFY(store.SaveAllConfig(&container));
    QCOMPARE(DeviceSection(store.ConfigFile(), kRemoteKey).attribute("rotation"), QStringLiteral("2"));
    // The stored 5 must still be there; a 0 would mean that the empty record was written.
    QCOMPARE(DeviceSection(store.ConfigFile(), kDisplayKey).firstChildElement("Preference")
                 .firstChildElement().firstChildElement("SX").text(),
             QStringLiteral("5"));
    QCOMPARE(ReadBytes(userFile("dialogpos.ini")), dialogPos);
}

void GuideSettingsTest::failedWritesKeepConfigWhole_data()
{
    QTest::addColumn<bool>("readOnlyFolder");   // else a full disk
    QTest::newRow("full disk") << false;
    QTest::newRow("read-only user folder") << true;
}

// Every writer returns false and config.xml and dialogpos.ini stay as they were.
void GuideSettingsTest::failedWritesKeepConfigWhole()
{
    QFETCH(bool, readOnlyFolder);
    // Permission bits do not stop the superuser, so the writes would succeed and the row would
    // fail for no good reason. The row for the full disk still runs.
    if (readOnlyFolder && geteuid() == 0)
        QSKIP("the superuser writes into a read-only folder");

    const QByteArray before = ConfigXml(QByteArray(kTabletElement)
                                        + "<M00112233bb01><Remote name=\"R\"/></M00112233bb01>",
                                        { "C:/A/a.exe" });
    QVERIFY(WriteBytes(userFile("config.xml"), before));
    const QByteArray dialogPos = "[M0011223344aa]\n";
    QVERIFY(WriteBytes(userFile("dialogpos.ini"), dialogPos));
    CXmlConfig store(m_user);
    store.SetScreenCount(1);
    DEVICEXMLDATA container;
    TABLETXMLDATA tablet;
    container.pTabletData = &tablet;
    QVERIFY(store.LoadDeviceConfig(&container, Device(16, kTabletKey)));
    QVERIFY(store.LoadDeviceConfig(&container, Device(32, kRemoteKey)));
    // The values are changed so that each writer really has to write. A save without changes might
    // leave the file alone and never reach the error.
    tablet.SX = 77;
    container.RemoteList[0]->Rotation = 1;
    guide::g_Applist = { "C:/B/b.exe" };
    DEVICEXMLDATA newDevice;
    // Taken after the loads, because they may add to config.xml; what counts is that the failing
    // calls below change nothing.
    const QByteArray loaded = ReadBytes(userFile("config.xml"));

    const QFile::Permissions permissions = QFile::permissions(m_user);
    {
        // Optional, because only one of the two rows needs the limit, while in both it has to end
        // with this block.
        std::optional<FileSizeLimit> fullDisk;
        // The folder stays readable but no entry can be made or renamed in it. The files keep
        // their own write permission, so a writer that opened config.xml in place would succeed
        // and be caught. In the other row 64 bytes are too few for config.xml and for
        // dialogpos.ini with its five new keys.
        if (readOnlyFolder)
            QVERIFY(QFile::setPermissions(m_user, QFile::ReadOwner | QFile::ExeOwner));
        else
            fullDisk.emplace(64);
        QVERIFY(!store.SavePreferenceConfig(&container));
        QVERIFY(!store.SaveLastScreenMapping(&container));
        QVERIFY(!store.SaveRemoteConfig(container.RemoteList[0].get()));
        QVERIFY(!store.SaveAllConfig(&container));
        QVERIFY(!store.SaveAppList());
        // This remote is new, so its load has to write an element first; when that write fails the
        // whole load fails.
        QVERIFY(!store.LoadDeviceConfig(&newDevice, Device(33, kRemoteKey2)));
        QVERIFY(newDevice.RemoteList.empty());   // a failed load hands out no record
    }
    // Comes before the remaining checks and before cleanup(), which could not delete the files in
    // a read-only folder.
    QVERIFY(QFile::setPermissions(m_user, permissions));
    QCOMPARE(ReadBytes(userFile("config.xml")), loaded);
    QCOMPARE(ReadBytes(userFile("dialogpos.ini")), dialogPos);
    // The three are config.xml, dialogpos.ini and Template.xml.
    QCOMPARE(QDir(m_user).entryList(QDir::Files).size(), 3);   // no temporary file left
}

// Runs the tests with a plain core application, so no display is needed. The generated .moc file
// is included below because the class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_GUILESS_MAIN(GuideSettingsTest)
#include "tst_guidesettings.moc"
