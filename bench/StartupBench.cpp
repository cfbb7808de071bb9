// The program's start: the time from starting the process to its settings window shown
// (exposed on the screen), with and without the simulated tablet of
// STYLORA_SIMULATED_TABLET, beside the floor: bench_startup_floor, a minimal Qt Widgets
// program with the same style sheet and fonts and one frameless window. Every iteration starts
// the floor, then this program again in its child role, which runs main's steps and prints the
// monotonic clock when the window is exposed; the parent takes the clock just before it starts
// each child. Each run has the same home and registry folders in a temporary folder (made by a
// first, unmeasured start), so that the figure is that of a daily start, not of the first one
// that copies the settings files.
//
//   StartToShown/tablet:T/apps:A  the program's start (the benchmark's time), the medians of
//                           the program and the floor and their ratio as counters; A = 0: the
//                           user's config.xml as the first start made it from the shipped one,
//                           A = 50: a config.xml of 50 registered applications on three devices
//                           (LargeConfig), copied into the user folder before every start
//   ResidentMemory          the floor and the program started side by side, then the program
//                           with the tablet, each left running for 30 s: resident memory (MB)
//                           and the program's over the floor's
//
//   bench_startup --benchmark_filter=StartToShown --benchmark_repetitions=10
//                 --benchmark_report_aggregates_only=true
// (QT_QPA_PLATFORM=offscreen without a display).

#include "app/HostDevices.h"
#include "app/window/MainWindow.h"
#include "app/startup/ProgramStart.h"
#include "app/startup/SingleApplication.h"
#include "app/startup/UserFolderSetup.h"
#include "LargeConfig.h"
#include "ProcessMemory.h"
#include "platform/UserProfile.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

const char* const kChildArgument = "--startup-child";
QString s_Program;

std::int64_t monotonicNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// main's steps, then the time the window was exposed; with stay seconds, then the resident
// memory after them.
int runChild(int argc, char** argv, int stay)
{
    SingleApplication app(ProgramStart::InstanceId, argc, argv);
    if (app.isRunning())
        return 1;
    UserFolderSetup userFolder;
    ProgramStart::PrepareProcess(app, userFolder);
    HostDevices hostDevices(HostDevices::Options::FromEnvironment());
    MainWindow window;
    ProgramStart::ShowMainWindow(app, window, {});
    while (!window.windowHandle() || !window.windowHandle()->isExposed())
        app.processEvents(QEventLoop::WaitForMoreEvents);
    std::printf("shown %lld\n", static_cast<long long>(monotonicNs()));
    std::fflush(stdout);
    if (stay > 0) {
        QTimer::singleShot(stay * 1000, &app, &QCoreApplication::quit);
        app.exec();
        std::printf("rss %lld\n", ResidentKilobytes());
    }
    return 0;
}

struct Folders {
    QTemporaryDir root;
    QString userConfigFile() const
    {
        return QDir(QString::fromStdString(platform::UserProfile::userFolder(
                   (root.path() + QStringLiteral("/home")).toStdString())))
            .filePath(QStringLiteral("config.xml"));
    }
    QProcessEnvironment environment(bool tablet) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), root.path() + QStringLiteral("/home"));
        env.insert(QStringLiteral("STYLORA_REGISTRY_DIR"), root.path() + QStringLiteral("/registry"));
        // The lock file and socket of a killed start stay in the folder, not in /tmp.
        QDir().mkpath(root.path() + QStringLiteral("/tmp"));
        env.insert(QStringLiteral("TMPDIR"), root.path() + QStringLiteral("/tmp"));
        if (!env.contains(QStringLiteral("DISPLAY")) && !env.contains(QStringLiteral("WAYLAND_DISPLAY")))
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        if (tablet)
            env.insert(QStringLiteral("STYLORA_SIMULATED_TABLET"),
                       QStringLiteral(STYLORA_SOURCE_DIR "/tests/fixtures/penroad/stroke.hex"));
        else
            env.remove(QStringLiteral("STYLORA_SIMULATED_TABLET"));
        return env;
    }
};

// The floor program, beside this one.
QString floorProgram()
{
    return QFileInfo(s_Program).absolutePath() + QStringLiteral("/bench_startup_floor");
}

// A started child: the floor (program empty) or this program in its child role.
struct Start {
    QProcess process;
    std::int64_t started = 0;

    Start(const Folders& folders, bool floor, bool tablet, int stay)
    {
        QStringList arguments;
        if (!floor)
            arguments << QString::fromLatin1(kChildArgument);
        if (stay > 0)
            arguments << QStringLiteral("--stay") << QString::number(stay);
        process.setProcessEnvironment(folders.environment(tablet));
        process.setProcessChannelMode(QProcess::SeparateChannels);
        started = monotonicNs();
        process.start(floor ? floorProgram() : s_Program, arguments);
    }
    // The output's value after key, or -1 when the child failed.
    long long finished(const char* key, int timeoutMs)
    {
        if (!process.waitForFinished(timeoutMs) || process.exitCode() != 0)
            return -1;
        const QByteArray out = process.readAllStandardOutput();
        const QByteArray prefix = QByteArray(key) + ' ';
        const qsizetype at = out.lastIndexOf(prefix);
        if (at < 0)
            return -1;
        const qsizetype end = out.indexOf('\n', at);
        return out.mid(at + prefix.size(), end < 0 ? -1 : end - at - prefix.size()).trimmed().toLongLong();
    }
};

// One start; its time in seconds, or a negative value when it failed.
double startOnce(const Folders& folders, bool floor, bool tablet)
{
    Start start(folders, floor, tablet, 0);
    const long long shown = start.finished("shown", 60000);
    return shown < 0 ? -1 : double(shown - start.started) / 1e9;
}

const Folders& preparedFolders()
{
    static Folders folders;
    static bool prepared = false;
    if (!prepared) {
        QDir().mkpath(folders.root.path() + QStringLiteral("/home"));
        QDir().mkpath(folders.root.path() + QStringLiteral("/registry"));
        startOnce(folders, false, false); // the first start copies the settings files
        // Its config.xml, put back before every start on it (a start with a large file
        // leaves that one).
        QFile::copy(folders.userConfigFile(), folders.root.filePath(QStringLiteral("first-config.xml")));
        prepared = true;
    }
    return folders;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The user's config.xml of a start with applications registered applications, copied over the
// user's before every start: the file the first start made (none), or a large one made once.
class UserConfig {
public:
    UserConfig(const Folders& folders, int applications) : m_Folders(folders)
    {
        m_Source = folders.root.filePath(QStringLiteral("first-config.xml"));
        if (applications <= 0)
            return;
        static QTemporaryDir generated;
        m_Generated = generated.filePath(QString::number(applications));
        if (!QFileInfo::exists(m_Generated + QStringLiteral("/config.xml"))
            && (!QDir().mkpath(m_Generated) || !LargeConfig::Generate(m_Generated, applications))) {
            m_Source.clear();
            return;
        }
        m_Source = m_Generated + QStringLiteral("/config.xml");
    }
    // Puts the file in place for the next start.
    bool place() const
    {
        const QString target = m_Folders.userConfigFile();
        QFile::remove(target);
        return !m_Source.isEmpty() && QFile::copy(m_Source, target)
            && QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    }

private:
    const Folders& m_Folders;
    QString m_Generated;
    QString m_Source;
};

void StartToShown(benchmark::State& state)
{
    const bool tablet = state.range(0) != 0;
    const Folders& folders = preparedFolders();
    const UserConfig userConfig(folders, int(state.range(1)));
    std::vector<double> program;
    std::vector<double> floor;
    for (auto _ : state) {
        if (!userConfig.place()) {
            state.SkipWithError("the user's config.xml could not be made");
            return;
        }
        const double floorSeconds = startOnce(folders, true, false);
        const double seconds = startOnce(folders, false, tablet);
        if (seconds < 0 || floorSeconds < 0) {
            state.SkipWithError("the program or the floor did not start");
            return;
        }
        floor.push_back(floorSeconds * 1e3);
        program.push_back(seconds * 1e3);
        state.SetIterationTime(seconds);
    }
    state.counters["program_ms"] = median(program);
    state.counters["floor_ms"] = median(floor);
    state.counters["program/floor"] = median(program) / median(floor);
}
BENCHMARK(StartToShown)->ArgNames({"tablet", "apps"})->Args({0, 0})->Args({1, 0})->Args({0, 50})->Args({1, 50})->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void ResidentMemory(benchmark::State& state)
{
    constexpr int kStaySeconds = 30;
    const Folders& folders = preparedFolders();
    for (auto _ : state) {
        // The program runs once at a time (a second start only wakes the first); the floor
        // runs beside its first run.
        const int timeoutMs = (kStaySeconds + 60) * 1000;
        Start floor(folders, true, false, kStaySeconds);
        Start program(folders, false, false, kStaySeconds);
        const double floorMb = double(floor.finished("rss", timeoutMs)) / 1024.0;
        const double programMb = double(program.finished("rss", timeoutMs)) / 1024.0;
        Start tablet(folders, false, true, kStaySeconds);
        const double tabletMb = double(tablet.finished("rss", timeoutMs)) / 1024.0;
        if (floorMb <= 0 || programMb <= 0 || tabletMb <= 0) {
            state.SkipWithError("a program did not run");
            return;
        }
        state.counters["floor_MB"] = floorMb;
        state.counters["program_MB"] = programMb;
        state.counters["tablet_MB"] = tabletMb;
        state.counters["program/floor"] = programMb / floorMb;
        state.counters["tablet/floor"] = tabletMb / floorMb;
    }
}
BENCHMARK(ResidentMemory)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    bool child = false;
    int stay = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], kChildArgument) == 0)
            child = true;
        else if (std::strcmp(argv[i], "--stay") == 0 && i + 1 < argc)
            stay = std::atoi(argv[i + 1]);
    }
    if (child)
        return runChild(argc, argv, stay);
    s_Program = QString::fromLocal8Bit(argv[0]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
