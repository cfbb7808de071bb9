// Cost of the settings store on a large config.xml: 50 registered applications on three
// devices (a pen tablet, a pen display and a remote), made by the store itself from the
// shipped config.xml and Template.xml before the first benchmark runs.
//
//   StoreLoadAndSave/warm   the three devices loaded and one save (the large pen, as a pressure
//                           slider does), on one store that lives across the iterations, as
//                           in the running program
//   StoreLoadAndSave/cold   the same on a store made afresh for every iteration (start-up)
//   StoreSave/<saver>       one save through each saver of the store, on the loaded devices
//   StoreAllSavers          every saver once, one after another
//
// Each reports the median of its iterations (median_ms) beside the mean, and per operation
// the system calls that show how the file is used: opens of config.xml for reading
// (config_opens), write() calls and data syncs per save (writes/save, syncs/save), and the
// parses of config.xml the store made (parses).

#include "records/SettingsRecords.h"
#include "records/SubDevice.h"
#include "settings/CGlobalData.h"
#include "settings/CXmlConfig.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

// --- system-call counting ------------------------------------------------------------------
//
// Qt's file engine calls these through the C library; defined here, they take its place for
// the whole process (the executable's symbols come first) and count before doing the call.

namespace {
std::atomic<std::uint64_t> g_Writes{0};
std::atomic<std::uint64_t> g_Syncs{0};
std::atomic<std::uint64_t> g_ConfigOpens{0};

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
    return syscall(SYS_write, fd, data, size);
}

int fdatasync(int fd)
{
    g_Syncs.fetch_add(1, std::memory_order_relaxed);
    return int(syscall(SYS_fdatasync, fd));
}

int fsync(int fd)
{
    g_Syncs.fetch_add(1, std::memory_order_relaxed);
    return int(syscall(SYS_fsync, fd));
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
        m_Opens = g_ConfigOpens.load();
    }
    std::uint64_t writes() const { return g_Writes.load() - m_Writes; }
    std::uint64_t syncs() const { return g_Syncs.load() - m_Syncs; }
    std::uint64_t configOpens() const { return g_ConfigOpens.load() - m_Opens; }

private:
    std::uint64_t m_Writes = 0;
    std::uint64_t m_Syncs = 0;
    std::uint64_t m_Opens = 0;
};

constexpr int kApplications = 50;
constexpr int kRuns = 20;   // iterations of each benchmark: the median of 20

// The three devices of the file.
SUBDEVICE Device(int type, const char* key)
{
    SUBDEVICE device{};
    device.Type = static_cast<quint8>(type);
    SetRecordText(device.Mac, key);
    for (int i = 0; i < 6; ++i)
        device.Address[i] = static_cast<quint8>(0x20 + i);
    return device;
}

const SUBDEVICE kTablet = Device(16, "T0A1B2C3D4E5F");
const SUBDEVICE kDisplay = Device(DeviceType::Display24, "D0A1B2C3D4E5F");
const SUBDEVICE kRemote = Device(32, "R0A1B2C3D4E5F");

QStringList ApplicationPaths()
{
    QStringList paths;
    for (int i = 0; i < kApplications; ++i) {
        paths << QStringLiteral("C:\\Program Files\\Drawing Vendor %1\\Studio %1\\bin\\studio%1.exe")
                     .arg(i);
    }
    return paths;
}

// The settings roots of the three devices, as the engine's CTablets hold them.
struct Roots {
    std::unique_ptr<DEVICEXMLDATA> tablet = NewRoot(true);
    std::unique_ptr<DEVICEXMLDATA> display = NewRoot(true);
    std::unique_ptr<DEVICEXMLDATA> remote = NewRoot(false);

    static std::unique_ptr<DEVICEXMLDATA> NewRoot(bool withTablet)
    {
        auto root = std::make_unique<DEVICEXMLDATA>();
        if (withTablet)
            SetTabletData(*root, std::make_unique<TABLETXMLDATA>());
        return root;
    }

    bool Load(CXmlConfig& store)
    {
        return store.LoadDeviceConfig(tablet.get(), kTablet) == 1
            && store.LoadDeviceConfig(display.get(), kDisplay) == 1
            && store.LoadDeviceConfig(remote.get(), kRemote) == 1;
    }
};

// The user folder: the generated config.xml (kept as generated.xml, copied over config.xml
// before each benchmark), Template.xml and an empty apps folder.
class StoreFolder {
public:
    static StoreFolder& instance()
    {
        static StoreFolder folder;
        return folder;
    }

    bool isValid() const { return m_Valid; }
    QString configFile() const { return m_Dir.filePath(QStringLiteral("config.xml")); }
    QString templateFile() const { return m_Dir.filePath(QStringLiteral("Template.xml")); }
    QString appsDir() const { return m_Dir.filePath(QStringLiteral("apps")) + QLatin1Char('/'); }
    qint64 configBytes() const { return m_ConfigBytes; }

    // config.xml as generated, and the application list and notes as the program holds them
    // after start-up.
    bool Reset() const
    {
        QFile::remove(configFile());
        CGlobalData::g_Applist = ApplicationPaths();
        return QFile::copy(m_Dir.filePath(QStringLiteral("generated.xml")), configFile())
            && QFile::setPermissions(configFile(), QFile::ReadOwner | QFile::WriteOwner);
    }

    std::unique_ptr<CXmlConfig> MakeStore() const
    {
        return std::make_unique<CXmlConfig>(configFile(), templateFile(), appsDir());
    }

private:
    StoreFolder() { m_Valid = Generate(); }

    // The store writes the file itself: the shipped config.xml, 50 applications registered
    // with their names and notes, then the three devices loaded, which adds each device's
    // element with an App element per application.
    bool Generate()
    {
        const QString shipped = QStringLiteral(STYLORA_SOURCE_DIR "/resources/config/");
        if (!m_Dir.isValid() || !QDir().mkpath(appsDir())
            || !QFile::copy(shipped + QStringLiteral("config.xml"), configFile())
            || !QFile::copy(shipped + QStringLiteral("Template.xml"), templateFile())
            || !QFile::setPermissions(configFile(), QFile::ReadOwner | QFile::WriteOwner)) {
            return false;
        }
        const QStringList paths = ApplicationPaths();
        CGlobalData::g_Applist = paths;
        g_mapAppListNotes.clear();
        for (int i = 0; i < paths.size(); ++i) {
            g_mapAppListNotes.insert(paths[i], AppListNote{ QStringLiteral("Studio %1").arg(i),
                                                            QStringLiteral("Brushes and inks"),
                                                            false });
        }
        std::unique_ptr<CXmlConfig> store = MakeStore();
        Roots roots;
        if (!store->SaveAppList() || !store->SaveAppListNotes() || !roots.Load(*store))
            return false;
        m_ConfigBytes = QFileInfo(configFile()).size();
        return QFile::copy(configFile(), m_Dir.filePath(QStringLiteral("generated.xml")));
    }

    QTemporaryDir m_Dir;
    qint64 m_ConfigBytes = 0;
    bool m_Valid = false;
};

// Times the iterations by hand, so that set-up between them stays out, and reports their
// median beside the mean.
class RunTimes {
public:
    explicit RunTimes(benchmark::State& state) : m_State(state) {}

    template <class Work>
    void Time(Work work)
    {
        const long faultsBefore = MinorFaults();
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        m_Faults += MinorFaults() - faultsBefore;
        m_State.SetIterationTime(elapsed.count());
        m_Seconds.push_back(elapsed.count());
    }

    void Report()
    {
        if (m_Seconds.empty())
            return;
        std::sort(m_Seconds.begin(), m_Seconds.end());
        m_State.counters["median_ms"] = m_Seconds[m_Seconds.size() / 2] * 1e3;
        m_State.counters["file_KB"] = double(StoreFolder::instance().configBytes()) / 1024.0;
        m_State.counters["faults"] = double(m_Faults) / double(m_Seconds.size());
    }

private:
    // Page faults served without reading from disk: memory the process touched for the first
    // time, or touched again after giving it back.
    static long MinorFaults()
    {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return usage.ru_minflt;
    }

    benchmark::State& m_State;
    long m_Faults = 0;
    std::vector<double> m_Seconds;
};

bool Prepare(benchmark::State& state)
{
    StoreFolder& folder = StoreFolder::instance();
    if (!folder.isValid() || !folder.Reset()) {
        state.SkipWithError("the generated config.xml could not be made");
        return false;
    }
    return true;
}

// A changed value for every save, so that each save really changes the file.
void TouchLargePen(DEVICEXMLDATA& root, int run)
{
    PENXMLDATA& pen = root.TabletData->CurrentConfig.LargePen;
    pen.Pen.px = 0.25f + 0.01f * float(run % 50);
}

void StoreLoadAndSave(benchmark::State& state, bool coldStore)
{
    if (!Prepare(state))
        return;
    StoreFolder& folder = StoreFolder::instance();
    std::unique_ptr<CXmlConfig> store = folder.MakeStore();
    RunTimes times(state);
    CallCounts calls;
    std::uint64_t saveWrites = 0;
    std::uint64_t saveSyncs = 0;
    std::uint64_t parses = 0;
    int run = 0;
    for (auto _ : state) {
        Roots roots;
        if (coldStore)
            store.reset();
        bool ok = true;
        quint64 parsesBefore = 0;
        times.Time([&] {
            if (coldStore)
                store = folder.MakeStore();
            parsesBefore = store->ConfigParses();
            ok = roots.Load(*store);
            TouchLargePen(*roots.tablet, run++);
            const CallCounts save;
            ok = store->SaveLargePenConfig(*roots.tablet, kTablet.Type) && ok;
            saveWrites += save.writes();
            saveSyncs += save.syncs();
        });
        parses += store->ConfigParses() - parsesBefore;
        if (!ok) {
            state.SkipWithError("load or save failed");
            break;
        }
    }
    times.Report();
    const double runs = double(state.iterations());
    state.counters["config_opens"] = double(calls.configOpens()) / runs;
    state.counters["writes/save"] = double(saveWrites) / runs;
    state.counters["syncs/save"] = double(saveSyncs) / runs;
    state.counters["parses"] = double(parses) / runs;
}
// The three devices loaded, without the save.
void StoreLoad(benchmark::State& state)
{
    if (!Prepare(state))
        return;
    std::unique_ptr<CXmlConfig> store = StoreFolder::instance().MakeStore();
    RunTimes times(state);
    const quint64 parsesBefore = store->ConfigParses();
    for (auto _ : state) {
        Roots roots;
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

// The first save of a store just made (the program's first save after its start): the three
// devices loaded, untimed, then one save of the large pen, timed.
void StoreFirstSave(benchmark::State& state)
{
    if (!Prepare(state))
        return;
    StoreFolder& folder = StoreFolder::instance();
    RunTimes times(state);
    int run = 0;
    for (auto _ : state) {
        std::unique_ptr<CXmlConfig> store = folder.MakeStore();
        Roots roots;
        bool ok = roots.Load(*store);
        TouchLargePen(*roots.tablet, run++);
        times.Time([&] { ok = store->SaveLargePenConfig(*roots.tablet, kTablet.Type) && ok; });
        if (!ok) {
            state.SkipWithError("load or save failed");
            break;
        }
    }
    times.Report();
}
BENCHMARK(StoreFirstSave)->Iterations(kRuns)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(StoreLoadAndSave, warm, false)->Iterations(kRuns)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StoreLoadAndSave, cold, true)->Iterations(kRuns)->UseManualTime()->Unit(benchmark::kMillisecond);

// The savers of the store, each as the pages call it after a change.
struct Saver {
    const char* name;
    std::function<bool(CXmlConfig&, Roots&, int run)> save;
};

const std::vector<Saver>& Savers()
{
    static const std::vector<Saver> savers{
        { "TabletKeys", [](CXmlConfig& store, Roots& roots, int) {
              return store.SaveTabletKeyConfig(*roots.tablet, kTablet.Type);
          } },
        { "LargePen", [](CXmlConfig& store, Roots& roots, int run) {
              TouchLargePen(*roots.tablet, run);
              return store.SaveLargePenConfig(*roots.tablet, kTablet.Type);
          } },
        { "ThinPen", [](CXmlConfig& store, Roots& roots, int) {
              return store.SaveThinPenConfig(*roots.display, kDisplay.Type);
          } },
        { "Remote", [](CXmlConfig& store, Roots& roots, int) {
              return !roots.remote->RemoteList.isEmpty()
                  && store.SaveRemoteConfig(*roots.remote->RemoteList.first());
          } },
        { "Preference", [](CXmlConfig& store, Roots& roots, int) {
              return store.SavePreferenceConfig(*roots.tablet, kTablet.Type);
          } },
        { "Tablet", [](CXmlConfig& store, Roots& roots, int) {
              return store.SaveTabletConfig(*roots.tablet, kTablet.Type);
          } },
        { "All", [](CXmlConfig& store, Roots& roots, int run) {
              TouchLargePen(*roots.tablet, run);
              return store.SaveAllConfig(*roots.tablet, kTablet.Type);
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

void StoreSave(benchmark::State& state, const Saver* saver)
{
    if (!Prepare(state))
        return;
    std::unique_ptr<CXmlConfig> store = StoreFolder::instance().MakeStore();
    Roots roots;
    if (!roots.Load(*store)) {
        state.SkipWithError("load failed");
        return;
    }
    RunTimes times(state);
    CallCounts calls;
    int run = 0;
    for (auto _ : state) {
        bool ok = false;
        times.Time([&] { ok = saver->save(*store, roots, run++); });
        if (!ok) {
            state.SkipWithError("save failed");
            break;
        }
    }
    times.Report();
    const double runs = double(state.iterations());
    state.counters["config_opens"] = double(calls.configOpens()) / runs;
    state.counters["writes/save"] = double(calls.writes()) / runs;
    state.counters["syncs/save"] = double(calls.syncs()) / runs;
}

void StoreAllSavers(benchmark::State& state)
{
    if (!Prepare(state))
        return;
    std::unique_ptr<CXmlConfig> store = StoreFolder::instance().MakeStore();
    Roots roots;
    if (!roots.Load(*store)) {
        state.SkipWithError("load failed");
        return;
    }
    RunTimes times(state);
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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    qSetMessagePattern(QString());
    // The store's log lines go nowhere: a benchmark measures the store, not the log.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type >= QtWarningMsg)
            fprintf(stderr, "%s\n", qPrintable(text));
    });
    for (const Saver& saver : Savers()) {
        benchmark::RegisterBenchmark((std::string("StoreSave/") + saver.name).c_str(), StoreSave,
                                     &saver)
            ->Iterations(kRuns)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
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
