// The start-up configuration: the configuration version, the folder copy, the refresh of the
// user folder from the shipped folders (with the kept copy of a replaced config.xml), and the
// files it opens.
//
// Every case works in a temporary home folder (HOME, STYLORA_REGISTRY_DIR) with a program
// folder of its own, built from small files by the case.

#include "SettingsTestUtil.h"
#include "settings/CGlobalData.h"
#include "settings/CXmlConfig.h"
#include "settings/LanguageSnapshot.h"
#include "settings/StartupConfig.h"
#include "tests/support/LogCapture.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>
#include <sys/resource.h>

using namespace SettingsTest;

namespace {

// A settings document whose Config element carries version (none when null).
QByteArray ConfigWithVersion(const char* version, const QByteArray& body = QByteArray())
{
    // A null version leaves the attribute out, while an empty string still writes version="". The
    // leading space separates it from the element name, so "1.3" gives <Config version="1.3"/>.
    const QByteArray attribute = version ? QByteArray(" version=\"") + version + '"' : QByteArray();
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Settings>\n  <Config" + attribute
        + "/>\n" + body + "</Settings>\n";
}

// Makes the parent folders first, so that a case can name a nested file such as
// language/English.ini in a folder that does not exist yet.
bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    return WriteBytes(path, bytes);
}

// Every file below folder, as relative path -> bytes.
QMap<QString, QByteArray> FilesBelow(const QString& folder)
{
    // The map sorts by path, so two folders compare equal whatever order the iterator visits their
    // files in.
    QMap<QString, QByteArray> files;
    // Hidden files are listed as well, so that a temporary file left behind by a broken write
    // shows up as an extra entry in a comparison.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Relative keys let the files of the user folder be compared directly with those of the
        // program folder.
        files.insert(QDir(folder).relativeFilePath(path), ReadBytes(path));
    }
    return files;
}

// The kept copies of config.xml in folder.
QStringList KeptCopies(const QString& folder)
{
    // Matches names such as config_2024-01-31_12-30-05.xml, and the same name with a number added,
    // as in config_2024-01-31_12-30-05_1.xml. Both ends are anchored, so config.xml itself does
    // not count as a copy.
    static const QRegularExpression name(
        QStringLiteral("^config_\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d(_\\d+)?\\.xml$"));
    QStringList kept;
    // Looks at the top level of the folder, not into language/ or apps/, so a copy put into a
    // subfolder would be missed.
    for (const QString& file : QDir(folder).entryList(QDir::Files)) {
        if (name.match(file).hasMatch())
            kept << file;
    }
    return kept;
}

// The size limit in bytes that the cases of failing writes set. The small files of
// MakeShippedFolders must stay below it, or those cases would fail at the wrong file.
constexpr rlim_t kSmallFileLimit = 4096;
// 3 * 4096 = 12288 bytes. A file holding this is well past the limit, so its write begins and then
// fails, as it would on a disk that fills up.
const QByteArray kBigFile(3 * kSmallFileLimit, 'x');

} // namespace

// Qt Test runs the private slots as cases, with init() and cleanup() around each data row, so rows
// share no files. The slots ending in _data supply the rows for the slot of the same name without
// that ending. What could leak between rows is process-wide: the environment, the program folder,
// the language snapshot and CGlobalData::g_Applist.
class StartupConfigTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void versionOfFile_data();
    void versionOfFile();
    void versionsCompared_data();
    void versionsCompared();

    void copyDirectory_data();
    void copyDirectory();
    void copyFailingPartWayLeavesTargetsWhole();
    void documentWriteFailingPartWayLeavesOldFile();

    void firstStartCopiesEverything();
    void sameVersionKeepsUserConfig_data();
    void sameVersionKeepsUserConfig();
    void dailyStartWritesOnlyWhatDiffers();
    void mismatchKeepsOldConfigBeforeReplacing_data();
    void mismatchKeepsOldConfigBeforeReplacing();
    void keptCopiesNeverCollide();
    void configNotReplacedWhenItCannotBeKept();
    void refreshGoesOnAfterFailedCopy();
    void programFolderWithoutConfig_data();
    void programFolderWithoutConfig();

    void languageFileFallsBackToEnglish_data();
    void languageFileFallsBackToEnglish();
    void languageSettingsReadTheLanguageSection();
    void nameConfigAndStoreOnTheUserFiles();
    void storeTakesTheRefreshsParse_data();
    void storeTakesTheRefreshsParse();

private:
    QString Shipped(const QString& relative) const { return m_Program + "/config/" + relative; }
    QString ShippedApp(const QString& relative) const { return m_Program + "/apps/" + relative; }
    QString User(const QString& relative) const { return m_User + '/' + relative; }
    // A program folder with a shipped config.xml of version, Template.xml, a language file,
    // name_config.ini and one profile.
    void MakeShippedFolders(const char* version);

    // Held by pointer so that a row can start with a new folder; destroying the QTemporaryDir
    // deletes the folder with its content.
    std::unique_ptr<QTemporaryDir> m_Home;
    QByteArray m_OldHome;
    // Empty when the variable was not set before the run; cleanupTestCase() then unsets it again.
    QByteArray m_OldRegistry;
    QString m_Program;
    // Without a trailing slash; User() adds the separator. It is valid for the current row, since
    // init() derives it from the new HOME.
    QString m_User;
};

void StartupConfigTest::initTestCase()
{
    // Must be read here, before the first init() points both variables into a temporary folder.
    m_OldHome = qgetenv("HOME");
    m_OldRegistry = qgetenv("STYLORA_REGISTRY_DIR");
}

void StartupConfigTest::cleanupTestCase()
{
    qputenv("HOME", m_OldHome);
    // qgetenv() gives an empty array for an unset variable, so an empty saved value is restored by
    // unsetting the variable rather than by setting it to an empty string.
    if (m_OldRegistry.isEmpty())
        qunsetenv("STYLORA_REGISTRY_DIR");
    else
        qputenv("STYLORA_REGISTRY_DIR", m_OldRegistry);
}

void StartupConfigTest::init()
{
    // A new folder for each data row, so a row cannot find files that an earlier one wrote.
    m_Home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_Home->isValid());
    // The environment must be changed before UserFolder() is asked below, since the path it
    // returns is expected to lie under this HOME. encodeName() gives the 8-bit form that file
    // names have on this system.
    qputenv("HOME", QFile::encodeName(m_Home->path()));
    qputenv("STYLORA_REGISTRY_DIR", QFile::encodeName(m_Home->filePath("registry")));
    // The folder the user folder is made in exists; the user folder itself does not yet.
    qunsetenv("XDG_CONFIG_HOME");
    QVERIFY(QDir().mkpath(m_Home->filePath(".config")));
    m_User = CGlobalData::UserFolder();
    // Stops the row before it writes anything if the user folder is not the one in the temporary
    // home; otherwise the cases would change the settings of whoever runs them.
    QCOMPARE(m_User, m_Home->filePath(".config/Stylora"));
    m_Program = m_Home->filePath("program");
    QVERIFY(QDir().mkpath(m_Program));
    // Has to be repeated for each row, because cleanup() takes the setting back and the folder has
    // a new path each time.
    StartupConfig::SetProgramFolder(m_Program);
}

void StartupConfigTest::cleanup()
{
    // The program folder and the language snapshot belong to the process, not to this object. They
    // are reset before the temporary folder goes, so that neither carries over into the next row.
    StartupConfig::SetProgramFolder(QString());
    LanguageSnapshot::Clear();
    m_Home.reset();
}

void StartupConfigTest::MakeShippedFolders(const char* version)
{
    // The empty AppList lets a store load the shipped file with success and no applications, which
    // the "replaced" row of storeTakesTheRefreshsParse() expects.
    QVERIFY(WriteFile(Shipped("config.xml"), ConfigWithVersion(version, "  <AppList/>\n")));
    QVERIFY(WriteFile(Shipped("Template.xml"), "<Template><Tablet/></Template>\n"));
    QVERIFY(WriteFile(Shipped("language/English.ini"), "[language]\nCommon.ok=OK\n"));
    QVERIFY(WriteFile(Shipped("name_config.ini"), "[Common]\nPID_5201=Shipped Tablet\n"));
    // The profiles lie in apps/ beside config/, not inside it. In the user folder both are merged:
    // the content of config/ goes to the top and the profiles go to apps/.
    QVERIFY(WriteFile(ShippedApp("krita.xml"), "<Profile version=\"shipped\"/>\n"));
}

void StartupConfigTest::versionOfFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("version");

    QTest::newRow("four parts") << ConfigWithVersion("1.3.4.7") << "1.3.4";
    QTest::newRow("no dot") << ConfigWithVersion("2") << "2";
    // Cutting at this dot would leave nothing, which would read as no version, so the whole text
    // is expected back.
    QTest::newRow("only a leading dot") << ConfigWithVersion(".5") << ".5";
    QTest::newRow("two parts") << ConfigWithVersion("1.3") << "1";
    QTest::newRow("empty attribute") << ConfigWithVersion("") << "";
    QTest::newRow("no attribute") << ConfigWithVersion(nullptr) << "";
    // Config has to be the very first child node of the document element. A comment or text in
    // front of it already counts as that first node, so the version is not found.
    QTest::newRow("comment first")
        << QByteArray("<Settings><!-- c --><Config version=\"1.3.4.7\"/></Settings>") << "";
    QTest::newRow("text first")
        << QByteArray("<Settings>text<Config version=\"1.3.4.7\"/></Settings>") << "";
    QTest::newRow("only the first child counts")
        << QByteArray("<Settings><Other/><Config version=\"1.3.4.7\"/></Settings>") << "";
    QTest::newRow("empty document element") << QByteArray("<Settings/>") << "";
    QTest::newRow("not XML") << QByteArray("1.3.4.7 is no document") << "";
    // The version can be read in the text, but the document is not well formed, so no version is
    // expected.
    QTest::newRow("cut off") << QByteArray("<Settings><Config version=\"1.3.4.7\"") << "";
    QTest::newRow("empty file") << QByteArray() << "";
}

void StartupConfigTest::versionOfFile()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, version);

    const QString path = m_Home->filePath("file.xml");
    QVERIFY(WriteFile(path, content));
    // A null and an empty QString compare equal, so the rows expecting "" accept either from the
    // function.
    QCOMPARE(StartupConfig::GetXMLFileVersion(path), version);
    // A missing file is expected to give the same result as one without a version, so callers
    // cannot tell the two apart by the return value.
    QCOMPARE(StartupConfig::GetXMLFileVersion(m_Home->filePath("missing.xml")), QString());
}

void StartupConfigTest::versionsCompared_data()
{
    QTest::addColumn<QByteArray>("shipped");   // null: no shipped config.xml
    QTest::addColumn<QByteArray>("user");      // null: no user config.xml
    QTest::addColumn<bool>("same");
    QTest::addColumn<QString>("shippedVersion");

    QTest::newRow("last part differs") << ConfigWithVersion("1.3.4.2")
                                       << ConfigWithVersion("1.3.4.9") << true << "1.3.4";
    // Both shorten to "1", so with two-part versions a change of the second part does not count as
    // a difference.
    QTest::newRow("two parts") << ConfigWithVersion("1.3") << ConfigWithVersion("1.4") << true << "1";
    QTest::newRow("equal") << ConfigWithVersion("1.0.0.1") << ConfigWithVersion("1.0.0.1") << true
                           << "1.0.0";
    QTest::newRow("third part differs") << ConfigWithVersion("1.3.4.2")
                                        << ConfigWithVersion("1.3.5.2") << false << "1.3.4";
    // The shortened versions are "1.A" and "1.a"; the comparison is case-sensitive.
    QTest::newRow("case differs") << ConfigWithVersion("1.A.0") << ConfigWithVersion("1.a.0")
                                  << false << "1.A";
    // Two missing versions are equal as strings and must still not count as the same. A shipped
    // file without a version therefore never matches, which the refresh cases below build on.
    QTest::newRow("shipped without version") << ConfigWithVersion(nullptr)
                                             << ConfigWithVersion(nullptr) << false << "";
    // The shipped version is reported even though the comparison fails, so a false result does not
    // mean that the out parameter is empty.
    QTest::newRow("user without version") << ConfigWithVersion("1.3.4.2")
                                          << ConfigWithVersion(nullptr) << false << "1.3.4";
    QTest::newRow("user unparsable") << ConfigWithVersion("1.3.4.2") << QByteArray("<Settings")
                                     << false << "1.3.4";
    QTest::newRow("no user config") << ConfigWithVersion("1.3.4.2") << QByteArray() << false
                                    << "1.3.4";
    QTest::newRow("no shipped config") << QByteArray() << ConfigWithVersion("1.3.4.2") << false
                                       << "";
}

void StartupConfigTest::versionsCompared()
{
    QFETCH(QByteArray, shipped);
    QFETCH(QByteArray, user);
    QFETCH(bool, same);
    QFETCH(QString, shippedVersion);

    // isNull(), not isEmpty(): a default-constructed array marks a file that is not to exist,
    // whereas an empty array would still be written as an empty file.
    if (!shipped.isNull())
        QVERIFY(WriteFile(Shipped("config.xml"), shipped));
    const QString userConfig = m_Home->filePath("user.xml");
    if (!user.isNull())
        QVERIFY(WriteFile(userConfig, user));

    // The old value proves that the out parameter is overwritten on every row, also where there is
    // no shipped config.xml and the result is an empty string.
    QString version = QStringLiteral("stale");
    // The user's file is passed by path, so it can lie outside the user folder here; the shipped
    // one is found through the program folder set in init().
    QCOMPARE(StartupConfig::GetConfigXMLFileVersion(userConfig, version), same);
    QCOMPARE(version, shippedVersion);
}

void StartupConfigTest::copyDirectory_data()
{
    QTest::addColumn<bool>("overwrite");
    QTest::addColumn<bool>("targetHasFile");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QByteArray>("targetFile");   // a.txt in the target afterwards

    QTest::newRow("overwrite replaces") << true << true << true << QByteArray("new");
    QTest::newRow("overwrite into empty target") << true << false << true << QByteArray("new");
    // Without overwrite an existing target file makes the copy report failure, and the file keeps
    // its old bytes.
    QTest::newRow("no overwrite fails on an existing file") << false << true << false
                                                            << QByteArray("old");
    QTest::newRow("no overwrite into empty target") << false << false << true << QByteArray("new");
}

void StartupConfigTest::copyDirectory()
{
    QFETCH(bool, overwrite);
    QFETCH(bool, targetHasFile);
    QFETCH(bool, result);
    QFETCH(QByteArray, targetFile);

    const QString from = m_Home->filePath("from");
    const QString to = m_Home->filePath("to");
    QVERIFY(WriteFile(from + "/a.txt", "new"));
    QVERIFY(WriteFile(from + "/sub/deeper/b.txt", "b"));
    QVERIFY(WriteFile(from + "/.hidden", "h"));
    // Present in the target but not in the source. It must survive, because the copy merges into
    // the target and does not mirror the source; the user's own language files and profiles depend
    // on that.
    QVERIFY(WriteFile(to + "/own.txt", "mine"));
    if (targetHasFile)
        QVERIFY(WriteFile(to + "/a.txt", "old"));

    QCOMPARE(StartupConfig::CopyDirectory(from, to, overwrite), result);
    QCOMPARE(ReadBytes(to + "/a.txt"), targetFile);
    QCOMPARE(ReadBytes(to + "/own.txt"), QByteArray("mine"));
    // Hidden files of the source are skipped without making the copy fail: the rows that expect
    // true have this file too.
    QVERIFY(!QFileInfo::exists(to + "/.hidden"));
    // After a failed copy nothing is claimed about the subfolder, since the copy may have stopped
    // before reaching it.
    if (result)
        QCOMPARE(ReadBytes(to + "/sub/deeper/b.txt"), QByteArray("b"));

    // A target folder whose parent is missing is not made; a source that is no folder copies
    // nothing (the target is still made).
    QVERIFY(!StartupConfig::CopyDirectory(from, m_Home->filePath("no/such/target"), true));
    // Checks the first missing part of the path, so that a partly made chain of folders would be
    // noticed too.
    QVERIFY(!QFileInfo::exists(m_Home->filePath("no")));
    // A missing source counts as success, so a true result alone does not prove that anything was
    // copied.
    QVERIFY(StartupConfig::CopyDirectory(m_Home->filePath("missing"), m_Home->filePath("made"), true));
    QVERIFY(QFileInfo(m_Home->filePath("made")).isDir());
    QVERIFY(QDir(m_Home->filePath("made")).isEmpty());
}

// The files are copied in name order: a.txt, big.txt, c.txt. The write of big.txt fails
// part-way; a.txt is replaced, big.txt and c.txt stay as they were, and nothing else is left.
void StartupConfigTest::copyFailingPartWayLeavesTargetsWhole()
{
    const QString from = m_Home->filePath("from");
    const QString to = m_Home->filePath("to");
    QVERIFY(WriteFile(from + "/a.txt", "new a"));
    QVERIFY(WriteFile(from + "/big.txt", kBigFile));
    QVERIFY(WriteFile(from + "/c.txt", "new c"));
    QVERIFY(WriteFile(to + "/a.txt", "old a"));
    QVERIFY(WriteFile(to + "/big.txt", "old big"));
    QVERIFY(WriteFile(to + "/c.txt", "old c"));

    // Starts with the value the check below rejects, so the case passes only if the call really
    // reported the failure.
    bool copied = true;
    {
        // Both objects live for this block alone. The limit is made last and so destroyed first,
        // which leaves the capture in place for as long as the limit exists.
        LogCapture log;
        FileSizeLimit limit(kSmallFileLimit);
        // If the limit could not be set, the big file would be written in full and the case would
        // test nothing.
        QVERIFY(limit.isSet());
        copied = StartupConfig::CopyDirectory(from, to, true);
    }
    QVERIFY(!copied);
    // The comparison covers the whole folder including hidden files, so a half-written temporary
    // file would fail it as well as a damaged target.
    const QMap<QString, QByteArray> expected{
        { "a.txt", "new a" }, { "big.txt", "old big" }, { "c.txt", "old c" } };
    QCOMPARE(FilesBelow(to), expected);
}

// The store's saves of config.xml go the same way: a write cut off by a full disk leaves
// the previous file as it was.
void StartupConfigTest::documentWriteFailingPartWayLeavesOldFile()
{
    const QString path = m_Home->filePath("config.xml");
    const QByteArray old = ConfigWithVersion("1.0.0.1");
    QVERIFY(WriteFile(path, old));
    QDomDocument document;
    // Parsed before the limit is set, so that the write is what fails. The text of Big alone is
    // 12288 bytes, three times the limit.
    QVERIFY(document.setContent(ConfigWithVersion("1.0.0.1", "  <Big>" + kBigFile + "</Big>\n")));

    bool written = true;
    {
        LogCapture log;
        FileSizeLimit limit(kSmallFileLimit);
        QVERIFY(limit.isSet());
        written = CXmlConfig::WriteDocumentFile(path, document);
    }
    QVERIFY(!written);
    QCOMPARE(FilesBelow(m_Home->filePath(".")).value("config.xml"), old);
    // Lists the files at the top of the home folder, hidden ones too. The folders there, .config
    // and program, do not appear, so config.xml must be the single entry and no temporary file may
    // remain.
    QCOMPARE(QDir(m_Home->path()).entryList(QDir::Files | QDir::Hidden), QStringList{ "config.xml" });
}

void StartupConfigTest::firstStartCopiesEverything()
{
    MakeShippedFolders("1.3.4.2");
    QVERIFY(!QFileInfo::exists(m_User));

    LogCapture log;
    QString version;
    // False says that the user's configuration was not of the shipped version, not that the
    // refresh failed: here the whole copy succeeds.
    QVERIFY(!StartupConfig::RefreshUserFolder(version));
    QCOMPARE(version, QStringLiteral("1.3.4"));
    // The list must hold this one line. With no user config.xml there is nothing to keep, so no
    // line about a kept copy may appear.
    QCOMPARE(log.info(), QStringList{ "GetConfigXMLFileVersion Error" });

    QMap<QString, QByteArray> expected = FilesBelow(m_Program + "/config");
    const QMap<QString, QByteArray> apps = FilesBelow(m_Program + "/apps");
    // Builds the expected merge: apps/krita.xml of the program folder becomes apps/krita.xml of
    // the user folder, next to the content of config/.
    for (auto it = apps.begin(); it != apps.end(); ++it)
        expected.insert("apps/" + it.key(), it.value());
    QCOMPARE(FilesBelow(m_User), expected);
}

void StartupConfigTest::sameVersionKeepsUserConfig_data()
{
    QTest::addColumn<QByteArray>("shippedVersion");
    QTest::addColumn<QByteArray>("userVersion");

    QTest::newRow("1.3.4.2 and 1.3.4.9") << QByteArray("1.3.4.2") << QByteArray("1.3.4.9");
    // Both shorten to "1", so the user's file stays although the full versions differ.
    QTest::newRow("1.3 and 1.4") << QByteArray("1.3") << QByteArray("1.4");
}

void StartupConfigTest::sameVersionKeepsUserConfig()
{
    QFETCH(QByteArray, shippedVersion);
    QFETCH(QByteArray, userVersion);

    MakeShippedFolders(shippedVersion.constData());
    // The extra element makes the user's file differ from the shipped one in content, so that an
    // unwanted replacement would be seen.
    const QByteArray userConfig = ConfigWithVersion(userVersion.constData(), "  <Mine/>\n");
    QVERIFY(WriteFile(User("config.xml"), userConfig));
    QVERIFY(WriteFile(User("Template.xml"), "<old/>"));
    QVERIFY(WriteFile(User("language/English.ini"), "[language]\nCommon.ok=old\n"));
    QVERIFY(WriteFile(User("language/Mine.ini"), "[language]\nCommon.ok=mine\n"));
    QVERIFY(WriteFile(User("apps/krita.xml"), "<Profile version=\"old\"/>\n"));
    QVERIFY(WriteFile(User("apps/mine.xml"), "<Profile version=\"mine\"/>\n"));
    QVERIFY(WriteFile(User("name_config.ini"), "[Common]\nPID_5201=Mine\n"));

    LogCapture log;
    QString version;
    QVERIFY(StartupConfig::RefreshUserFolder(version));
    // A start with matching versions is silent: neither the line about the version nor one about a
    // kept copy is logged.
    QVERIFY(log.info().isEmpty());

    // Files that the program ships are replaced, while Mine.ini and mine.xml, which have no
    // shipped counterpart, stay as they were.
    const QMap<QString, QByteArray> expected{
        { "config.xml", userConfig },
        { "Template.xml", ReadBytes(Shipped("Template.xml")) },
        { "language/English.ini", ReadBytes(Shipped("language/English.ini")) },
        { "language/Mine.ini", "[language]\nCommon.ok=mine\n" },
        { "apps/krita.xml", ReadBytes(ShippedApp("krita.xml")) },
        { "apps/mine.xml", "<Profile version=\"mine\"/>\n" },
        // Only Template.xml, the language files and the profiles are refreshed.
        { "name_config.ini", "[Common]\nPID_5201=Mine\n" },
    };
    QCOMPARE(FilesBelow(m_User), expected);
}

// A start after the first finds the refreshed files as the shipped ones: it writes none of them
// again (their time stays as it was), and a file that differs is replaced as before.
void StartupConfigTest::dailyStartWritesOnlyWhatDiffers()
{
    MakeShippedFolders("1.3.4.2");
    QString version;
    QVERIFY(!StartupConfig::RefreshUserFolder(version)); // the first start copies everything
    // Changes one shipped file after the first start but leaves the configuration version alone,
    // so the next refresh finds exactly one file that differs.
    QVERIFY(WriteFile(Shipped("language/English.ini"), "[language]\nCommon.ok=new\n"));

    // A date far enough back that a file written during the test cannot be mistaken for an
    // untouched one.
    const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-30);
    const QMap<QString, QByteArray> before = FilesBelow(m_User);
    for (auto it = before.begin(); it != before.end(); ++it) {
        QFile file(User(it.key()));
        // setFileTime() needs an open file. ReadWrite does not truncate, so the bytes recorded in
        // before stay valid.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(old, QFileDevice::FileModificationTime));
    }

    LogCapture log;
    QVERIFY(StartupConfig::RefreshUserFolder(version));
    QMap<QString, QByteArray> expected = before;
    expected.insert("language/English.ini", "[language]\nCommon.ok=new\n");
    QCOMPARE(FilesBelow(m_User), expected);
    for (auto it = before.begin(); it != before.end(); ++it) {
        const QDateTime time = QFileInfo(User(it.key())).lastModified();
        // The rewritten file has a time of about now, some 30 days after old, and so passes the
        // one-day mark. The others must still carry old; the two seconds allow for file systems
        // that store times coarsely.
        if (it.key() == "language/English.ini")
            QVERIFY2(time > old.addDays(1), qPrintable(it.key()));
        else
            QVERIFY2(qAbs(time.secsTo(old)) < 2, qPrintable(it.key()));
    }
}

void StartupConfigTest::mismatchKeepsOldConfigBeforeReplacing_data()
{
    QTest::addColumn<QByteArray>("shipped");
    QTest::addColumn<QByteArray>("user");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<QString>("why"); // the end of the line that names the kept copy

    QTest::newRow("other version") << ConfigWithVersion("1.3.4.2")
                                   << ConfigWithVersion("1.2.0.0", "  <Mine/>\n") << true
                                   << "its configuration version 1.2.0 differs from the shipped 1.3.4";
    QTest::newRow("unparsable user config") << ConfigWithVersion("1.3.4.2")
                                            << QByteArray("<Settings>\n<Mine>\n</Settings>") << true
                                            << "it does not parse (line 3, column 11: ";
    // Of the shipped version, but no XML: a NUL in an application's path.
    QTest::newRow("user config holding a NUL")
        << ConfigWithVersion("1.3.4.2")
        << ConfigWithVersion("1.3.4.2", QByteArray("  <AppList><path>C:\\Apps\\pa") + '\0'
                                            + "int.exe</path></AppList>\n")
        << true << "it does not parse (line 4, column ";
    QTest::newRow("user config without version") << ConfigWithVersion("1.3.4.2")
                                                 << ConfigWithVersion(nullptr) << true
                                                 << "it has no configuration version";
    // Nothing of the user's is lost when the file is the shipped one already: no copy, so
    // that a shipped file without a version does not leave a copy at every start.
    QTest::newRow("shipped without version, user equal")
        << ConfigWithVersion(nullptr) << ConfigWithVersion(nullptr) << false << QString();
    QTest::newRow("shipped without version, user changed")
        << ConfigWithVersion(nullptr) << ConfigWithVersion(nullptr, "  <Mine/>\n") << true
        << "the shipped config.xml has no configuration version";
}

void StartupConfigTest::mismatchKeepsOldConfigBeforeReplacing()
{
    QFETCH(QByteArray, shipped);
    QFETCH(QByteArray, user);
    QFETCH(bool, kept);
    QFETCH(QString, why);

    MakeShippedFolders("1.3.4.2");
    // Replaces the config.xml just made by MakeShippedFolders() with the one of the row; the other
    // shipped files stay.
    QVERIFY(WriteFile(Shipped("config.xml"), shipped));
    QVERIFY(WriteFile(User("config.xml"), user));
    QVERIFY(WriteFile(User("language/Mine.ini"), "[language]\nCommon.ok=mine\n"));
    QVERIFY(WriteFile(User("apps/mine.xml"), "<Profile/>\n"));

    LogCapture log;
    QString version;
    // False on every row, also where both files are equal, because a missing version never
    // matches.
    QVERIFY(!StartupConfig::RefreshUserFolder(version));
    QVERIFY(log.info().contains("GetConfigXMLFileVersion Error"));

    QCOMPARE(ReadBytes(User("config.xml")), shipped);
    const QStringList copies = KeptCopies(m_User);
    QCOMPARE(copies.size(), kept ? 1 : 0);
    // One line names the replaced file, its copy and the reason.
    const QString prefix = User("config.xml") + " kept as ";
    // Picks out the lines about the replaced file, so that other log lines do not disturb the
    // count.
    const QStringList lines = log.info().filter(prefix);
    QCOMPARE(lines.size(), kept ? 1 : 0);
    if (kept) {
        // The copy must hold the user's bytes unchanged, even when they are not XML or contain a
        // NUL.
        QCOMPARE(ReadBytes(User(copies.first())), user);
        // Compares the start of the line only, since some reasons end in parser text that the row
        // leaves open.
        QVERIFY2(lines.first().startsWith(prefix + User(copies.first())
                                          + " and replaced by the shipped config.xml: " + why),
                 qPrintable(lines.first()));
    }
    // The user's own language and profile files survive the refresh.
    QCOMPARE(ReadBytes(User("language/Mine.ini")), QByteArray("[language]\nCommon.ok=mine\n"));
    QCOMPARE(ReadBytes(User("apps/mine.xml")), QByteArray("<Profile/>\n"));
    QCOMPARE(ReadBytes(User("Template.xml")), ReadBytes(Shipped("Template.xml")));

    // The next start finds the shipped file in place and leaves no further copy.
    StartupConfig::RefreshUserFolder(version);
    // With a shipped version the second start finds matching versions. Without one the versions
    // mismatch again, but the two files are now equal, so there is nothing to keep and the list of
    // copies stays the same.
    QCOMPARE(ReadBytes(User("config.xml")), shipped);
    QCOMPARE(KeptCopies(m_User), copies);
}

void StartupConfigTest::keptCopiesNeverCollide()
{
    // Any bytes will do: KeepUserConfig() is expected to copy the file as it is, whether or not it
    // is XML.
    QVERIFY(WriteFile(User("config.xml"), "first"));
    const QString first = StartupConfig::KeepUserConfig();
    // The two calls usually fall within the same second, where the time in the name alone would
    // give both copies one name. The optional number in the pattern of KeptCopies() leaves room
    // for telling them apart.
    QVERIFY(WriteFile(User("config.xml"), "second"));
    const QString second = StartupConfig::KeepUserConfig();
    // Both paths are checked for being non-empty first, because an empty one would also differ
    // from a real one and pass the comparison below.
    QVERIFY(!first.isEmpty());
    QVERIFY(!second.isEmpty());
    QVERIFY(first != second);
    QCOMPARE(ReadBytes(first), QByteArray("first"));
    QCOMPARE(ReadBytes(second), QByteArray("second"));
    QCOMPARE(KeptCopies(m_User).size(), 2);
}

// The kept copy fails part-way (too large to write): the user's config.xml is not replaced,
// and the rest of the shipped folder is still copied.
void StartupConfigTest::configNotReplacedWhenItCannotBeKept()
{
    MakeShippedFolders("1.3.4.2");
    // Version 1.2.0 against the shipped 1.3.4 calls for a replacement, and the size of over 12288
    // bytes makes the copy that must come first fail.
    const QByteArray user = ConfigWithVersion("1.2.0.0", "  <Mine>" + kBigFile + "</Mine>\n");
    QVERIFY(WriteFile(User("config.xml"), user));

    QString version;
    {
        LogCapture log;
        FileSizeLimit limit(kSmallFileLimit);
        QVERIFY(limit.isSet());
        QVERIFY(!StartupConfig::RefreshUserFolder(version));
        // The failure must be reported as a warning; the false result alone would look like an
        // ordinary change of version.
        QVERIFY(!log.warnings().isEmpty());
    }
    QCOMPARE(ReadBytes(User("config.xml")), user);
    // A cut-off copy must not remain under a valid name, where it could be taken for a complete
    // one.
    QVERIFY(KeptCopies(m_User).isEmpty());
    // Template.xml comes last in the copy order, so its arrival shows that the copy went on past
    // config.xml to the end.
    QCOMPARE(ReadBytes(User("Template.xml")), ReadBytes(Shipped("Template.xml")));
    QCOMPARE(ReadBytes(User("apps/krita.xml")), ReadBytes(ShippedApp("krita.xml")));
}

// A shipped language file too large to write stops the copy of the configuration folder
// (name order: config.xml, language/, name_config.ini, Template.xml); the user's files stay
// whole, and the profiles are still copied.
void StartupConfigTest::refreshGoesOnAfterFailedCopy()
{
    MakeShippedFolders("1.3.4.2");
    // Big.ini sorts before English.ini, so the copy stops inside language/ before English.ini is
    // reached.
    QVERIFY(WriteFile(Shipped("language/Big.ini"), "[language]\nCommon.ok=" + kBigFile + '\n'));
    QVERIFY(WriteFile(User("language/Big.ini"), "[language]\nCommon.ok=old\n"));
    QVERIFY(WriteFile(User("name_config.ini"), "[Common]\nPID_5201=Old\n"));

    QString version;
    {
        LogCapture log;
        FileSizeLimit limit(kSmallFileLimit);
        QVERIFY(limit.isSet());
        StartupConfig::RefreshUserFolder(version);
    }
    // config.xml comes before language/ in the copy order, so it has already arrived when the copy
    // stops.
    QCOMPARE(ReadBytes(User("config.xml")), ReadBytes(Shipped("config.xml")));
    QCOMPARE(ReadBytes(User("language/Big.ini")), QByteArray("[language]\nCommon.ok=old\n"));
    // name_config.ini comes after language/, so it keeps the user's content.
    QCOMPARE(ReadBytes(User("name_config.ini")), QByteArray("[Common]\nPID_5201=Old\n"));
    QCOMPARE(ReadBytes(User("apps/krita.xml")), ReadBytes(ShippedApp("krita.xml")));
    const QStringList leftOver = QDir(User("language")).entryList(QDir::Files | QDir::Hidden);
    // English.ini was never reached, and hidden files are listed too, so a temporary file of the
    // failed write would show up here.
    QCOMPARE(leftOver, QStringList{ "Big.ini" });
}

void StartupConfigTest::programFolderWithoutConfig_data()
{
    QTest::addColumn<bool>("userConfig");
    QTest::newRow("user config") << true;
    QTest::newRow("no user config") << false;
}

void StartupConfigTest::programFolderWithoutConfig()
{
    QFETCH(bool, userConfig);

    // The user's template exists in both rows; they differ in whether there is a config.xml for
    // the store to load.
    QVERIFY(WriteFile(User("Template.xml"), ReadBytes(Fixture("template_two_apps.xml"))));
    if (userConfig)
        QVERIFY(!CopyFixture("applist_config.xml", m_User).isEmpty());
    const QMap<QString, QByteArray> before = FilesBelow(m_User);

    LogCapture log;
    // Must be emptied by the refresh, since there is no shipped file to take a version from.
    QString version = QStringLiteral("stale");
    QVERIFY(!StartupConfig::RefreshUserFolder(version));
    QVERIFY(version.isEmpty());
    QVERIFY(!log.warnings().filter(m_Program + "/config/").isEmpty());
    // With nothing shipped, the refresh must neither remove nor change what the user has, although
    // the versions count as different.
    QCOMPARE(FilesBelow(m_User), before);

    // The store works on what there is.
    const std::unique_ptr<CXmlConfig> store(StartupConfig::CreateXmlConfig());
    QCOMPARE(store->ConfigFile(), User("config.xml"));
    // LoadAppList() gives 1 when the application list could be loaded and 0 when there is no
    // config.xml.
    QCOMPARE(store->LoadAppList(), userConfig ? 1 : 0);
}

void StartupConfigTest::languageFileFallsBackToEnglish_data()
{
    QTest::addColumn<QString>("languageName");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("chosen");

    QTest::newRow("own file") << "German" << QStringList{ "German", "English" } << "German.ini";
    QTest::newRow("no own file") << "German" << QStringList{ "English" } << "English.ini";
    QTest::newRow("English") << "English" << QStringList{ "English", "German" } << "English.ini";
    // The path of English.ini is returned even though the file does not exist, so a caller cannot
    // take the result as proof that there is a file.
    QTest::newRow("no file at all") << "German" << QStringList{} << "English.ini";
}

void StartupConfigTest::languageFileFallsBackToEnglish()
{
    QFETCH(QString, languageName);
    QFETCH(QStringList, files);
    QFETCH(QString, chosen);

    for (const QString& file : files)
        QVERIFY(WriteFile(User("language/" + file + ".ini"), "[language]\n"));
    QCOMPARE(StartupConfig::LanguageFile(languageName), User("language/" + chosen));
}

void StartupConfigTest::languageSettingsReadTheLanguageSection()
{
    // Three sections, so that the checks can tell keys of [language] from those before and after
    // it.
    QVERIFY(WriteFile(User("language/English.ini"),
                      "[General]\nOutside=no\n[language]\nMissApp.Title=Missing Application\n"
                      "Common.ok=OK\n[other]\nCommon.cancel=no\n"));

    // German has no file here, so this also opens English.ini through the fallback. The caller
    // owns the returned object and has to delete it.
    const std::unique_ptr<QSettings> settings(
        StartupConfig::OpenLanguageSettings(StartupConfig::LanguageFile("German")));
    // The object comes with its group already entered, so keys are looked up without a "language/"
    // prefix, and keys of other sections cannot be reached by their plain name.
    QCOMPARE(settings->group(), QStringLiteral("language"));
    QCOMPARE(settings->value("MissApp.Title").toString(), QStringLiteral("Missing Application"));
    QVERIFY(!settings->contains("Common.cancel"));
    QVERIFY(!settings->contains("Outside"));
    // The texts the program looks up are the ones of this object, taken in the same step.
    QCOMPARE(LanguageSnapshot::Value("MissApp.Title"), QStringLiteral("Missing Application"));
    QCOMPARE(LanguageSnapshot::Value("Common.ok"), QStringLiteral("OK"));
    // A text that is missing from the section comes back as an empty string.
    QCOMPARE(LanguageSnapshot::Value("Common.cancel"), QString());
}

void StartupConfigTest::nameConfigAndStoreOnTheUserFiles()
{
    MakeShippedFolders("1.3.4.2");
    QString version;
    StartupConfig::RefreshUserFolder(version);

    const std::unique_ptr<QSettings> names(StartupConfig::OpenNameConfig());
    QCOMPARE(names->fileName(), User("name_config.ini"));
    // Unlike the language settings, this object is not placed inside a group for the caller: the
    // section is part of the key.
    QCOMPARE(names->value("Common/PID_5201").toString(), QStringLiteral("Shipped Tablet"));

    const std::unique_ptr<CXmlConfig> store(StartupConfig::CreateXmlConfig());
    QCOMPARE(store->ConfigFile(), User("config.xml"));
    QCOMPARE(store->TemplateFile(), User("Template.xml"));
    // The folder is expected with its trailing slash, so that a file name can be appended
    // directly.
    QCOMPARE(store->AppsDir(), User("apps/"));
    // Making the store wrote nothing: no device is loaded here.
    QCOMPARE(ReadBytes(User("config.xml")), ReadBytes(Shipped("config.xml")));
}

// The store made after a refresh that kept the user's config.xml works on the refresh's parse of
// it: no parse of its own, and what it reads and writes is what a store that parsed the file
// itself reads and writes. A file edited after the refresh, or replaced by it, is parsed.
void StartupConfigTest::storeTakesTheRefreshsParse_data()
{
    QTest::addColumn<QByteArray>("userVersion");
    QTest::addColumn<bool>("editedAfterRefresh");
    QTest::addColumn<quint64>("parses");
    QTest::addColumn<QStringList>("apps");

    const QStringList mine{QStringLiteral("C:\\Apps\\krita.exe"), QStringLiteral("C:\\Apps\\gimp.exe")};
    QTest::newRow("kept") << QByteArray("1.3.4.9") << false << quint64(0) << mine;
    QTest::newRow("kept, edited after the refresh") << QByteArray("1.3.4.9") << true << quint64(1)
                                                     << QStringList{QStringLiteral("C:\\Apps\\edited.exe")};
    // 1.2 shortens to 1 and differs from 1.3.4. The shipped file with its empty AppList takes the
    // place of the user's, so the store parses once and finds no applications.
    QTest::newRow("replaced") << QByteArray("1.2") << false << quint64(1) << QStringList();
}

void StartupConfigTest::storeTakesTheRefreshsParse()
{
    QFETCH(QByteArray, userVersion);
    QFETCH(bool, editedAfterRefresh);
    QFETCH(quint64, parses);
    QFETCH(QStringList, apps);

    MakeShippedFolders("1.3.4.2");
    const QByteArray appList = "  <AppList>\n    <path>C:\\Apps\\krita.exe</path>\n"
                               "    <path>C:\\Apps\\gimp.exe</path>\n  </AppList>\n";
    QVERIFY(WriteFile(User("config.xml"), ConfigWithVersion(userVersion.constData(), appList)));
    QString version;
    StartupConfig::RefreshUserFolder(version);
    if (editedAfterRefresh) {
        QVERIFY(WriteFile(User("config.xml"),
                          ConfigWithVersion(userVersion.constData(),
                                            "  <AppList>\n    <path>C:\\Apps\\edited.exe</path>\n  </AppList>\n")));
    }
    // The state that the first store starts from, put back later so that the second store starts
    // from the same bytes.
    const QByteArray onDisk = ReadBytes(User("config.xml"));

    const std::unique_ptr<CXmlConfig> store(StartupConfig::CreateXmlConfig());
    // The list is shared by the whole process; clearing it makes sure that what is compared below
    // came from the file.
    CGlobalData::g_Applist.clear();
    // The 1 reports success and is not a count: it is expected for two applications, for one and
    // for none.
    QCOMPARE(store->LoadAppList(), 1);
    QCOMPARE(CGlobalData::g_Applist, apps);
    // Read before the save below, so that the count covers loading alone.
    QCOMPARE(store->ConfigParses(), parses);

    // The first save, of one more application, writes what a store with its own parse writes.
    CGlobalData::g_Applist << QStringLiteral("C:\\Apps\\new.exe");
    // Keeps the list apart from the global one, so that both stores are certain to save the same
    // applications.
    const QStringList saved = CGlobalData::g_Applist;
    QCOMPARE(store->SaveAppList(), 1);
    // Has to be read now, because the second store writes to the same path.
    const QByteArray written = ReadBytes(User("config.xml"));
    QVERIFY(WriteFile(User("config.xml"), onDisk));
    // Made after the file was put back and without another refresh, so it works from its own
    // parse; the count checked below confirms that, or the comparison would prove nothing.
    const std::unique_ptr<CXmlConfig> own(StartupConfig::CreateXmlConfig());
    CGlobalData::g_Applist = saved;
    QCOMPARE(own->SaveAppList(), 1);
    QCOMPARE(own->ConfigParses(), quint64(1));
    QCOMPARE(written, ReadBytes(User("config.xml")));
    // Leaves the shared list empty for whatever case runs next, as cleanup() does not touch it.
    CGlobalData::g_Applist.clear();
}

// Runs the cases with a QCoreApplication, so no display is needed. The moc file is included below
// because a Q_OBJECT class defined in a .cpp file needs its generated code in the same translation
// unit.
QTEST_GUILESS_MAIN(StartupConfigTest)
#include "StartupConfigTest.moc"
