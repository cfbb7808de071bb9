// The program's start: the time from starting the process to its settings window shown
// (exposed on the screen), with and without the simulated tablet of
// STYLORA_SIMULATED_TABLET. Every iteration starts this program again in its child role,
// which runs main's steps and prints the monotonic clock when the window is exposed; the
// parent takes the clock just before it starts the child. Each run has the same home and
// registry folders in a temporary folder (made by a first, unmeasured start), so that the
// figure is that of a daily start, not of the first one that copies the settings files.
//
//   bench_startup --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
// (QT_QPA_PLATFORM=offscreen without a display).

#include "app/HostDevices.h"
#include "app/window/MainWindow.h"
#include "app/startup/ProgramStart.h"
#include "app/startup/SingleApplication.h"
#include "app/startup/UserFolderSetup.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QWindow>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

const char* const kChildArgument = "--startup-child";
QString s_Program;

std::int64_t monotonicNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// main's steps, then the time the window was exposed.
int runChild(int argc, char** argv)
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
    return 0;
}

struct Folders {
    QTemporaryDir root;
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

// One start; its time in seconds, or a negative value when it failed.
double startOnce(const Folders& folders, bool tablet)
{
    QProcess child;
    child.setProcessEnvironment(folders.environment(tablet));
    child.setProcessChannelMode(QProcess::SeparateChannels);
    const std::int64_t started = monotonicNs();
    child.start(s_Program, {QString::fromLatin1(kChildArgument)});
    if (!child.waitForFinished(60000) || child.exitCode() != 0)
        return -1;
    const QByteArray out = child.readAllStandardOutput();
    const qsizetype at = out.lastIndexOf("shown ");
    if (at < 0)
        return -1;
    const long long shown = out.mid(at + 6).trimmed().toLongLong();
    return double(shown - started) / 1e9;
}

void StartToShown(benchmark::State& state)
{
    const bool tablet = state.range(0) != 0;
    static Folders folders;
    static bool prepared = false;
    if (!prepared) {
        QDir().mkpath(folders.root.path() + QStringLiteral("/home"));
        QDir().mkpath(folders.root.path() + QStringLiteral("/registry"));
        startOnce(folders, false); // the first start copies the settings files
        prepared = true;
    }
    for (auto _ : state) {
        const double seconds = startOnce(folders, tablet);
        if (seconds < 0) {
            state.SkipWithError("the program did not start");
            return;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(StartToShown)->ArgName("tablet")->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], kChildArgument) == 0)
            return runChild(argc, argv);
    }
    s_Program = QString::fromLocal8Bit(argv[0]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
