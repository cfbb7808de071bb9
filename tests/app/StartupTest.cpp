// The program's start: the window shown or left hidden by the first argument, with the tray
// icon; later starts of the built program hand their request to the running instance and end
// with 0 without a log line; a crashed program's lock is taken over.
//
// This test process is itself the running instance of "Stylora" for its temporary home
// folder (its application object is the program's SingleApplication), so that later starts
// of the built program reach its window.

#include "app/window/MainWindow.h"
#include "app/startup/ProgramStart.h"
#include "app/startup/SingleApplication.h"
#include "tests/support/AppTestEnvironment.h"
#include "tests/app/ProgramProcess.h"
#include "tests/support/LogCapture.h"

#include <QDir>
#include <QFile>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/types.h>

namespace {

const QString kProgram = QStringLiteral("Stylora");

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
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
    void styleSheetLoadedOrSkippedWithOneLine();
    void fontsLoadedOrSkippedWithOneLineEach();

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
    QVERIFY(!QFileInfo::exists(m_Env.home() + QStringLiteral("/AppData")));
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
    const QString log = home.path() + QStringLiteral("/AppData/Roaming/Stylora/log.txt");
    QCOMPARE(::kill(static_cast<pid_t>(first->processId()), SIGSTOP), 0);
    const QByteArray logBefore = readAll(log);
    const int exitCode = ProgramProcess::run(home.path(), arguments);
    const QByteArray logAfter = readAll(log);
    ::kill(static_cast<pid_t>(first->processId()), SIGCONT);

    QCOMPARE(exitCode, 0);
    QCOMPARE(logAfter, logBefore);
    QCOMPARE(first->state(), QProcess::Running);
    // The first start made the profile's roaming folder, as Windows would have it.
    QTRY_VERIFY(QFileInfo(home.path() + QStringLiteral("/AppData/Roaming")).isDir());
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
