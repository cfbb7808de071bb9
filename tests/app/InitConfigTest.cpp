// The main window's configuration start-up on the shipped files of the built program: the
// first start copies them and logs the version mismatch into log.txt, the four globals exist
// afterwards, the language file follows the user-interface language (English.ini when its
// own is missing), name_config.ini names a device when it opens, and the label shows what an
// engine thread sends it.
//
// HOME and STYLORA_REGISTRY_DIR point into a temporary folder; the program folder is a copy
// of the built program's "config" and "apps" folders.

#include "app/window/MainWindow.h"
#include "app/window/MyLrc.h"
#include "app/startup/LogMessageHandler.h"
#include "engine/action/EngineReloadGuard.h"
#include "engine/devices/CTablet.h"
#include "engine/devices/DeviceModelTable.h"
#include "engine/devices/IniSettingsFiles.h"
#include "platform/OsInfo.h"
#include "records/RecordText.h"
#include "settings/CGlobalData.h"
#include "settings/CXmlConfig.h"
#include "settings/LanguageSnapshot.h"
#include "settings/SettingsReloadGuard.h"
#include "settings/StartupConfig.h"
#include "tests/support/AppTestEnvironment.h"
#include "tests/app/ProgramProcess.h"
#include "tests/engine/devices/SimulatedTablets.h"
#include "tests/support/TestLocations.h"

#include <QApplication>
#include <QDirIterator>
#include <QRegularExpression>
#include <QSettings>
#include <QtTest>

#include <memory>
#include <thread>

namespace {

const QString kBuiltProgram = QString::fromStdString(stylora::test::ProgramDir());

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file below folder, as relative path -> bytes.
QMap<QString, QByteArray> filesBelow(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), readAll(path));
    }
    return files;
}

// The user-interface language (a Windows language identifier) while it lives.
class UiLanguage {
public:
    explicit UiLanguage(int languageId)
    {
        platform::OsInfo::setUiLanguageIdForTesting(static_cast<platform::LanguageId>(languageId));
    }
    ~UiLanguage() { platform::OsInfo::clearForTesting(); }
    UiLanguage(const UiLanguage&) = delete;
    UiLanguage& operator=(const UiLanguage&) = delete;
};

} // namespace

class InitConfigTest : public QObject {
    Q_OBJECT

public:
    explicit InitConfigTest(const AppTestEnvironment& env) : m_Env(env) {}

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void firstStartCopiesShippedFilesAndLogsMismatch();
    void laterStartKeepsUserConfig();
    void languageFileFollowsUiLanguage_data();
    void languageFileFollowsUiLanguage();
    void labelShowsTextSentFromAnotherThread();
    void nameConfigNamesDeviceWhenItOpens();
    void builtProgramFindsShippedFilesBesideIt();
    void builtProgramLogsWhyItReplacedConfig();

private:
    QString user(const QString& relative) const { return m_User + '/' + relative; }
    int logLinesWith(const QString& text) const;

    const AppTestEnvironment& m_Env;
    QTemporaryDir m_Program;
    std::unique_ptr<QTemporaryDir> m_UserDir;
    QString m_User;
};

void InitConfigTest::initTestCase()
{
    QVERIFY(m_Env.isValid());
    QVERIFY(m_Program.isValid());
    QVERIFY(m_Env.installProgram(kBuiltProgram, m_Program.path()));
    QVERIFY(QFileInfo::exists(m_Program.filePath("config/language/English.ini")));
    // As the program's start-up does: the log goes to the user folder (fixed at the first line
    // for the whole run).
    qInstallMessageHandler(LogMessageHandler);
}

// Every case but the first starts on a user folder of its own.
void InitConfigTest::init()
{
    if (QFileInfo::exists(m_Env.userFolder())) {
        m_UserDir = std::make_unique<QTemporaryDir>(m_Env.home() + "/.config/caseXXXXXX");
        QVERIFY(m_UserDir->isValid());
        m_User = m_UserDir->filePath("Stylora");
        CGlobalData::SetUserFolder(m_User);
    } else {
        m_User = m_Env.userFolder();
    }
}

void InitConfigTest::cleanup()
{
    CGlobalData::SetUserFolder(QString());
    m_UserDir.reset();
    // The shipped files as the build made them, for the next case.
    const QString german = m_Program.filePath("config/language/German.ini");
    if (!QFileInfo::exists(german))
        QVERIFY(QFile::copy(kBuiltProgram + "/config/language/German.ini", german));
}

int InitConfigTest::logLinesWith(const QString& text) const
{
    const QString log = QString::fromUtf8(readAll(m_Env.userFolder() + "/log.txt"));
    return int(log.split(QStringLiteral("\r\n")).filter(text).size());
}

void InitConfigTest::firstStartCopiesShippedFilesAndLogsMismatch()
{
    QCOMPARE(m_User, m_Env.userFolder());
    {
        MainWindow window;

        QCOMPARE(logLinesWith(" Info:GetConfigXMLFileVersion Error"), 1);
        // The shipped configuration folder and profiles, copied whole (the log beside them).
        QMap<QString, QByteArray> expected = filesBelow(m_Program.filePath("config"));
        const QMap<QString, QByteArray> apps = filesBelow(m_Program.filePath("apps"));
        for (auto it = apps.begin(); it != apps.end(); ++it)
            expected.insert("apps/" + it.key(), it.value());
        QMap<QString, QByteArray> copied = filesBelow(m_User);
        copied.remove("log.txt");
        QCOMPARE(copied, expected);

        QVERIFY(g_pLrc);
        QVERIFY(g_pNameConfigSettings);
        QVERIFY(g_pLanguageSettings);
        QVERIFY(g_pXmlConfig);
        QCOMPARE(g_pXmlConfig->ConfigFile(), user("config.xml"));
        QCOMPARE(g_pXmlConfig->AppsDir(), user("apps/"));
        QCOMPARE(window.AppsPath(), user("apps/"));
        QCOMPARE(window.LanguageName(), QStringLiteral("English"));
        QCOMPARE(window.ConfigVersion(),
                 StartupConfig::GetXMLFileVersion(m_Program.filePath("config/config.xml")));
        QVERIFY(!window.ConfigVersion().isEmpty());

        // No device is loaded here: nothing was written into the copied config.xml. The
        // engine's reload guard is in place before the first enumeration.
        QCOMPARE(readAll(user("config.xml")), readAll(m_Program.filePath("config/config.xml")));
        QVERIFY(SettingsReloadGuard::Installed() != nullptr);
    }
    // The window's destructor removed the guard after the action thread, and deleted the
    // label and the store.
    QCOMPARE(SettingsReloadGuard::Installed(), nullptr);
    QCOMPARE(g_pLrc, nullptr);
    QCOMPARE(g_pXmlConfig, nullptr);
}

void InitConfigTest::laterStartKeepsUserConfig()
{
    { MainWindow first; }
    const QByteArray changed = readAll(user("config.xml")).replace("<AppList", "<!-- mine --><AppList");
    QFile config(user("config.xml"));
    QVERIFY(config.open(QIODevice::WriteOnly | QIODevice::Truncate));
    config.write(changed);
    config.close();
    const int errorLines = logLinesWith("GetConfigXMLFileVersion Error");

    MainWindow window;
    QCOMPARE(readAll(user("config.xml")), changed);
    QCOMPARE(logLinesWith("GetConfigXMLFileVersion Error"), errorLines);
}

void InitConfigTest::languageFileFollowsUiLanguage_data()
{
    QTest::addColumn<int>("languageId");
    QTest::addColumn<bool>("removeOwnFile");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("cancelText");   // "Common.cancel" as the file gives it

    QTest::newRow("German with German.ini") << 1031 << false << "German.ini"
                                            << "Abbrechen";
    QTest::newRow("German without German.ini") << 1031 << true << "English.ini"
                                               << "Cancel";
    QTest::newRow("English") << 1033 << false << "English.ini" << "Cancel";
}

void InitConfigTest::languageFileFollowsUiLanguage()
{
    QFETCH(int, languageId);
    QFETCH(bool, removeOwnFile);
    QFETCH(QString, fileName);
    QFETCH(QString, cancelText);

    if (removeOwnFile)
        QVERIFY(QFile::remove(m_Program.filePath("config/language/German.ini")));
    const UiLanguage language(languageId);
    MainWindow window;

    QCOMPARE(g_pLanguageSettings->fileName(), user("language/" + fileName));
    QCOMPARE(g_pLanguageSettings->group(), QStringLiteral("language"));
    QCOMPARE(g_pLanguageSettings->value("Common.cancel").toString(), cancelText);
    // The lookups of every thread read the same file.
    QCOMPARE(LanguageSnapshot::Value("Common.cancel"), cancelText);
}

void InitConfigTest::labelShowsTextSentFromAnotherThread()
{
    MainWindow window;
    std::thread engine([] { g_pLrc->SendAction(QStringLiteral("Undo")); });
    engine.join();
    QTRY_COMPARE(g_pLrc->text(), QStringLiteral("Undo"));
    QVERIFY(g_pLrc->isVisible());
}

void InitConfigTest::nameConfigNamesDeviceWhenItOpens()
{
    MainWindow window;
    const QString shippedName = QSettings(m_Program.filePath("config/name_config.ini"),
                                          QSettings::IniFormat).value("Common/PID_5201").toString();
    QVERIFY(!shippedName.isEmpty());

    // As the window will before its first device load.
    EngineReloadGuard::Install();
    const QString path = SimulatedTablets::interfacePath(0x5201, 2, 1);
    SimulatedTablets::addDevice(path, SimulatedTablets::Identity{});
    {
        CTablet tablet;
        tablet.m_TabletIndex = 1;
        QVERIFY(tablet.OpenDevice(path.toLocal8Bit().constData(), DeviceModelRow(0)));
        QCOMPARE(RecordText(tablet.m_DeviceAttributes.CustomName), shippedName);
    }
    platform::SimulatedHidBus::instance().clear();
    EngineReloadGuard::Uninstall();
}

// The program's own start, on an empty home folder: its program folder is the one it runs
// from, where the build put the shipped files.
void InitConfigTest::builtProgramFindsShippedFilesBesideIt()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QString userFolder = home.filePath(".config/Stylora");
    const std::unique_ptr<QProcess> program = ProgramProcess::start(home.path(), { "/mini" });
    QVERIFY(program);
    QVERIFY(ProgramProcess::waitUntilListening(home.path()));

    constexpr int kPatienceMs = 10000;
    QTRY_VERIFY_WITH_TIMEOUT(QString::fromUtf8(readAll(userFolder + "/log.txt"))
                                 .contains(" Info:GetConfigXMLFileVersion Error\r\n"),
                             kPatienceMs);
    QTRY_COMPARE_WITH_TIMEOUT(readAll(userFolder + "/config.xml"),
                              readAll(kBuiltProgram + "/config/config.xml"), kPatienceMs);
    QTRY_COMPARE_WITH_TIMEOUT(readAll(userFolder + "/language/English.ini"),
                              readAll(kBuiltProgram + "/config/language/English.ini"), kPatienceMs);
    ProgramProcess::kill(*program);
}

// A config.xml that does not parse: the program's log names the file, its kept copy and the
// parser's complaint.
void InitConfigTest::builtProgramLogsWhyItReplacedConfig()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QString userFolder = home.filePath(".config/Stylora");
    QVERIFY(QDir().mkpath(userFolder));
    QFile broken(userFolder + "/config.xml");
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("<Settings>\n  <Config version=\"1.0.0.0\">\n</Settings>\n");
    broken.close();

    const std::unique_ptr<QProcess> program = ProgramProcess::start(home.path(), { "/mini" });
    QVERIFY(program);
    QVERIFY(ProgramProcess::waitUntilListening(home.path()));
    const QRegularExpression line(" Info:" + QRegularExpression::escape(userFolder + "/config.xml kept as " + userFolder)
                                  + "/config_[-0-9_]+\\.xml and replaced by the shipped config\\.xml: it does not "
                                    "parse \\(line 3, column \\d+: [^)]+\\)\r\n");
    constexpr int kPatienceMs = 10000;
    QTRY_VERIFY_WITH_TIMEOUT(line.match(QString::fromUtf8(readAll(userFolder + "/log.txt"))).hasMatch(), kPatienceMs);
    QTRY_COMPARE_WITH_TIMEOUT(readAll(userFolder + "/config.xml"), readAll(kBuiltProgram + "/config/config.xml"),
                              kPatienceMs);
    ProgramProcess::kill(*program);
}

int main(int argc, char** argv)
{
    AppTestEnvironment env;
    if (!env.isValid())
        return 1;
    QApplication app(argc, argv);
    InitConfigTest test(env);
    return QTest::qExec(&test, argc, argv);
}

#include "InitConfigTest.moc"
