// The rules every settings-store operation follows: reading config.xml, writing it back
// atomically, Template.xml sections and the element-text setters.

#include "SettingsTestUtil.h"

#include <QCoreApplication>
#include <QHashFunctions>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QtTest>

#include <csignal>

using namespace SettingsTest;

namespace {

// The test program starts itself again with one of these arguments and a config path; main then
// runs a save instead of the tests.
const char kSaveLoopArg[] = "--save-loop";
const char kSaveOnceArg[] = "--save-once";

// A list long enough that one save takes a noticeable time (tens of kilobytes).
QStringList BigList(QChar tag)
{
    // The tag is one character, so the lists for "a" and "b" are equally long and the size alone
    // cannot tell them apart. The paths have 55 to 57 characters: 10 * 55 + 90 * 56 + 300 * 57 =
    // 22690 in all, before any markup.
    QStringList list;
    for (int i = 0; i < 400; ++i) {
        list << QStringLiteral("C:\\Program Files\\Vendor %1\\Drawing Program %2\\bin\\app.exe")
                    .arg(tag)
                    .arg(i);
    }
    return list;
}

// Warnings and worse still reach stderr; only the debug level is silenced.
void DropDebugMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtDebugMsg)
        fprintf(stderr, "%s\n", qPrintable(message));
}

// Child process: saves the two lists in turn until it is killed; says "ready" once both
// versions have been written.
int RunSaveLoop(const QString& configFile)
{
    qInstallMessageHandler(DropDebugMessages);
    CXmlConfig store(configFile, QString(), QString());
    const QStringList versions[2] = { BigList(QLatin1Char('a')), BigList(QLatin1Char('b')) };
    for (int i = 0;; ++i) {
        // Even rounds save list "a", odd rounds list "b", the same order in which the parent makes
        // its two reference versions.
        CGlobalData::g_Applist = versions[i % 2];
        // A failed save ends the loop. If that happens before "ready" is printed, the parent's
        // wait for output fails.
        if (!store.SaveAppList())
            return 2;
        // Round 0 wrote "a" and round 1 wrote "b", so from here on the file holds one of the two
        // and no longer its starting content.
        if (i == 1) {
            fputs("ready\n", stdout);
            // Output to a pipe is buffered; without the flush the parent would not see "ready"
            // while the loop goes on.
            fflush(stdout);
        }
    }
}

// Child process: one save of a long list; the exit code is 0 when the save succeeded. Run
// under a file-size limit it stands for a full disk.
int RunSaveOnce(const QString& configFile)
{
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);   // a write past the limit fails instead of killing us
#endif
    CXmlConfig store(configFile, QString(), QString());
    CGlobalData::g_Applist = BigList(QLatin1Char('x'));
    return store.SaveAppList() ? 0 : 1;
}

// The result of setContent is not looked at, so callers must pass well-formed XML.
QDomDocument ParseText(const QString& xml)
{
    QDomDocument document;
    document.setContent(xml);
    return document;
}

} // namespace

// Most tests put a config.xml into a fresh temporary folder, fill the global list or notes, save
// through a CXmlConfig and compare the file's bytes or its reloaded content. The setter and
// template tests work on documents in memory. Tests of full disks, permissions and killed saves
// need a process of their own, so they start this same program with a save argument and judge the
// exit code, the log and the file left behind.
class TestXmlConfig : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void setElementText_data();
    void setElementText();
    void setElementNumberKeepsZero();

    void templateNodeTakesTheLastMatch();
    void templateNodeFailures_data();
    void templateNodeFailures();

    void saveFailureLeavesFileAlone_data();
    void saveFailureLeavesFileAlone();
    void saveWithoutFileName();
    void saveOnFullDiskKeepsOldFile();
    void saveWithoutWriteAccessKeepsFile_data();
    void saveWithoutWriteAccessKeepsFile();
    void killedSaveLeavesOldOrNewFile();

    void writeBackKeepsUntouchedElements();
    void writeUsesDeclaredEncoding_data();
    void writeUsesDeclaredEncoding();
    void writeNeverLosesCharacters_data();
    void writeNeverLosesCharacters();

private:
    // Created by init and deleted by cleanup, which also removes the folder with its files, so no
    // row sees what another row wrote.
    QTemporaryDir* m_dir = nullptr;
};

// Qt Test calls this before each test function and each data row, and cleanup after it. The list
// and the notes are globals that the store saves from and loads into; left filled, they would
// carry over into the next row.
void TestXmlConfig::init()
{
    m_dir = new QTemporaryDir();
    QVERIFY(m_dir->isValid());
    CGlobalData::g_Applist.clear();
    g_mapAppListNotes.clear();
}

void TestXmlConfig::cleanup()
{
    delete m_dir;
    m_dir = nullptr;
    CGlobalData::g_Applist.clear();
    g_mapAppListNotes.clear();
}

void TestXmlConfig::setElementText_data()
{
    QTest::addColumn<QString>("element");
    // The value column is text for each setter; the test converts it to UTF-8 bytes or to a number
    // as the setter needs.
    QTest::addColumn<int>("setter");   // 0 string, 1 chars, 2 number
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty string clears text") << "<Notes>abc</Notes>" << 0 << "" << "<Notes/>";
    QTest::newRow("string on empty element") << "<Notes/>" << 0 << "x" << "<Notes>x</Notes>";
    QTest::newRow("string replaces text") << "<Notes>abc</Notes>" << 0 << "yz"
                                          << "<Notes>yz</Notes>";
    QTest::newRow("empty chars clears text") << "<Key id=\"2\">2|a|b|c</Key>" << 1 << ""
                                             << "<Key id=\"2\"/>";
    // The non-ASCII letters check that the bytes given to the chars setter are read as UTF-8.
    QTest::newRow("chars on empty element") << "<Key id=\"2\"/>" << 1 << "2|Ünï|b|c"
                                            << "<Key id=\"2\">2|Ünï|b|c</Key>";
    QTest::newRow("number on empty element") << "<TX/>" << 2 << "-5" << "<TX>-5</TX>";
    // 32767 is the largest value a qint16 holds.
    QTest::newRow("number replaces text") << "<TX>700</TX>" << 2 << "32767"
                                          << "<TX>32767</TX>";
    // Only text is replaced. The new text goes in front of the child element, which stays.
    QTest::newRow("element child is left alone") << "<K><Key id=\"1\"/></K>" << 0 << "z"
                                                 << "<K>z<Key id=\"1\"/></K>";
    QTest::newRow("empty string on empty element") << "<Notes/>" << 0 << "" << "<Notes/>";
    // The text is the element's text nodes and CDATA: they give way to one text node, first;
    // comments and processing instructions stay.
    QTest::newRow("comment first") << "<Key><!-- note -->3|Shift|1</Key>" << 0 << "2|--"
                                   << "<Key>2|--<!-- note --></Key>";
    QTest::newRow("instruction first") << "<Key><?pi data?>3|Shift|1</Key>" << 0 << "2|?>"
                                       << "<Key>2|?&gt;<?pi data?></Key>";
    // The new text contains the end mark of a CDATA section. As a plain text node it is written
    // with the > escaped, so it cannot end anything early.
    QTest::newRow("CDATA only") << "<Key><![CDATA[3|Shift|1]]></Key>" << 1 << "2|]]>"
                                << "<Key>2|]]&gt;</Key>";
    // Text, comment and CDATA together read "3|Shift|1". Both text parts must go, or the 7 would
    // be followed by the old remainder.
    QTest::newRow("texts around a comment") << "<Key>3|<!--c-->Shift<![CDATA[|1]]></Key>" << 2
                                            << "7" << "<Key>7<!--c--></Key>";
    QTest::newRow("empty string keeps comment") << "<Notes><!--c-->abc<?pi x?></Notes>" << 0 << ""
                                                << "<Notes><!--c--><?pi x?></Notes>";
}

void TestXmlConfig::setElementText()
{
    QFETCH(QString, element);
    QFETCH(int, setter);
    QFETCH(QString, value);
    QFETCH(QString, expected);

    QDomDocument document = ParseText(element);
    // A QDomElement is a handle to a node, so what a setter does to target shows in document.
    QDomElement target = document.documentElement();
    switch (setter) {
    case 0:
        CXmlConfig::SetElementString(document, target, value);
        break;
    case 1:
        CXmlConfig::SetElementChars(document, target, value.toUtf8().constData());
        break;
    default:
        // The cast would wrap a value outside -32768 to 32767; the rows with this setter use -5,
        // 32767 and 7.
        CXmlConfig::SetElementNumber(document, target, static_cast<qint16>(value.toInt()));
        break;
    }
    // The expected text is parsed and written by the same writer, so differences of spelling, such
    // as how > is escaped, cancel out. An indentation of -1 adds no whitespace that could hide or
    // fake a text node.
    QCOMPARE(document.toString(-1), ParseText(expected).toString(-1));
}

void TestXmlConfig::setElementNumberKeepsZero()
{
    QDomDocument document = ParseText(QStringLiteral("<TablePC>1</TablePC>"));
    QDomElement target = document.documentElement();
    // Zero is a value like any other and must be written as "0", unlike an empty string, which
    // clears the text.
    CXmlConfig::SetElementNumber(document, target, 0);
    QCOMPARE(target.text(), QStringLiteral("0"));
    // A null pointer acts like the empty string: the "0" written just before is removed and no
    // empty text node stays behind.
    CXmlConfig::SetElementChars(document, target, nullptr);
    QVERIFY(!target.hasChildNodes());
}

// The copy is a node of the caller's document, so it outlives the template document that
// GetTemplateNode read (under valgrind a copy left in that document shows as a read of freed
// memory as soon as it is inserted).
void TestXmlConfig::templateNodeTakesTheLastMatch()
{
    CXmlConfig store = MakeStore(QString(), Fixture(QStringLiteral("template_two_apps.xml")));
    QDomDocument config = ParseText(QStringLiteral("<Settings><AppSet/></Settings>"));
    QDomNode node;
    QVERIFY(store.GetTemplateNode(QStringLiteral("RemoteTemplate"), QStringLiteral("App"),
                                  config, node));
    // Comparing nodes with == asks whether they are the same node, not whether they look alike, so
    // this proves that the copy belongs to config itself.
    QVERIFY(node.ownerDocument() == config);
    // The copy comes without a parent; inserting it is left to the caller.
    QVERIFY(node.parentNode().isNull());
    QDomElement app = node.toElement();
    QCOMPARE(app.tagName(), QStringLiteral("App"));
    QCOMPARE(app.attribute(QStringLiteral("id")), QStringLiteral("2"));
    // A deep copy.
    QCOMPARE(app.firstChildElement(QStringLiteral("K"))
                 .firstChildElement(QStringLiteral("Set"))
                 .attribute(QStringLiteral("id")),
             QStringLiteral("0"));
    // After this, node, app and the child of AppSet are one and the same node. The attribute and
    // the path element added through app below therefore appear in config's text.
    config.documentElement().firstChildElement().appendChild(node);
    app.setAttribute(QStringLiteral("id"), 7);
    app.appendChild(config.createElement(QStringLiteral("path")));
    // This element comes from inside the template's App, so it would be absent from a shallow
    // copy.
    QVERIFY(config.toString().contains(QLatin1String("<R wid=\"1\"/>")));
    QVERIFY(config.toString().contains(QLatin1String("<path/>")));

    // The same variable is used again: the call points it at the new copy, while the App inserted
    // before stays in config.
    QVERIFY(store.GetTemplateNode(QStringLiteral("RemoteTemplate"), QStringLiteral("Remote"),
                                  config, node));
    QCOMPARE(node.toElement().tagName(), QStringLiteral("Remote"));
}

void TestXmlConfig::templateNodeFailures_data()
{
    QTest::addColumn<QString>("templateFile");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("child");
    QTest::addColumn<QString>("log");

    const QString good = Fixture(QStringLiteral("template_two_apps.xml"));
    // An empty log column means that no message is expected: a missing section or child is
    // reported by the return value alone.
    QTest::newRow("no such section") << good << "RadialTemplate" << "App" << "";
    QTest::newRow("no such child") << good << "RemoteTemplate" << "Radial" << "";
    QTest::newRow("missing file") << Fixture(QStringLiteral("missing.xml")) << "RemoteTemplate"
                                  << "App" << "templatefileName open failed\\.";
    QTest::newRow("not XML") << Fixture(QStringLiteral("not_xml.xml")) << "RemoteTemplate"
                             << "App" << "parse file failed at line \\d+,column \\d+,";
}

void TestXmlConfig::templateNodeFailures()
{
    QFETCH(QString, templateFile);
    QFETCH(QString, section);
    QFETCH(QString, child);
    QFETCH(QString, log);

    // An announced message that never arrives fails the test, so this also checks that the failure
    // is logged.
    if (!log.isEmpty())
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(log));
    CXmlConfig store = MakeStore(QString(), templateFile);
    QDomDocument owner = ParseText(QStringLiteral("<Untouched/>"));
    // The node starts out pointing at a known element, which shows afterwards that a failed call
    // left the caller's variable alone.
    QDomNode node = owner.documentElement();
    QVERIFY(!store.GetTemplateNode(section, child, owner, node));
    QCOMPARE(node.nodeName(), QStringLiteral("Untouched"));
}

void TestXmlConfig::saveFailureLeavesFileAlone_data()
{
    QTest::addColumn<QString>("condition");
    QTest::addColumn<bool>("notes");

    // Four conditions, each tried with both kinds of save, give eight rows.
    for (const char* condition : { "not XML", "vanished file", "path is a directory",
                                   "folder is a regular file" }) {
        QTest::addRow("app list, %s", condition) << QString::fromLatin1(condition) << false;
        QTest::addRow("notes, %s", condition) << QString::fromLatin1(condition) << true;
    }
}

// Root ignores permissions, so an unwritable folder is made of things that fail for root
// too: the path names a directory, or its folder is a regular file.
void TestXmlConfig::saveFailureLeavesFileAlone()
{
    QFETCH(QString, condition);
    QFETCH(bool, notes);

    const QString dir = m_dir->path();
    QString configFile = dir + QStringLiteral("/config.xml");
    QString witness;   // a file whose bytes must survive
    if (condition == QLatin1String("not XML")) {
        // Here the file to be saved is itself the witness: a file that cannot be parsed must not
        // be replaced by a new one.
        configFile = CopyFixture(QStringLiteral("not_xml.xml"), dir);
        witness = configFile;
        QTest::ignoreMessage(QtDebugMsg,
                             QRegularExpression(QStringLiteral("parse file failed at line")));
    } else if (condition == QLatin1String("vanished file")) {
        // Nothing is created at the path. The save has to read the old file first, so it must fail
        // and not start a new file.
        QTest::ignoreMessage(QtDebugMsg,
                             QRegularExpression(QStringLiteral("open file .* failed, error:")));
    } else if (condition == QLatin1String("path is a directory")) {
        QVERIFY(QDir(dir).mkdir(QStringLiteral("config.xml")));
        QTest::ignoreMessage(QtDebugMsg,
                             QRegularExpression(QStringLiteral("open file .* failed, error:")));
    } else {
        // The copied fixture takes the place of the folder. The config path then leads through a
        // regular file and cannot be opened, and the fixture's bytes must survive.
        witness = CopyFixture(QStringLiteral("applist_config.xml"), dir,
                              QStringLiteral("Stylora"));
        configFile = witness + QStringLiteral("/config.xml");
        QTest::ignoreMessage(QtDebugMsg,
                             QRegularExpression(QStringLiteral("open file .* failed, error:")));
    }
    const QByteArray before = witness.isEmpty() ? QByteArray() : ReadBytes(witness);

    CXmlConfig store = MakeStore(configFile);
    // List and notes are both filled in each row, so either save has something new that it could
    // wrongly write.
    CGlobalData::g_Applist = { QStringLiteral("C:\\Apps\\new.exe") };
    g_mapAppListNotes.insert(QStringLiteral("C:\\Apps\\new.exe"),
                             AppListNote{ QStringLiteral("New"), QString(), false });
    QCOMPARE(notes ? store.SaveAppListNotes() : store.SaveAppList(), 0);

    if (!witness.isEmpty())
        QCOMPARE(ReadBytes(witness), before);
    if (condition == QLatin1String("vanished file"))
        QVERIFY(!QFileInfo::exists(configFile));
    if (condition == QLatin1String("path is a directory")) {
        QVERIFY(QFileInfo(configFile).isDir());
        QVERIFY(QDir(configFile).isEmpty());
    }
    // Nothing half-written is left beside the file.
    const QStringList entries =
        QDir(dir).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);
    // The setup leaves one entry in the folder, the fixture or the directory, and none for the
    // vanished file. Any more would be a leftover of the failed save.
    QCOMPARE(entries.size(), condition == QLatin1String("vanished file") ? 0 : 1);
}

void TestXmlConfig::saveWithoutFileName()
{
    CXmlConfig store = MakeStore(QString());
    // Each announcement covers one message, so it is repeated for the second save.
    QTest::ignoreMessage(QtDebugMsg, "Filename is Null");
    QCOMPARE(store.SaveAppList(), 0);
    QTest::ignoreMessage(QtDebugMsg, "Filename is Null");
    QCOMPARE(store.SaveAppListNotes(), 0);
}

void TestXmlConfig::saveOnFullDiskKeepsOldFile()
{
    const QString prlimit = QStandardPaths::findExecutable(QStringLiteral("prlimit"));
    if (prlimit.isEmpty())
        QSKIP("prlimit is not installed");
    const QString configFile = CopyFixture(QStringLiteral("applist_config.xml"), m_dir->path());
    const QByteArray before = ReadBytes(configFile);

    // The child may write files of at most 8 KiB; the new config.xml needs about 30 KiB.
    QProcess child;
    // prlimit sets the limit and then runs the given program under it. The paths alone take 22690
    // characters, so the save must pass 8192 bytes and fail on the way.
    child.start(prlimit, { QStringLiteral("--fsize=8192"), QCoreApplication::applicationFilePath(),
                           QString::fromLatin1(kSaveOnceArg), configFile });
    QVERIFY(child.waitForFinished(60000));
    // A normal exit shows that the child saw the failed write and returned, and was not ended by
    // the signal for the size limit.
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 1);
    QVERIFY2(child.readAllStandardError().contains("save file"), "the failure is logged");
    QCOMPARE(ReadBytes(configFile), before);
    // Hidden files are listed too, so an unfinished temporary file beside config.xml would be
    // found.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{ QStringLiteral("config.xml") });

    // Without the limit the same save succeeds.
    QProcess free;
    // The counterpart to the run above: it shows that the limit caused the failure, and the size
    // check at the end that the new file really is larger than the limit.
    free.start(QCoreApplication::applicationFilePath(),
               { QString::fromLatin1(kSaveOnceArg), configFile });
    QVERIFY(free.waitForFinished(60000));
    QCOMPARE(free.exitCode(), 0);
    QVERIFY(ReadBytes(configFile).size() > 8192);
}

void TestXmlConfig::saveWithoutWriteAccessKeepsFile_data()
{
    QTest::addColumn<bool>("folderWritable");
    QTest::addColumn<bool>("fileWritable");
    QTest::newRow("read-only folder") << false << true;
    QTest::newRow("read-only file") << true << false;
}

// config.xml can be read but not replaced: the save fails, is logged, and leaves the file
// byte for byte and nothing beside it. Root passes every permission check, so a privileged
// run saves in a child process that runs as an unprivileged user.
void TestXmlConfig::saveWithoutWriteAccessKeepsFile()
{
    QFETCH(bool, folderWritable);
    QFETCH(bool, fileWritable);

    const QFileDevice::Permissions readable = QFileDevice::ReadOwner | QFileDevice::ReadGroup
        | QFileDevice::ReadOther | QFileDevice::ReadUser;
    // For a folder the execute permission is the right to pass through it. It is given to everyone
    // since the child may run as another user.
    const QFileDevice::Permissions everyone = readable | QFileDevice::ExeOwner
        | QFileDevice::ExeGroup | QFileDevice::ExeOther | QFileDevice::ExeUser;
    const QFileDevice::Permissions writable = QFileDevice::WriteOwner | QFileDevice::WriteGroup
        | QFileDevice::WriteOther | QFileDevice::WriteUser;
    const QString folder = m_dir->path() + QStringLiteral("/Stylora");
    QVERIFY(QFile::setPermissions(m_dir->path(), everyone));
    QVERIFY(QDir().mkpath(folder));
    const QString configFile = CopyFixture(QStringLiteral("applist_config.xml"), folder);
    QVERIFY(QFile::setPermissions(configFile, fileWritable ? readable | writable : readable));
    // On Unix, replacing a file by renaming needs write access to the folder, not to the file. In
    // the read-only file row the folder would thus allow it, and the save must fail all the same.
    QVERIFY(QFile::setPermissions(folder, folderWritable ? everyone | writable : everyone));
    const QByteArray before = ReadBytes(configFile);

    // Whether this process passes the permission checks anyway.
    QFile probe(folderWritable ? configFile : folder + QStringLiteral("/probe"));
    // Tries just what the row forbids: opening the read-only file for writing, or creating a file
    // in the read-only folder. Success means that permissions do not bind this process. ReadWrite
    // does not truncate, so config.xml keeps its bytes even then.
    const bool privileged = probe.open(QIODevice::ReadWrite);
    probe.close();
    // Only the extra file is removed; in the other row the probe is config.xml itself.
    if (!folderWritable)
        probe.remove();
    QString program = QCoreApplication::applicationFilePath();
    QStringList arguments{ QString::fromLatin1(kSaveOnceArg), configFile };
    if (privileged) {
        const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        if (setpriv.isEmpty())
            QSKIP("running with every permission and setpriv is not installed");
        // setpriv takes its own options first, then the program to run and that program's
        // arguments. The list must be built before program is overwritten below, since it needs
        // the path of this test. Clearing the groups keeps the child from gaining access through a
        // group of the parent.
        arguments = QStringList{ QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                 QStringLiteral("--clear-groups"), program } + arguments;
        program = setpriv;
    }
    QProcess child;
    child.start(program, arguments);
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    const QByteArray log = child.readAllStandardError();
    // The child's log is the failure text here, so an unexpected exit code comes with its reason.
    QVERIFY2(child.exitCode() == 1, log.constData());
    // Exit code 1 alone could have another cause; the logged text ties it to the save.
    QVERIFY2(log.contains("save file"), "the failure is logged");
    QCOMPARE(ReadBytes(configFile), before);
    QCOMPARE(QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
             QStringList{ QStringLiteral("config.xml") });
    QVERIFY(QFile::setPermissions(folder, everyone | writable));   // so that it can be removed
}

void TestXmlConfig::killedSaveLeavesOldOrNewFile()
{
    // The two versions the saving child alternates between, written here first.
    const QString configFile = CopyFixture(QStringLiteral("applist_config.xml"), m_dir->path());
    QByteArray versions[2];
    {
        CXmlConfig store = MakeStore(configFile);
        for (int i = 0; i < 2; ++i) {
            CGlobalData::g_Applist = BigList(i == 0 ? QLatin1Char('a') : QLatin1Char('b'));
            // Saved in the child's order, "a" and then "b", to the same path, so that the bytes
            // read back are the ones the child will produce.
            QVERIFY(store.SaveAppList());
            versions[i] = ReadBytes(configFile);
        }
    }
    // If both were equal, the check after the kill would say less than it seems to.
    QVERIFY(versions[0] != versions[1]);

    for (int round = 0; round < 16; ++round) {
        CopyFixture(QStringLiteral("applist_config.xml"), m_dir->path());
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    { QString::fromLatin1(kSaveLoopArg), configFile });
        QVERIFY(child.waitForStarted());
        // Returns once "ready" arrives. A kill before that could find the fixture's content, which
        // matches neither version.
        QVERIFY2(child.waitForReadyRead(60000), "the saving child did not start saving");
        // The delay runs through 1, 6, 11 and so on up to 36 ms, and each value comes twice in 16
        // rounds, so the kill falls at different points of a save.
        QThread::msleep(1 + 5 * (round % 8));
        // On Unix this is SIGKILL, which cannot be handled: no code of the child runs afterwards
        // to tidy up or complete the file.
        child.kill();
        QVERIFY(child.waitForFinished(60000));

        const QByteArray bytes = ReadBytes(configFile);
        // Comparing with both whole versions catches a cut-off file as well as a mixture of the
        // two.
        QVERIFY2(bytes == versions[0] || bytes == versions[1],
                 qPrintable(QStringLiteral("round %1: %2 bytes, neither version")
                                .arg(round)
                                .arg(bytes.size())));
        CXmlConfig store = MakeStore(configFile);
        QCOMPARE(store.LoadAppList(), 1);
        // The global list still holds 400 paths from before, so this also shows that loading
        // replaces the list: appending would give 800.
        QCOMPARE(CGlobalData::g_Applist.size(), 400);
    }
}

void TestXmlConfig::writeBackKeepsUntouchedElements()
{
    const QString configFile = CopyFixture(QStringLiteral("applist_config.xml"), m_dir->path());
    const QDomDocument before = ParseFile(configFile);
    CXmlConfig store = MakeStore(configFile);
    CGlobalData::g_Applist = { QStringLiteral("C:\\Apps\\one.exe") };
    QCOMPARE(store.SaveAppList(), 1);

    const QDomDocument after = ParseFile(configFile);
    const QDomElement oldRoot = before.documentElement();
    const QDomElement newRoot = after.documentElement();
    QStringList oldTags, newTags;
    for (QDomElement e = oldRoot.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        oldTags << e.tagName();
    for (QDomElement e = newRoot.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        newTags << e.tagName();
    // Comparing the tag names in order finds an element that was dropped, doubled or moved.
    QCOMPARE(newTags, oldTags);
    for (const char* tag : { "Config", "RadialConfig", "AppListNotes" }) {
        QString oldText, newText;
        QTextStream oldStream(&oldText), newStream(&newText);
        // Each element is turned into text on both sides in the same way, so attributes, children
        // and text are compared together.
        oldRoot.firstChildElement(QLatin1String(tag)).save(oldStream, 0);
        newRoot.firstChildElement(QLatin1String(tag)).save(newStream, 0);
        QCOMPARE(newText, oldText);
    }
    // Written with an indentation of 2.
    QVERIFY(ReadBytes(configFile).contains("\n  <AppList>\n    <path>"));
}

void TestXmlConfig::writeUsesDeclaredEncoding_data()
{
    QTest::addColumn<QByteArray>("declaration");
    QTest::addColumn<QByteArray>("encodedName");

    // The umlaut takes the two bytes C3 A4 in UTF-8 but the single byte E4 in Latin-1, so the
    // bytes show which encoding was used.
    QTest::newRow("no declaration is UTF-8") << QByteArray() << QByteArray("B\xC3\xA4r");
    QTest::newRow("UTF-8") << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n")
                           << QByteArray("B\xC3\xA4r");
    QTest::newRow("Latin-1") << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n")
                             << QByteArray("B\xE4r");
}

void TestXmlConfig::writeUsesDeclaredEncoding()
{
    QFETCH(QByteArray, declaration);
    QFETCH(QByteArray, encodedName);

    const QString configFile = m_dir->path() + QStringLiteral("/config.xml");
    QVERIFY(WriteBytes(configFile, declaration
                           + "<Settings><Config version=\"1.0.0.1\"/><AppList/></Settings>\n"));
    CXmlConfig store = MakeStore(configFile);
    const QString app = QStringLiteral("C:\\Tools\\B\u00e4r.exe");
    CGlobalData::g_Applist = { app };
    QCOMPARE(store.SaveAppList(), 1);
    // Looks at the raw bytes: reading back alone would not notice a file written in another
    // encoding with a matching declaration.
    QVERIFY(ReadBytes(configFile).contains("C:\\Tools\\" + encodedName + ".exe"));
    QCOMPARE(store.LoadAppList(), 1);
    QCOMPARE(CGlobalData::g_Applist, QStringList{ app });
}

void TestXmlConfig::writeNeverLosesCharacters_data()
{
    QTest::addColumn<QByteArray>("encoding");   // the declared one
    QTest::addColumn<QString>("app");
    QTest::addColumn<QByteArray>("writtenEncoding");
    QTest::addColumn<QByteArray>("encodedApp");

    const QString cyrillic = QStringLiteral("C:\\\u041f\u0440\u043e\u0433\u0440\u0430\u043c"
                                            "\u043c\u044b\\krita.exe");
    const QByteArray cyrillicUtf8 = cyrillic.toUtf8();
    QTest::newRow("ISO-8859-1 cannot hold Cyrillic")
        << QByteArray("ISO-8859-1") << cyrillic << QByteArray("UTF-8") << cyrillicUtf8;
    // US-ASCII ends at 7F and the umlaut is character E4, so the text has to move to UTF-8.
    QTest::newRow("US-ASCII cannot hold an umlaut")
        << QByteArray("US-ASCII") << QStringLiteral("C:\\B\u00e4r.exe") << QByteArray("UTF-8")
        << QByteArray("C:\\B\xC3\xA4r.exe");
    // An encoding the DOM writer does not know by itself; before, it wrote UTF-8 bytes under
    // the old declaration.
    QTest::newRow("windows-1252 holds the euro sign")
        << QByteArray("windows-1252") << QStringLiteral("C:\\\u20ac.exe")
        << QByteArray("windows-1252") << QByteArray("C:\\\x80.exe");
    QTest::newRow("windows-1252 cannot hold Cyrillic")
        << QByteArray("windows-1252") << cyrillic << QByteArray("UTF-8") << cyrillicUtf8;
    // Each of the nine Cyrillic letters is one byte here, where UTF-8 would need 18 bytes for
    // them.
    QTest::newRow("KOI8-R holds Cyrillic")
        << QByteArray("KOI8-R") << cyrillic << QByteArray("KOI8-R")
        << QByteArray("C:\\\xF0\xD2\xCF\xC7\xD2\xC1\xCD\xCD\xD9\\krita.exe");
}

// Whatever the declared encoding, every character is written and reads back: in that
// encoding when it can hold the text, else in UTF-8, declared as such (and logged).
void TestXmlConfig::writeNeverLosesCharacters()
{
    QFETCH(QByteArray, encoding);
    QFETCH(QString, app);
    QFETCH(QByteArray, writtenEncoding);
    QFETCH(QByteArray, encodedApp);

    const QString configFile = m_dir->path() + QStringLiteral("/config.xml");
    QVERIFY(WriteBytes(configFile, "<?xml version=\"1.0\" encoding=\"" + encoding
                           + "\"?>\n<Settings><Config version=\"1.0.0.1\"/><AppList/>"
                             "</Settings>\n"));
    CXmlConfig store = MakeStore(configFile);
    CGlobalData::g_Applist = { app };
    // Expected only in the rows that fall back to UTF-8. Announced in the others, the message
    // would never come and the test would fail.
    if (writtenEncoding != encoding) {
        QTest::ignoreMessage(QtDebugMsg,
                             QRegularExpression(QStringLiteral("encoding %1 cannot hold every "
                                                               "character of .* written in UTF-8")
                                                    .arg(QString::fromLatin1(encoding))));
    }
    QCOMPARE(store.SaveAppList(), 1);
    const QByteArray bytes = ReadBytes(configFile);
    QVERIFY2(bytes.contains(encodedApp), bytes.constData());
    // The declaration must name the encoding really used, or a reader would decode the bytes
    // wrongly. The writer puts single quotes where the original file had double ones.
    QVERIFY2(bytes.startsWith("<?xml version='1.0' encoding='" + writtenEncoding + "'?>\n"),
             bytes.constData());
    // Emptied first, so that the list compared below can only come from the file.
    CGlobalData::g_Applist.clear();
    QCOMPARE(store.LoadAppList(), 1);
    QCOMPARE(CGlobalData::g_Applist, QStringList{ app });
}

int main(int argc, char** argv)
{
    // QtXml keeps attributes in a hash: with one seed in this process and its children the
    // same document is written with the same bytes, so a file can be compared byte for byte.
    QHashSeed::setDeterministicGlobalSeed();
    // Checked before Qt Test gets the arguments, which it would reject as unknown options. The
    // seed is set above both branches so that the children use it too.
    if (argc == 3 && qstrcmp(argv[1], kSaveLoopArg) == 0)
        return RunSaveLoop(QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && qstrcmp(argv[1], kSaveOnceArg) == 0)
        return RunSaveOnce(QString::fromLocal8Bit(argv[2]));
    // The tests need the application object to find the path of this program, which they start
    // again as a child.
    QCoreApplication app(argc, argv);
    TestXmlConfig test;
    return QTest::qExec(&test, argc, argv);
}

#include "XmlConfigTest.moc"
