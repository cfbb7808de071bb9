// Cost of the settings store on a large config.xml: 50 (or 500) registered applications on
// three devices (a pen tablet, a pen display and a remote), made by the store itself from the
// shipped config.xml and Template.xml (LargeConfig) before the first benchmark that uses it.
//
//   StoreFreshProcess/apps:A  what a start meets: every round a process of its own (this
//                           program in its child role) makes a store, loads the application
//                           list and the three devices (the first load of the process, with the
//                           first parse) and saves the large pen once (the first save of the
//                           process); beside them in the same child, a second store's load of
//                           the same file (the warm load) and the floor of the save: the same
//                           bytes written with one write(), one fdatasync() and one rename();
//                           the save's and the floor's steps (until the first write, the
//                           writes, the data sync, the rename) timed apart; and the cold floor:
//                           the same bytes written first in a process of its own right after
//                           ("bench_store --fresh-floor-child DIR")
//   StoreFreshTabletAlone/apps:A  the same with the pen tablet alone loaded, as a start with
//                           only the tablet connected: the first save then meets the other
//                           devices as the text the start read
//   StoreFreshRemoteAlone/apps:A  the same with the remote alone, the last device of the file,
//                           loaded and saved
//   StoreLoad               the three devices loaded on one store living across the iterations
//   StoreLoadAndSave/warm   the three devices loaded and one save (the large pen, as a pressure
//                           slider does), on one store that lives across the iterations, as
//                           in the running program
//   StoreSave/<saver>/apps:A  one save through each saver of the store, on the loaded devices,
//                           each beside the floor of the same bytes written right after it
//   StoreAllSavers          every saver once, one after another
//
// To profile the fresh process by hand: "bench_store --generate DIR 50" makes the folder (DIR
// exists), "bench_store --fresh-store-child DIR [--tablet-alone | --remote-alone]" is one
// round's child on it (it saves into DIR's config.xml: generate again for a round on the file
// as generated).
//
// Each reports the median of its iterations (median_ms) beside the mean, and per operation
// the system calls that show how the file is used: opens of config.xml for reading
// (config_opens), write() calls, data syncs and renames per save (writes/save, syncs/save,
// renames/save), and the parses of config.xml the store made (parses).

#include "LargeConfig.h"
#include "SaveFloor.h"

#include "settings/CGlobalData.h"
#include "settings/CXmlConfig.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <map>
#include <memory>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

// --- system-call counting ------------------------------------------------------------------
//
// Qt's file engine and the store call these through the C library; defined here, they take its
// place for the whole process (the executable's symbols come first) and count before doing the
// call.

namespace {
std::atomic<std::uint64_t> g_Writes{0};
std::atomic<std::uint64_t> g_Syncs{0};
std::atomic<std::uint64_t> g_Renames{0};
std::atomic<std::uint64_t> g_ConfigOpens{0};

// The steps of one write of the file being timed (the fresh child's first save, then its
// floor): the time its write() calls, data syncs and renames took, and when the first write
// began. Recorded only between Start and Stop, by the thread that called them.
class CallTimes {
public:
    struct Steps {
        std::chrono::steady_clock::time_point firstWrite{};
        double write = 0;
        double sync = 0;
        double rename = 0;
    };
    void Start()
    {
        m_Steps = Steps();
        m_On = true;
    }
    Steps Stop()
    {
        m_On = false;
        return m_Steps;
    }
    template <typename Call>
    auto Time(double Steps::*step, Call call)
    {
        if (!m_On)
            return call();
        const auto start = std::chrono::steady_clock::now();
        auto result = call();
        const auto end = std::chrono::steady_clock::now();
        if (step == &Steps::write && m_Steps.firstWrite == std::chrono::steady_clock::time_point())
            m_Steps.firstWrite = start;
        m_Steps.*step += std::chrono::duration<double>(end - start).count();
        return result;
    }

private:
    bool m_On = false;
    Steps m_Steps;
};
thread_local CallTimes g_Times;

bool NamesConfigFile(const char* path)
{
    const std::size_t length = std::strlen(path);
    constexpr char kName[] = "/config.xml";
    constexpr std::size_t kNameLength = sizeof kName - 1;
    return length >= kNameLength && std::strcmp(path + length - kNameLength, kName) == 0;
}
} // namespace

extern "C" {
ssize_t write(int fd, const void* data, size_t size)
{
    g_Writes.fetch_add(1, std::memory_order_relaxed);
    return g_Times.Time(&CallTimes::Steps::write,
                        [&] { return syscall(SYS_write, fd, data, size); });
}

ssize_t writev(int fd, const struct iovec* pieces, int count)
{
    g_Writes.fetch_add(1, std::memory_order_relaxed);
    return g_Times.Time(&CallTimes::Steps::write,
                        [&] { return syscall(SYS_writev, fd, pieces, count); });
}

int fdatasync(int fd)
{
    g_Syncs.fetch_add(1, std::memory_order_relaxed);
    return g_Times.Time(&CallTimes::Steps::sync, [&] { return int(syscall(SYS_fdatasync, fd)); });
}

int fsync(int fd)
{
    g_Syncs.fetch_add(1, std::memory_order_relaxed);
    return g_Times.Time(&CallTimes::Steps::sync, [&] { return int(syscall(SYS_fsync, fd)); });
}

int rename(const char* from, const char* to)
{
    g_Renames.fetch_add(1, std::memory_order_relaxed);
    return g_Times.Time(&CallTimes::Steps::rename,
                        [&] { return int(syscall(SYS_renameat, AT_FDCWD, from, AT_FDCWD, to)); });
}

int open64(const char* path, int flags, ...)
{
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list arguments;
        va_start(arguments, flags);
        mode = mode_t(va_arg(arguments, int));
        va_end(arguments);
    }
    if ((flags & O_ACCMODE) == O_RDONLY && NamesConfigFile(path))
        g_ConfigOpens.fetch_add(1, std::memory_order_relaxed);
    return int(syscall(SYS_openat, AT_FDCWD, path, flags, mode));
}
}

namespace {

// Counts of one measured stretch.
class CallCounts {
public:
    CallCounts() { restart(); }
    void restart()
    {
        m_Writes = g_Writes.load();
        m_Syncs = g_Syncs.load();
        m_Renames = g_Renames.load();
        m_Opens = g_ConfigOpens.load();
    }
    std::uint64_t writes() const { return g_Writes.load() - m_Writes; }
    std::uint64_t syncs() const { return g_Syncs.load() - m_Syncs; }
    std::uint64_t renames() const { return g_Renames.load() - m_Renames; }
    std::uint64_t configOpens() const { return g_ConfigOpens.load() - m_Opens; }

private:
    std::uint64_t m_Writes = 0;
    std::uint64_t m_Syncs = 0;
    std::uint64_t m_Renames = 0;
    std::uint64_t m_Opens = 0;
};

// The counts of a stretch of saves, added up.
struct SaveCounts {
    std::uint64_t writes = 0;
    std::uint64_t syncs = 0;
    std::uint64_t renames = 0;
    std::uint64_t configOpens = 0;

    void Add(const CallCounts& calls)
    {
        writes += calls.writes();
        syncs += calls.syncs();
        renames += calls.renames();
        configOpens += calls.configOpens();
    }
    void Report(benchmark::State& state, double saves) const
    {
        state.counters["config_opens"] = double(configOpens) / saves;
        state.counters["writes/save"] = double(writes) / saves;
        state.counters["syncs/save"] = double(syncs) / saves;
        state.counters["renames/save"] = double(renames) / saves;
    }
};

constexpr int kRuns = 20;        // iterations of each benchmark: the median of 20
constexpr int kFreshRuns = 11;   // processes of the fresh-process benchmark

const char* const kChildArgument = "--fresh-store-child";
const char* const kFloorChildArgument = "--fresh-floor-child";
const char* const kGenerateArgument = "--generate";
QString s_Program;

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Page faults served without reading from disk: memory the process touched for the first
// time, or touched again after giving it back.
long MinorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Processor time of the process (user and system), in seconds.
double ProcessorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The user folder of a file with so many applications: the generated config.xml (kept as
// generated.xml, copied over config.xml before each benchmark), Template.xml and an empty
// apps folder.
class StoreFolder {
public:
    static StoreFolder& instance(int applications)
    {
        static std::map<int, std::unique_ptr<StoreFolder>> folders;
        std::unique_ptr<StoreFolder>& folder = folders[applications];
        if (!folder)
            folder.reset(new StoreFolder(applications));
        return *folder;
    }

    bool isValid() const { return m_Valid; }
    int applications() const { return m_Applications; }
    QString path() const { return m_Dir.path(); }
    QString configFile() const { return m_Dir.filePath(QStringLiteral("config.xml")); }
    qint64 configBytes() const { return m_ConfigBytes; }

    // config.xml as generated, and the application list and notes as the program holds them
    // after start-up.
    bool Reset() const
    {
        QFile::remove(configFile());
        LargeConfig::SetApplications(m_Applications);
        return QFile::copy(m_Dir.filePath(QStringLiteral("generated.xml")), configFile())
            && QFile::setPermissions(configFile(), QFile::ReadOwner | QFile::WriteOwner);
    }

    std::unique_ptr<CXmlConfig> MakeStore() const { return MakeStore(path()); }
    static std::unique_ptr<CXmlConfig> MakeStore(const QString& folder)
    {
        const QDir dir(folder);
        return std::make_unique<CXmlConfig>(dir.filePath(QStringLiteral("config.xml")),
                                            dir.filePath(QStringLiteral("Template.xml")),
                                            dir.filePath(QStringLiteral("apps")) + QLatin1Char('/'));
    }

private:
    explicit StoreFolder(int applications) : m_Applications(applications)
    {
        m_Valid = m_Dir.isValid() && LargeConfig::Generate(m_Dir.path(), applications)
            && QFile::copy(configFile(), m_Dir.filePath(QStringLiteral("generated.xml")));
        m_ConfigBytes = QFileInfo(configFile()).size();
    }

    QTemporaryDir m_Dir;
    int m_Applications = 0;
    qint64 m_ConfigBytes = 0;
    bool m_Valid = false;
};

// The file's bytes as they are now, for the floor of the save that wrote them.
QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Times the iterations by hand, so that set-up between them stays out, and reports their
// median beside the mean; with Floor, the floor of each save beside it.
class RunTimes {
public:
    RunTimes(benchmark::State& state, const StoreFolder& folder) : m_State(state), m_Folder(folder) {}

    template <class Work>
    void Time(Work work)
    {
        const long faultsBefore = MinorFaults();
        const auto start = std::chrono::steady_clock::now();
        work();
        const double elapsed = SecondsSince(start);
        m_Faults += MinorFaults() - faultsBefore;
        m_State.SetIterationTime(elapsed);
        m_Seconds.push_back(elapsed);
    }
    // The floor of the save just timed: the bytes it wrote, written again.
    void Floor()
    {
        const double seconds = SaveFloorSeconds(m_Folder.path(), FileBytes(m_Folder.configFile()));
        if (seconds >= 0)
            m_FloorSeconds.push_back(seconds);
    }

    void Report()
    {
        if (m_Seconds.empty())
            return;
        const double median = Median(m_Seconds);
        m_State.counters["median_ms"] = median * 1e3;
        m_State.counters["file_KB"] = double(m_Folder.configBytes()) / 1024.0;
        m_State.counters["faults"] = double(m_Faults) / double(m_Seconds.size());
        if (!m_FloorSeconds.empty()) {
            const double floor = Median(m_FloorSeconds);
            m_State.counters["floor_ms"] = floor * 1e3;
            m_State.counters["save/floor"] = median / floor;
        }
    }

private:
    benchmark::State& m_State;
    const StoreFolder& m_Folder;
    long m_Faults = 0;
    std::vector<double> m_Seconds;
    std::vector<double> m_FloorSeconds;
};

const StoreFolder* Prepare(benchmark::State& state, int applications)
{
    StoreFolder& folder = StoreFolder::instance(applications);
    if (!folder.isValid() || !folder.Reset()) {
        state.SkipWithError("the generated config.xml could not be made");
        return nullptr;
    }
    return &folder;
}

// --- a fresh process a round --------------------------------------------------------------

// The devices a fresh child loads: the three, the pen tablet alone or the remote alone.
enum class FreshDevices { All, TabletAlone, RemoteAlone };
const char* const kTabletAloneArgument = "--tablet-alone";
const char* const kRemoteAloneArgument = "--remote-alone";

bool LoadFreshDevices(CXmlConfig& store, LargeConfig::Roots& roots, FreshDevices devices)
{
    switch (devices) {
    case FreshDevices::All:
        break;
    case FreshDevices::TabletAlone:
        return store.LoadDeviceConfig(roots.tablet.get(), LargeConfig::Tablet()) == 1;
    case FreshDevices::RemoteAlone:
        return store.LoadDeviceConfig(roots.remote.get(), LargeConfig::Remote()) == 1;
    }
    return roots.Load(store);
}

// The child: the first load and the first save of the process, then the warm load and the
// save's floor; "key value" lines on its output.
int RunFreshChild(const QString& folder, FreshDevices devices)
{
    const long faultsBefore = MinorFaults();
    double processor = ProcessorSeconds();
    auto start = std::chrono::steady_clock::now();
    std::unique_ptr<CXmlConfig> store = StoreFolder::MakeStore(folder);
    bool ok = store->LoadAppList() == 1;
    const double appListSeconds = SecondsSince(start);
    ok = store->LoadAppListNotes() == 1 && ok;
    LargeConfig::Roots roots;
    ok = LoadFreshDevices(*store, roots, devices) && ok;
    const double loadSeconds = SecondsSince(start);
    const double loadProcessor = ProcessorSeconds() - processor;
    const long loadFaults = MinorFaults() - faultsBefore;

    LargeConfig::TouchLargePen(*roots.tablet, 1);
    const CallCounts calls;
    const long saveFaultsBefore = MinorFaults();
    processor = ProcessorSeconds();
    start = std::chrono::steady_clock::now();
    g_Times.Start();
    if (devices == FreshDevices::RemoteAlone) {
        ok = !roots.remote->RemoteList.isEmpty()
            && store->SaveRemoteConfig(*roots.remote->RemoteList.first()) && ok;
    } else {
        ok = store->SaveLargePenConfig(*roots.tablet, LargeConfig::Tablet().Type) && ok;
    }
    const double saveSeconds = SecondsSince(start);
    const CallTimes::Steps saveSteps = g_Times.Stop();
    // Until the first write: the save's own work (the file compared with the bytes read,
    // the text made) and the new file made.
    const double prepareSeconds =
        saveSteps.firstWrite == std::chrono::steady_clock::time_point()
            ? -1
            : std::chrono::duration<double>(saveSteps.firstWrite - start).count();
    const double saveProcessor = ProcessorSeconds() - processor;
    const long saveFaults = MinorFaults() - saveFaultsBefore;
    SaveCounts counts;
    counts.Add(calls);

    const QByteArray written = FileBytes(QDir(folder).filePath(QStringLiteral("config.xml")));
    g_Times.Start();
    const double floorSeconds = SaveFloorSeconds(folder, written);
    const CallTimes::Steps floorSteps = g_Times.Stop();

    // The same load again on a store of its own: what a load costs once the process has
    // parsed a file before.
    start = std::chrono::steady_clock::now();
    std::unique_ptr<CXmlConfig> second = StoreFolder::MakeStore(folder);
    ok = second->LoadAppList() == 1 && ok;
    ok = second->LoadAppListNotes() == 1 && ok;
    LargeConfig::Roots secondRoots;
    ok = LoadFreshDevices(*second, secondRoots, devices) && ok;
    const double warmLoadSeconds = SecondsSince(start);

    if (!ok || floorSeconds < 0 || prepareSeconds < 0)
        return 1;
    std::printf("applist_ms %.4f\nload_ms %.4f\nload_cpu_ms %.4f\nload_faults %ld\n"
                "save_ms %.4f\nsave_cpu_ms %.4f\nsave_faults %ld\nfloor_ms %.4f\n"
                "save_prepare_ms %.4f\nsave_write_ms %.4f\nsave_sync_ms %.4f\n"
                "save_rename_ms %.4f\nfloor_write_ms %.4f\nfloor_sync_ms %.4f\n"
                "floor_rename_ms %.4f\n"
                "warm_load_ms %.4f\nwrites %llu\nsyncs %llu\nrenames %llu\n",
                appListSeconds * 1e3, loadSeconds * 1e3, loadProcessor * 1e3, loadFaults,
                saveSeconds * 1e3, saveProcessor * 1e3, saveFaults, floorSeconds * 1e3,
                prepareSeconds * 1e3, saveSteps.write * 1e3, saveSteps.sync * 1e3,
                saveSteps.rename * 1e3, floorSteps.write * 1e3, floorSteps.sync * 1e3,
                floorSteps.rename * 1e3,
                warmLoadSeconds * 1e3,
                static_cast<unsigned long long>(counts.writes),
                static_cast<unsigned long long>(counts.syncs),
                static_cast<unsigned long long>(counts.renames));
    std::fflush(stdout);
    return 0;
}

// The floor of a first save, taken as the save meets it: the first write of a process of its
// own (the save's child has written nothing before its save), on the bytes the save wrote.
int RunFloorChild(const QString& folder)
{
    const QByteArray written = FileBytes(QDir(folder).filePath(QStringLiteral("config.xml")));
    g_Times.Start();
    const double seconds = SaveFloorSeconds(folder, written);
    const CallTimes::Steps steps = g_Times.Stop();
    if (written.isEmpty() || seconds < 0)
        return 1;
    std::printf("cold_floor_ms %.4f\ncold_floor_sync_ms %.4f\n", seconds * 1e3, steps.sync * 1e3);
    std::fflush(stdout);
    return 0;
}

// The value after key in a child's output; negative when there is none.
double OutputValue(const QByteArray& output, const char* key)
{
    for (const QByteArray& line : output.split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() == 2 && parts[0] == key)
            return parts[1].toDouble();
    }
    return -1;
}

// config.xml as a start finds it, written long before: on the disk, so that the child's first
// data sync does not wait for the copy just made.
bool SyncConfig(const StoreFolder& folder)
{
    QFile file(folder.configFile());
    return file.open(QIODevice::ReadOnly) && fsync(file.handle()) == 0;
}

void RunFreshProcesses(benchmark::State& state, FreshDevices devices)
{
    const StoreFolder* folder = Prepare(state, int(state.range(0)));
    if (!folder)
        return;
    static const char* const kKeys[] = { "applist_ms", "load_ms", "load_cpu_ms", "load_faults",
                                         "save_ms", "save_cpu_ms", "save_faults", "floor_ms",
                                         "save_prepare_ms", "save_write_ms", "save_sync_ms",
                                         "save_rename_ms", "floor_write_ms", "floor_sync_ms",
                                         "floor_rename_ms", "cold_floor_ms",
                                         "cold_floor_sync_ms", "warm_load_ms",
                                         "writes", "syncs", "renames" };
    std::map<std::string, std::vector<double>> values;
    for (auto _ : state) {
        if (!folder->Reset() || !SyncConfig(*folder)) {
            state.SkipWithError("config.xml could not be reset");
            return;
        }
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList arguments{ QString::fromLatin1(kChildArgument), folder->path() };
        if (devices == FreshDevices::TabletAlone)
            arguments << QString::fromLatin1(kTabletAloneArgument);
        else if (devices == FreshDevices::RemoteAlone)
            arguments << QString::fromLatin1(kRemoteAloneArgument);
        child.start(s_Program, arguments);
        if (!child.waitForFinished(120000) || child.exitCode() != 0) {
            state.SkipWithError("the child failed");
            return;
        }
        QByteArray output = child.readAllStandardOutput();
        QProcess floorChild;
        floorChild.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        floorChild.start(s_Program, { QString::fromLatin1(kFloorChildArgument), folder->path() });
        if (!floorChild.waitForFinished(120000) || floorChild.exitCode() != 0) {
            state.SkipWithError("the floor's child failed");
            return;
        }
        output += floorChild.readAllStandardOutput();
        for (const char* key : kKeys)
            values[key].push_back(OutputValue(output, key));
        state.SetIterationTime((values["load_ms"].back() + values["save_ms"].back()) / 1e3);
    }
    for (const char* key : kKeys)
        state.counters[key] = Median(values[key]);
    state.counters["save/floor"] = Median(values["save_ms"]) / Median(values["floor_ms"]);
    state.counters["save/cold_floor"] =
        Median(values["save_ms"]) / Median(values["cold_floor_ms"]);
    state.counters["load/warm_load"] = Median(values["load_ms"]) / Median(values["warm_load_ms"]);
    state.counters["file_KB"] = double(folder->configBytes()) / 1024.0;
}

void StoreFreshProcess(benchmark::State& state)
{
    RunFreshProcesses(state, FreshDevices::All);
}
BENCHMARK(StoreFreshProcess)->ArgName("apps")->Arg(50)->Arg(500)->Iterations(kFreshRuns)->UseManualTime()->Unit(benchmark::kMillisecond);

void StoreFreshTabletAlone(benchmark::State& state)
{
    RunFreshProcesses(state, FreshDevices::TabletAlone);
}
BENCHMARK(StoreFreshTabletAlone)->ArgName("apps")->Arg(50)->Arg(500)->Iterations(kFreshRuns)->UseManualTime()->Unit(benchmark::kMillisecond);

void StoreFreshRemoteAlone(benchmark::State& state)
{
    RunFreshProcesses(state, FreshDevices::RemoteAlone);
}
BENCHMARK(StoreFreshRemoteAlone)->ArgName("apps")->Arg(50)->Arg(500)->Iterations(kFreshRuns)->UseManualTime()->Unit(benchmark::kMillisecond);

// --- one store living across the iterations -----------------------------------------------

constexpr int kApplications = 50;

void StoreLoadAndSave(benchmark::State& state, int)
{
    const StoreFolder* folder = Prepare(state, kApplications);
    if (!folder)
        return;
    std::unique_ptr<CXmlConfig> store = folder->MakeStore();
    RunTimes times(state, *folder);
    CallCounts calls;
    SaveCounts saves;
    std::uint64_t parses = 0;
    int run = 0;
    for (auto _ : state) {
        LargeConfig::Roots roots;
        bool ok = true;
        quint64 parsesBefore = 0;
        times.Time([&] {
            parsesBefore = store->ConfigParses();
            ok = roots.Load(*store);
            LargeConfig::TouchLargePen(*roots.tablet, run++);
            const CallCounts save;
            ok = store->SaveLargePenConfig(*roots.tablet, LargeConfig::Tablet().Type) && ok;
            saves.Add(save);
        });
        parses += store->ConfigParses() - parsesBefore;
        if (!ok) {
            state.SkipWithError("load or save failed");
            break;
        }
    }
    times.Report();
    const double runs = double(state.iterations());
    saves.Report(state, runs);
    state.counters["config_opens"] = double(calls.configOpens()) / runs;
    state.counters["parses"] = double(parses) / runs;
}
BENCHMARK_CAPTURE(StoreLoadAndSave, warm, 0)->Iterations(kRuns)->UseManualTime()->Unit(benchmark::kMillisecond);

// The three devices loaded, without the save.
void StoreLoad(benchmark::State& state)
{
    const StoreFolder* folder = Prepare(state, kApplications);
    if (!folder)
        return;
    std::unique_ptr<CXmlConfig> store = folder->MakeStore();
    RunTimes times(state, *folder);
    const quint64 parsesBefore = store->ConfigParses();
    for (auto _ : state) {
        LargeConfig::Roots roots;
        bool ok = true;
        times.Time([&] { ok = roots.Load(*store); });
        if (!ok) {
            state.SkipWithError("load failed");
            break;
        }
    }
    times.Report();
    state.counters["parses"] = double(store->ConfigParses() - parsesBefore) / double(state.iterations());
}
BENCHMARK(StoreLoad)->Iterations(kRuns)->UseManualTime()->Unit(benchmark::kMillisecond);

// The savers of the store, each as the pages call it after a change.
struct Saver {
    const char* name;
    std::function<bool(CXmlConfig&, LargeConfig::Roots&, int run)> save;
};

const std::vector<Saver>& Savers()
{
    using LargeConfig::Roots;
    static const std::vector<Saver> savers{
        { "TabletKeys", [](CXmlConfig& store, Roots& roots, int) {
              return store.SaveTabletKeyConfig(*roots.tablet, LargeConfig::Tablet().Type);
          } },
        { "LargePen", [](CXmlConfig& store, Roots& roots, int run) {
              LargeConfig::TouchLargePen(*roots.tablet, run);
              return store.SaveLargePenConfig(*roots.tablet, LargeConfig::Tablet().Type);
          } },
        { "ThinPen", [](CXmlConfig& store, Roots& roots, int) {
              return store.SaveThinPenConfig(*roots.display, LargeConfig::Display().Type);
          } },
        { "Remote", [](CXmlConfig& store, Roots& roots, int) {
              return !roots.remote->RemoteList.isEmpty()
                  && store.SaveRemoteConfig(*roots.remote->RemoteList.first());
          } },
        { "Preference", [](CXmlConfig& store, Roots& roots, int) {
              return store.SavePreferenceConfig(*roots.tablet, LargeConfig::Tablet().Type);
          } },
        { "Tablet", [](CXmlConfig& store, Roots& roots, int) {
              return store.SaveTabletConfig(*roots.tablet, LargeConfig::Tablet().Type);
          } },
        { "All", [](CXmlConfig& store, Roots& roots, int run) {
              LargeConfig::TouchLargePen(*roots.tablet, run);
              return store.SaveAllConfig(*roots.tablet, LargeConfig::Tablet().Type);
          } },
        { "RemoteApp", [](CXmlConfig& store, Roots& roots, int) {
              if (roots.remote->RemoteList.isEmpty())
                  return false;
              REMOTEXMLDATA& remote = *roots.remote->RemoteList.first();
              return store.SaveRemoteAppConfig(remote, remote.CurrentConfig);
          } },
        { "AppList", [](CXmlConfig& store, Roots&, int) { return store.SaveAppList() == 1; } },
        { "AppListNotes", [](CXmlConfig& store, Roots&, int) {
              return store.SaveAppListNotes() == 1;
          } },
    };
    return savers;
}

// The savers that write config.xml more than once (a floor of one write is not theirs).
bool WritesOnce(const Saver& saver)
{
    return std::strcmp(saver.name, "Tablet") != 0 && std::strcmp(saver.name, "All") != 0;
}

void StoreSave(benchmark::State& state, const Saver* saver, int applications)
{
    const StoreFolder* folder = Prepare(state, applications);
    if (!folder)
        return;
    std::unique_ptr<CXmlConfig> store = folder->MakeStore();
    LargeConfig::Roots roots;
    if (!roots.Load(*store)) {
        state.SkipWithError("load failed");
        return;
    }
    RunTimes times(state, *folder);
    SaveCounts counts;
    int run = 0;
    for (auto _ : state) {
        bool ok = false;
        const CallCounts calls;
        times.Time([&] { ok = saver->save(*store, roots, run++); });
        counts.Add(calls);
        if (WritesOnce(*saver))
            times.Floor();
        if (!ok) {
            state.SkipWithError("save failed");
            break;
        }
    }
    times.Report();
    counts.Report(state, double(state.iterations()));
}

void StoreAllSavers(benchmark::State& state)
{
    const StoreFolder* folder = Prepare(state, kApplications);
    if (!folder)
        return;
    std::unique_ptr<CXmlConfig> store = folder->MakeStore();
    LargeConfig::Roots roots;
    if (!roots.Load(*store)) {
        state.SkipWithError("load failed");
        return;
    }
    RunTimes times(state, *folder);
    CallCounts calls;
    int run = 0;
    for (auto _ : state) {
        bool ok = true;
        times.Time([&] {
            for (const Saver& saver : Savers())
                ok = saver.save(*store, roots, run) && ok;
        });
        ++run;
        if (!ok) {
            state.SkipWithError("a save failed");
            break;
        }
    }
    times.Report();
    const double saves = double(state.iterations()) * double(Savers().size());
    state.counters["writes/save"] = double(calls.writes()) / saves;
    state.counters["syncs/save"] = double(calls.syncs()) / saves;
}

void InstallQuietLog()
{
    qSetMessagePattern(QString());
    // The store's log lines go nowhere: a benchmark measures the store, not the log.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type >= QtWarningMsg)
            fprintf(stderr, "%s\n", qPrintable(text));
    });
}

} // namespace

int main(int argc, char** argv)
{
    if ((argc == 3 || argc == 4) && std::strcmp(argv[1], kChildArgument) == 0) {
        QCoreApplication app(argc, argv);
        InstallQuietLog();
        FreshDevices devices = FreshDevices::All;
        if (argc == 4 && std::strcmp(argv[3], kTabletAloneArgument) == 0)
            devices = FreshDevices::TabletAlone;
        else if (argc == 4 && std::strcmp(argv[3], kRemoteAloneArgument) == 0)
            devices = FreshDevices::RemoteAlone;
        return RunFreshChild(QString::fromLocal8Bit(argv[2]), devices);
    }
    if (argc == 3 && std::strcmp(argv[1], kFloorChildArgument) == 0)
        return RunFloorChild(QString::fromLocal8Bit(argv[2]));
    if (argc == 4 && std::strcmp(argv[1], kGenerateArgument) == 0) {
        // For profiling the child by hand: the folder it reads, made once.
        QCoreApplication app(argc, argv);
        InstallQuietLog();
        return LargeConfig::Generate(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3])) ? 0 : 1;
    }
    QCoreApplication app(argc, argv);
    InstallQuietLog();
    s_Program = QCoreApplication::applicationFilePath();
    for (const int applications : { kApplications, 500 }) {
        for (const Saver& saver : Savers()) {
            const std::string name = std::string("StoreSave/") + saver.name + "/apps:"
                + std::to_string(applications);
            benchmark::RegisterBenchmark(name.c_str(), StoreSave, &saver, applications)
                ->Iterations(kRuns)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::RegisterBenchmark("StoreAllSavers", StoreAllSavers)
        ->Iterations(kRuns)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
