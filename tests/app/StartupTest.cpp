// The program's start: the window shown or left hidden by the first argument, with the tray
// icon; later starts of the built program hand their request to the running instance and end
// with 0 without a log line; a crashed program's lock is taken over; the user folder: moved
// from its former place, or, when it cannot be written, a notice and the shipped settings;
// two users running the program at once.
//
// This test process is itself the running instance of "Stylora" for its temporary home
// folder (its application object is the program's SingleApplication), so that later starts
// of the built program reach its window.

#include "app/window/MainWindow.h"
#include "ui/dialogs/ApplyToAllAPP.h"
#include "app/startup/ProgramStart.h"
#include "app/startup/SingleApplication.h"
#include "app/startup/UserFolderSetup.h"
#include "settings/CGlobalData.h"
#include "settings/StartupConfig.h"
#include "tests/support/AppTestEnvironment.h"
#include "tests/app/ProgramProcess.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestLocations.h"
#include "tests/platform/XSystemTray.h"
#include "tests/platform/XvfbDisplay.h"

#include <QDeadlineTimer>
#include <QDialog>
#include <QLabel>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <memory>
#include <vector>
#include <QTextEdit>
#include <QTimer>
#include <QVersionNumber>
#include <QSysInfo>

#include <X11/keysym.h>

#include <csignal>
#include <cstring>
#include <new>
#include <memory>
#include <vector>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString kProgram = QStringLiteral("Stylora");

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes = {})
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class StartupTest : public QObject {
    Q_OBJECT

public:
    StartupTest(SingleApplication& app, const AppTestEnvironment& env) : m_App(app), m_Env(env) {}

private slots:
    void shownOrHiddenByFirstArgument_data();
    void shownOrHiddenByFirstArgument();
    void laterStartShowsRunningWindow_data();
    void laterStartShowsRunningWindow();
    void laterStartOfBuiltProgramEndsWithoutLogLine_data();
    void laterStartOfBuiltProgramEndsWithoutLogLine();
    void crashedProgramsLockIsTakenOver();
    void trayExitEndsTheProgram();
    void styleSheetLoadedOrSkippedWithOneLine();
    void ownStyleSheetGoesWithItsWidget();
    void fontsLoadedOrSkippedWithOneLineEach();
    void startHeapIsPresentAndGivenBack();
    void unusableUserFolderIsToldAndShippedSettingsAreUsed_data();
    void unusableUserFolderIsToldAndShippedSettingsAreUsed();
    void builtProgramWithHomeThatIsAFileSaysSoOnStandardError();
    void builtProgramMovesFormerUserFolder();
    void endSignalEndsTheProgramAsExitDoes();
    void twoUsersRunTheBuiltProgramAtOnce();

private:
    SingleApplication& m_App;
    const AppTestEnvironment& m_Env;
};

void StartupTest::shownOrHiddenByFirstArgument_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("shown");

    QTest::newRow("no argument") << QStringList{} << true;
    QTest::newRow("/mini") << QStringList{QStringLiteral("/mini")} << false;
    QTest::newRow("/mini and more") << QStringList{QStringLiteral("/mini"), QStringLiteral("x")} << false;
    QTest::newRow("/MINI") << QStringList{QStringLiteral("/MINI")} << true;
    QTest::newRow("/mini2") << QStringList{QStringLiteral("/mini2")} << true;
    QTest::newRow("/mini second") << QStringList{QStringLiteral("x"), QStringLiteral("/mini")} << true;
    QTest::newRow("with a blank") << QStringList{QStringLiteral(" /mini")} << true;
}

void StartupTest::shownOrHiddenByFirstArgument()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, shown);

    MainWindow window;
    ProgramStart::ShowMainWindow(m_App, window, QStringList{kProgram} + arguments);
    QCOMPARE(window.isVisible(), shown);
    QVERIFY(!QApplication::quitOnLastWindowClosed());
    const auto* tray = window.findChild<QSystemTrayIcon*>();
    QVERIFY(tray);
    QVERIFY(tray->isVisible());
    QCOMPARE(tray->toolTip(), QStringLiteral("Stylora"));
    QVERIFY(!tray->icon().isNull());

    window.CreateTrayIcon(); // once per run
    QCOMPARE(window.findChildren<QSystemTrayIcon*>().size(), 1);
}

void StartupTest::laterStartShowsRunningWindow_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no argument") << QStringList{};
    QTest::newRow("/mini") << QStringList{QStringLiteral("/mini")};
}

void StartupTest::laterStartShowsRunningWindow()
{
    QFETCH(QStringList, arguments);

    MainWindow window;
    ProgramStart::ShowMainWindow(m_App, window, {kProgram, QStringLiteral("/mini")});
    QVERIFY(!window.isVisible());

    QCOMPARE(ProgramProcess::run(m_Env.home(), arguments), 0);
    QTRY_VERIFY(window.isVisible());
    // The later start wrote nothing into the user's profile: no log, not even the folder.
    QVERIFY(!QFileInfo::exists(m_Env.home() + QStringLiteral("/.config")));
}

void StartupTest::laterStartOfBuiltProgramEndsWithoutLogLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no argument") << QStringList{};
    QTest::newRow("/mini") << QStringList{QStringLiteral("/mini")};
}

void StartupTest::laterStartOfBuiltProgramEndsWithoutLogLine()
{
    QFETCH(QStringList, arguments);
    QTemporaryDir home;
    QVERIFY(home.isValid());

    const std::unique_ptr<QProcess> first = ProgramProcess::start(home.path(), {QStringLiteral("/mini")});
    QVERIFY(first);
    QVERIFY(ProgramProcess::waitUntilListening(home.path()));
    // The running instance is held still, so that any change of the log is the later
    // start's; the system still takes the later start's connection and message for it.
    const QString log = home.path() + QStringLiteral("/.config/Stylora/log.txt");
    QCOMPARE(::kill(static_cast<pid_t>(first->processId()), SIGSTOP), 0);
    const QByteArray logBefore = readAll(log);
    const int exitCode = ProgramProcess::run(home.path(), arguments);
    const QByteArray logAfter = readAll(log);
    ::kill(static_cast<pid_t>(first->processId()), SIGCONT);

    QCOMPARE(exitCode, 0);
    QCOMPARE(logAfter, logBefore);
    QCOMPARE(first->state(), QProcess::Running);
    // The first start made its user folder in the home's configuration folder.
    QTRY_VERIFY(QFileInfo(home.path() + QStringLiteral("/.config/Stylora")).isDir());
    ProgramProcess::kill(*first);
}

void StartupTest::crashedProgramsLockIsTakenOver()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const std::unique_ptr<QProcess> crashed = ProgramProcess::start(home.path(), {});
    QVERIFY(crashed);
    QVERIFY(ProgramProcess::waitUntilListening(home.path()));
    ProgramProcess::kill(*crashed);

    // The next start is the running instance again: it listens, and a start after it ends.
    const std::unique_ptr<QProcess> next = ProgramProcess::start(home.path(), {QStringLiteral("/mini")});
    QVERIFY(next);
    QVERIFY(ProgramProcess::waitUntilListening(home.path()));
    QCOMPARE(next->state(), QProcess::Running);
    QCOMPARE(ProgramProcess::run(home.path(), {}), 0);
    QCOMPARE(next->state(), QProcess::Running);
    ProgramProcess::kill(*next);
}

namespace {

// The messages logged while function runs.
template <typename Function>
QStringList messagesOf(Function function)
{
    const LogCapture log;
    function();
    return log.all();
}

} // namespace

namespace {

// The resident kilobytes of the allocator's heap ("[heap]" in /proc/self/smaps), or -1.
qint64 HeapResidentKilobytes()
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return -1;
    bool inHeap = false;
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        // A mapping's first line: "start-end perms offset device inode [name]"; its fields
        // follow as "Name: value" lines.
        const qsizetype space = line.indexOf(' ');
        const qsizetype dash = line.indexOf('-');
        if (dash > 0 && space > dash && !line.left(space).contains(':'))
            inHeap = line.endsWith("[heap]");
        else if (inHeap && line.startsWith("Rss:"))
            return line.mid(4).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

} // namespace

// The heap made ready for a start is resident at once and goes back to the system with the
// start's other freed memory, after allocations have used it.
void StartupTest::startHeapIsPresentAndGivenBack()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    QSKIP("the sanitizer's allocator grows no heap");
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    QSKIP("the sanitizer's allocator grows no heap");
#endif
#endif
    if (QVersionNumber::fromString(QSysInfo::kernelVersion()) < QVersionNumber(5, 14))
        QSKIP("Linux before 5.14 makes pages present one fault at a time");
    ProgramStart::ReleaseFreedMemory(); // whatever an earlier case made ready
    const qint64 before = HeapResidentKilobytes();
    QVERIFY(before > 0);
    // More than the free room the earlier cases left inside the heap: most of it grows the heap.
    constexpr std::size_t kBytes = std::size_t(16) << 20;
    const char* const end = static_cast<char*>(sbrk(0));
    ProgramStart::PrepareHeap(kBytes);
    const qint64 grownKilobytes = (static_cast<char*>(sbrk(0)) - end) / 1024;
    QVERIFY2(grownKilobytes >= qint64(kBytes / 1024) / 2, qPrintable(QString::number(grownKilobytes)));
    const qint64 prepared = HeapResidentKilobytes();
    QVERIFY2(prepared - before >= grownKilobytes * 3 / 4,
             qPrintable(QStringLiteral("%1 -> %2 KB, %3 KB grown").arg(before).arg(prepared).arg(grownKilobytes)));

    std::vector<std::unique_ptr<char[]>> blocks;
    for (int i = 0; i < 100; ++i) {
        blocks.emplace_back(new char[20000]);
        std::memset(blocks.back().get(), i, 20000);
    }
    blocks.clear();

    ProgramStart::ReleaseFreedMemory();
    const qint64 released = HeapResidentKilobytes();
    QVERIFY2(released - before < 1024, qPrintable(QStringLiteral("%1 -> %2 KB").arg(before).arg(released)));
}

// The built program on an X server with a system tray (as a desktop's panel holds one), its
// window shown: Exit in the tray icon's menu ends the process with 0. (A quit that asked the
// windows to close first was given up, most times, when the window refused and the tray's
// own icon window stayed open.)
void StartupTest::trayExitEndsTheProgram()
{
    int server = 0;
    const int number = platformtest::XvfbDisplay::launchAnother(server);
    if (number < 0)
        QSKIP("Xvfb does not start here");
    const auto endServer = qScopeGuard([server] {
        ::kill(server, SIGKILL);
        ::waitpid(server, nullptr, 0);
    });
    const QString display = QStringLiteral(":") + QString::number(number);
    platformtest::XSystemTray tray(display.toStdString());
    QVERIFY(tray.isValid());

    QTemporaryDir home;
    QVERIFY(home.isValid());
    QVERIFY(QDir().mkpath(home.path() + QStringLiteral("/.config")));
    QProcessEnvironment environment = AppTestEnvironment::programEnvironment(home.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), display);
    // A thread-sanitizer build of the program runs with the options of the test programs
    // (tests/QtTsanSuppressions.cpp): Qt's own threads are not instrumented.
    const QString tsan = environment.value(QStringLiteral("TSAN_OPTIONS"));
    environment.insert(QStringLiteral("TSAN_OPTIONS"), tsan + (tsan.isEmpty() ? "" : ":")
                                                           + QStringLiteral("ignore_noninstrumented_modules=1:die_after_fork=0"));
    environment.insert(QStringLiteral("LSAN_OPTIONS"),
                       QStringLiteral("suppressions=")
                           + QString::fromStdString(stylora::test::SourcePath("tests/app/StartedProgram.lsan.supp")));
    const std::unique_ptr<QProcess> program = ProgramProcess::startWith(environment, {});
    QVERIFY(program);
    const auto endProgram = qScopeGuard([&program] {
        if (program->state() != QProcess::NotRunning)
            ProgramProcess::kill(*program);
    });

    const unsigned long icon = tray.waitForIcon(ProgramProcess::PatienceMs);
    QVERIFY2(icon, "the program's tray icon did not dock");
    QVERIFY(tray.waitUntilViewable(icon, ProgramProcess::PatienceMs));
    QVERIFY2(tray.waitForWindow(ProgramProcess::PatienceMs), "the program's window is not shown");
    // A click that comes before the icon takes input opens nothing: click again.
    bool menu = false;
    const QDeadlineTimer deadline(ProgramProcess::PatienceMs);
    while (!menu && !deadline.hasExpired()) {
        tray.click(icon, 3);
        menu = tray.waitForPopup(500);
    }
    QVERIFY2(menu, "the tray icon's menu did not open");
    // Exit is the menu's last entry.
    tray.pressKey(XK_Up);
    tray.pressKey(XK_Return);
    QVERIFY2(program->waitForFinished(ProgramProcess::PatienceMs), "the program runs on after Exit");
    QVERIFY2(program->exitStatus() == QProcess::NormalExit && program->exitCode() == 0,
             program->readAllStandardError().right(4000).constData());
}

void StartupTest::styleSheetLoadedOrSkippedWithOneLine()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("stylesheet.qss"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#MainWindowTitWidget { background: #ffffff; } /* \xe9t\xe9 */");
    file.close();

    const QString before = m_App.styleSheet();
    QStringList lines = messagesOf([&] { QVERIFY(ProgramStart::LoadStyleSheet(m_App, path)); });
    QVERIFY(lines.isEmpty());
    QCOMPARE(m_App.styleSheet(),
             QString::fromLatin1("#MainWindowTitWidget { background: #ffffff; } /* \xe9t\xe9 */"));

    m_App.setStyleSheet(before);
    lines = messagesOf([&] { QVERIFY(!ProgramStart::LoadStyleSheet(m_App, dir.filePath(QStringLiteral("none.qss")))); });
    QCOMPARE(lines.size(), 1);
    QVERIFY(lines.first().contains(QStringLiteral("none.qss")));
    QCOMPARE(m_App.styleSheet(), before);
}

// A frame whose own style sheet styles its label, and that goes without ever being polished
// (its page removed before it was shown): a frame made later at its address, as the allocator
// makes the next widget of its size, is styled by its own sheet and not by the one that went.
void StartupTest::ownStyleSheetGoesWithItsWidget()
{
    // Set up by the programs' loading of their style sheet. The application's sheet keeps the
    // style-sheet style (and its cache) alive while widgets come and go.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("stylesheet.qss"));
    QVERIFY(writeFile(path, "QPushButton { color: #ffffff; }"));
    const QString before = m_App.styleSheet();
    QVERIFY(ProgramStart::LoadStyleSheet(m_App, path));

    const QString text = QStringLiteral("Calibration 2");
    const QString padded = QStringLiteral("QLabel { padding: 7px; }");
    const QString plain = QStringLiteral("QLabel { padding: 0px; }");
    // The label's size under a frame with the sheet; the label is measured while the frame was
    // never polished, as a chooser's labels are when it is filled.
    auto measure = [&](QWidget* frame, const QString& sheet) {
        frame->setStyleSheet(sheet);
        auto* label = new QLabel(text, frame);
        label->adjustSize();
        return label->size();
    };
    QSize plainElsewhere;
    {
        QWidget frame;
        plainElsewhere = measure(&frame, plain);
    }
    alignas(QWidget) unsigned char place[sizeof(QWidget)];
    auto* first = new (place) QWidget;
    const QSize paddedHere = measure(first, padded);
    first->~QWidget();
    auto* second = new (place) QWidget;
    QCOMPARE(static_cast<void*>(second), static_cast<void*>(first));
    const QSize plainHere = measure(second, plain);
    second->~QWidget();
    m_App.setStyleSheet(before);
    QCOMPARE(paddedHere.height(), plainElsewhere.height() + 14);
    QCOMPARE(plainHere, plainElsewhere);
}

void StartupTest::fontsLoadedOrSkippedWithOneLineEach()
{
    const QString bold = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    const QString regular = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    if (!QFile::exists(bold) || !QFile::exists(regular))
        QSKIP("the DejaVu fonts are not installed");
    const QFont before = QApplication::font();

    QStringList lines = messagesOf([&] {
        ProgramStart::LoadFonts(m_App, QStringLiteral(":/none/Bold.ttf"), QStringLiteral(":/none/Regular.ttf"));
    });
    QCOMPARE(lines.size(), 2);
    QCOMPARE(QApplication::font(), before);

    lines = messagesOf([&] { ProgramStart::LoadFonts(m_App, bold, regular); });
    QVERIFY(lines.isEmpty());
    QCOMPARE(QApplication::font().family(), QStringLiteral("DejaVu Sans"));
    QCOMPARE(QApplication::font().italic(), false);
    QApplication::setFont(before);
}

void StartupTest::unusableUserFolderIsToldAndShippedSettingsAreUsed_data()
{
    QTest::addColumn<QString>("blocked");    // made a file, relative to a fresh home folder
    QTest::addColumn<QString>("home");       // the home folder, relative to the same
    QTest::addColumn<bool>("readOnly");      // the user folder exists without write permission
    QTest::addColumn<bool>("kept");

    QTest::newRow("writable") << QString() << QStringLiteral("home") << false << true;
    QTest::newRow("home is a file") << QStringLiteral("home") << QStringLiteral("home") << false << false;
    QTest::newRow(".config is a file") << QStringLiteral("home/.config") << QStringLiteral("home") << false << false;
    QTest::newRow("user folder is a file") << QStringLiteral("home/.config/Stylora") << QStringLiteral("home") << false
                                           << false;
    QTest::newRow("read-only user folder") << QString() << QStringLiteral("home") << true << false;
}

// The start-up steps as main runs them, on a home whose user folder cannot be written: one
// notice names the folder, the program runs with the shipped settings in a temporary folder
// that goes with it, and its event loop ends with 0.
void StartupTest::unusableUserFolderIsToldAndShippedSettingsAreUsed()
{
    QFETCH(QString, blocked);
    QFETCH(QString, home);
    QFETCH(bool, readOnly);
    QFETCH(bool, kept);
    if (readOnly && ::geteuid() == 0)
        QSKIP("root writes into any folder");

    QTemporaryDir dir;
    QTemporaryDir program;
    QVERIFY(dir.isValid() && program.isValid());
    QVERIFY(m_Env.installProgram(QFileInfo(QString::fromStdString(stylora::test::Program())).path(), program.path()));
    const QString homeFolder = dir.filePath(home);
    const QString userFolder = homeFolder + QStringLiteral("/.config/Stylora");
    QVERIFY(QDir().mkpath(readOnly ? userFolder : homeFolder));
    if (!blocked.isEmpty()) {
        QDir().rmdir(dir.filePath(blocked));
        QVERIFY(QDir().mkpath(QFileInfo(dir.filePath(blocked)).path()));
        QVERIFY(writeFile(dir.filePath(blocked)));
    }
    if (readOnly)
        QVERIFY(QFile::setPermissions(userFolder, QFile::ReadOwner | QFile::ExeOwner));
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(homeFolder));

    QString temporary;
    {
        UserFolderSetup setup;
        setup.Prepare(homeFolder);
        QCOMPARE(setup.SettingsKept(), kept);
        temporary = setup.TemporaryFolder();
        const LogCapture log;
        setup.LogOutcome();
        if (kept) {
            QVERIFY(temporary.isEmpty());
            QVERIFY(log.all().isEmpty());
            QCOMPARE(CGlobalData::UserFolder(), userFolder);
            QVERIFY(QFileInfo(userFolder).isDir());
        } else {
            QCOMPARE(setup.UnusableFolder(), userFolder);
            QVERIFY(!temporary.isEmpty());
            QCOMPARE(CGlobalData::UserFolder(), temporary);
            QCOMPARE(log.warnings().size(), 1);
            QVERIFY(log.warnings().first().startsWith(QStringLiteral("The user folder ") + userFolder));
            QVERIFY(log.warnings().first().contains(QStringLiteral("settings cannot be kept")));
        }

        MainWindow window;
        ProgramStart::ShowMainWindow(m_App, window, {kProgram, QStringLiteral("/mini")});
        const std::unique_ptr<QDialog> notice = ProgramStart::ShowUserFolderNotice(window, setup);
        QCOMPARE(!notice, kept);
        // The settings of the run: the shipped ones.
        QCOMPARE(readAll(CGlobalData::UserFolder() + QStringLiteral("/config.xml")),
                 readAll(program.filePath(QStringLiteral("config/config.xml"))));
        if (!kept) {
            auto* box = qobject_cast<ApplyToAllAPP*>(notice.get());
            QVERIFY(box);
            QVERIFY(box->isVisible());
            const QString text = box->GetForm().ApplyTextEdit->toPlainText();
            QVERIFY2(text.contains(userFolder) && text.contains(QStringLiteral("cannot be kept")), qPrintable(text));
            QTest::mouseClick(box->GetForm().ApplyAPP_ok, Qt::LeftButton);
            QVERIFY(!box->isVisible());
        }
        QTimer::singleShot(0, &m_App, &QCoreApplication::quit);
        QCOMPARE(m_App.exec(), 0);
    }
    if (!kept)
        QVERIFY(!QFileInfo::exists(temporary));
    QCOMPARE(CGlobalData::UserFolder(), userFolder);

    qputenv("HOME", oldHome);
    StartupConfig::SetProgramFolder(QString());
    if (readOnly)
        QFile::setPermissions(userFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

namespace {

// Reads the process's standard error until it holds text (or the patience ends).
QString waitForStandardError(QProcess& process, const QString& text)
{
    QString all;
    const QDeadlineTimer deadline(ProgramProcess::PatienceMs);
    while (!all.contains(text) && !deadline.hasExpired() && process.state() == QProcess::Running) {
        process.waitForReadyRead(100);
        all += QString::fromUtf8(process.readAllStandardError());
    }
    return all + QString::fromUtf8(process.readAllStandardError());
}

} // namespace

// The built program with a home folder that is a file: the line naming the folder reaches
// standard error, and the program runs on.
void StartupTest::builtProgramWithHomeThatIsAFileSaysSoOnStandardError()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString home = dir.filePath(QStringLiteral("home"));
    QVERIFY(writeFile(home));
    QProcessEnvironment environment = AppTestEnvironment::programEnvironment(dir.path());
    environment.insert(QStringLiteral("HOME"), home);

    const std::unique_ptr<QProcess> program = ProgramProcess::startWith(environment, {QStringLiteral("/mini")});
    QVERIFY(program);
    const QString line = QStringLiteral("The user folder ") + home + QStringLiteral("/.config/Stylora cannot be used");
    const QString output = waitForStandardError(*program, line);
    QVERIFY2(output.contains(line), qPrintable(output));
    QVERIFY(output.contains(QStringLiteral("settings cannot be kept")));
    QTest::qWait(500);
    QCOMPARE(program->state(), QProcess::Running);
    QVERIFY(QFileInfo(home).isFile());
    ProgramProcess::kill(*program);
}

// A user folder at the former place is moved to the configuration folder at the first start,
// with its files and a log line, and used there.
void StartupTest::builtProgramMovesFormerUserFolder()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QString former = home.filePath(QStringLiteral("AppData/Roaming/Stylora"));
    const QString current = home.filePath(QStringLiteral(".config/Stylora"));
    // The shipped settings with a mark of the user's: the same version, so they stay.
    const QByteArray mine = readAll(QFileInfo(QString::fromStdString(stylora::test::Program())).path() + QStringLiteral("/config/config.xml"))
        + "<!-- mine -->\n";
    QVERIFY(QDir().mkpath(former));
    QVERIFY(writeFile(former + QStringLiteral("/config.xml"), mine));

    const std::unique_ptr<QProcess> program = ProgramProcess::start(home.path(), {QStringLiteral("/mini")});
    QVERIFY(program);
    QVERIFY(ProgramProcess::waitUntilListening(home.path()));
    QTRY_VERIFY_WITH_TIMEOUT(QString::fromUtf8(readAll(current + QStringLiteral("/log.txt")))
                                 .contains(QStringLiteral(" Info:The folder %1 was moved to %2\r\n").arg(former, current)),
                             ProgramProcess::PatienceMs);
    QVERIFY(!QFileInfo::exists(former));
    // Refreshed from the shipped files there, the user's config.xml kept.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(current + QStringLiteral("/Template.xml")), ProgramProcess::PatienceMs);
    QCOMPARE(readAll(current + QStringLiteral("/config.xml")), mine);
    ProgramProcess::kill(*program);
}

// SIGTERM (a session's end, a service manager's stop) ends the program through its loop, as Exit
// does: a normal end with status 0 and a log line, the window and devices closed on the way.
void StartupTest::endSignalEndsTheProgramAsExitDoes()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QVERIFY(QDir().mkpath(home.filePath(QStringLiteral(".config"))));
    const std::unique_ptr<QProcess> program = ProgramProcess::start(home.path(), {QStringLiteral("/mini")});
    QVERIFY(program);
    const auto endProgram = qScopeGuard([&program] {
        if (program->state() != QProcess::NotRunning)
            ProgramProcess::kill(*program);
    });
    QVERIFY(ProgramProcess::waitUntilListening(home.path()));

    QCOMPARE(::kill(static_cast<pid_t>(program->processId()), SIGTERM), 0);
    QVERIFY2(program->waitForFinished(ProgramProcess::PatienceMs), "the program runs on after SIGTERM");
    QVERIFY2(program->exitStatus() == QProcess::NormalExit && program->exitCode() == 0,
             program->readAllStandardError().right(4000).constData());
    QVERIFY(QString::fromUtf8(readAll(home.filePath(QStringLiteral(".config/Stylora/log.txt"))))
                .contains(QStringLiteral(" Info:Ending on signal %1, as Exit in the tray menu ends the program\r\n").arg(SIGTERM)));
}

// Two users run the program at the same time: each maps its own named objects, whatever the
// other left in the system's shared memory.
void StartupTest::twoUsersRunTheBuiltProgramAtOnce()
{
    constexpr uint kOther = 65534;
    if (::geteuid() != 0)
        QSKIP("only root can start the program as another user");
    if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        QSKIP("setpriv is not installed");

    QTemporaryDir first;
    // The other user's home: outside this test's private folders, which it could not enter.
    QTemporaryDir second(QStringLiteral("/tmp/stylora-other-user-XXXXXX"));
    QVERIFY(first.isValid() && second.isValid());
    const QProcessEnvironment otherEnvironment = AppTestEnvironment::programEnvironment(second.path());
    for (const QString& path : {second.path(), AppTestEnvironment::TempFolder(second.path())})
        QVERIFY(::chown(QFile::encodeName(path).constData(), kOther, kOther) == 0);

    const std::unique_ptr<QProcess> mine = ProgramProcess::start(first.path(), {QStringLiteral("/mini")});
    const QStringList asOther{QStringLiteral("setpriv"), QStringLiteral("--reuid=%1").arg(kOther),
                              QStringLiteral("--regid=%1").arg(kOther), QStringLiteral("--clear-groups")};
    const std::unique_ptr<QProcess> other =
        ProgramProcess::startWith(otherEnvironment, {QStringLiteral("/mini")}, asOther);
    QVERIFY(mine && other);
    QVERIFY(ProgramProcess::waitUntilListening(first.path()));
    QVERIFY(ProgramProcess::waitUntilListening(second.path()));

    // The other user's pen output and screen-area memory are its own.
    for (const char* name : {"Local.WINTAB_MAP_FILENAME", "Local.KXTABMUTEX", "Local.SUI_QT_SHAREDMEMERYDATA"}) {
        const QString path = QStringLiteral("/dev/shm/stylora-u%1-%2").arg(kOther).arg(QLatin1String(name));
        QTRY_VERIFY2_WITH_TIMEOUT(QFileInfo::exists(path), qPrintable(path), ProgramProcess::PatienceMs);
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
        QCOMPARE(info.st_uid, kOther);
        QCOMPARE(info.st_mode & 07777, 0600u);
    }
    QTest::qWait(500);
    QCOMPARE(mine->state(), QProcess::Running);
    QCOMPARE(other->state(), QProcess::Running);
    const QByteArray otherOutput = other->readAllStandardOutput() + other->readAllStandardError();
    QVERIFY2(!otherOutput.contains("Map Error"), otherOutput.constData());
    ProgramProcess::kill(*other);
    ProgramProcess::kill(*mine);
}

int main(int argc, char** argv)
{
    AppTestEnvironment env;
    if (!env.isValid())
        return 1;
    SingleApplication app(ProgramStart::InstanceId, argc, argv);
    if (app.isRunning())
        return 1;
    StartupTest test(app, env);
    return QTest::qExec(&test, argc, argv);
}

#include "StartupTest.moc"
