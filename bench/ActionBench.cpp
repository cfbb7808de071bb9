// Cost of the action thread's work per pen report, and of the whole threaded road.
//
//   MapAndPressure        CAction::MapPenCoordinates for one record (mapping, tilt, pressure)
//   PrepareRecord         CAction::PrepareActionData (settings choice, mapping, hold-back)
//   DecodeMapBuild        decode + prepare + building and writing the pen report
//   DecodeToReport        decode + prepare + DoPenState down to the written output report
//   ThreadedRoadLatency   a simulated device's report to the inner report the virtual HID
//                         device delivers, one report at a time (p50 and p99 counters)
//   ThreadedRoadStream    the same road with reports streaming in (time per report)
//
// "allocs/report" counts heap allocations on the road per report: for the threaded road all
// allocations in the process minus those of the benchmark's own thread (which queues the
// simulated device's reports), for the others all allocations.

#include "engine/action/ActionFlags.h"
#include "engine/output/CPentabletDriver.h"
#include "engine/action/CAction.h"
#include "engine/action/DataAction.h"
#include "engine/output/DebugPrint.h"
#include "engine/devices/DeviceAttributes.h"
#include "engine/hid/ReportParser.h"
#include "engine/devices/ScreenTables.h"
#include "records/SettingsRecords.h"
#include "records/SubDevice.h"
#include "platform/HidDeviceFile.h"
#include "platform/HidEnumerator.h"
#include "platform/SimulatedHidBus.h"
#include "platform/SimulatedHidDevice.h"
#include "tests/penroad/PenRoad.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QMutexLocker>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

// --- allocation counting -----------------------------------------------------------------
//
// Every heap allocation is counted: operator new, and with glibc also malloc, calloc and
// realloc themselves, which Qt's containers and strings call directly. (Under a sanitizer,
// which brings its own malloc, only operator new is counted.)

namespace {
std::atomic<std::uint64_t> g_Allocations{0};
thread_local std::uint64_t t_Allocations = 0;

void countAllocation()
{
    g_Allocations.fetch_add(1, std::memory_order_relaxed);
    ++t_Allocations;
}
} // namespace

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);

void* malloc(std::size_t size) noexcept
{
    countAllocation();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept
{
    countAllocation();
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) noexcept
{
    countAllocation();
    return __libc_realloc(p, size);
}
}
#define STYLORA_COUNTS_MALLOC 1
#endif

void* operator new(std::size_t size)
{
#if !defined(STYLORA_COUNTS_MALLOC)
    countAllocation();
#endif
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// Heap allocations since construction: all of them (the single-threaded benchmarks, whose
// road runs on the benchmark's thread), or those of the other threads only (the threaded
// road, whose benchmark thread only queues the simulated device's reports).
class RoadAllocations {
public:
    enum Counted { AllThreads, OtherThreads };
    explicit RoadAllocations(Counted counted)
        : m_Counted(counted), m_Global(g_Allocations.load()), m_Own(t_Allocations) {}
    std::uint64_t count() const
    {
        const std::uint64_t all = g_Allocations.load() - m_Global;
        return m_Counted == AllThreads ? all : all - (t_Allocations - m_Own);
    }

private:
    Counted m_Counted;
    std::uint64_t m_Global;
    std::uint64_t m_Own;
};

// --- one record on the action thread's side ------------------------------------------------

constexpr PRESSBEZIER kSoftCurve{0.0f, 0.3f, 0.4f, 1.0f};
constexpr char kSinkPath[] = "bench-action-sink";

struct Fixture {
    DEVICEATTRIBUTES attributes{};
    // The settings root is far too large for a stack.
    std::unique_ptr<DEVICEXMLDATA> settingsRoot = std::make_unique<DEVICEXMLDATA>();
    DEVICEXMLDATA& settings = *settingsRoot;
    SUBDEVICE sub{};
    CAction action;

    Fixture()
    {
        {
            QMutexLocker lock(&g_MappingMutex);
            g_NativeScreenRects[0] = g_NativeScreenRects[1] = QRect(0, 0, 1920, 1080);
            g_LogicalScreenRects[0] = g_LogicalScreenRects[1] = QRect(0, 0, 1920, 1080);
            g_ScreenCount = 1;
            g_PrimaryScreenIndex = 1;
        }
        attributes.TabletType = 16;
        attributes.MaxX = 52324;
        attributes.MaxY = 29600;
        attributes.LPI = 5080;
        attributes.Width = 1030;
        attributes.Height = 582;
        attributes.MaxPressure = 8191;
        std::strcpy(attributes.Mac, "M0123456789ab");
        sub.Type = 16;
        std::strcpy(sub.Mac, "M0123456789ab");
        auto t = std::make_unique<TABLETXMLDATA>();
        t->TW = 1030;
        t->TH = 582;
        t->ScreenMappingId = 1;
        t->SW = 1920;
        t->SH = 1080;
        t->fKX = t->fKY = t->fXLC = t->fYLC = 1.0f;
        for (PENXMLDATA* pen : {&t->CurrentConfig.LargePen, &t->CurrentConfig.ThinPen}) {
            pen->Pen = kSoftCurve;
            pen->Erase = kSoftCurve;
            pen->Tilt = 1.5f;
        }
        t->CurrentConfig.TablePC = 1;
        SetTabletData(settings, std::move(t));
        action.ReservePressureTables(16383);
    }
};

EVENTDATA penEvent(std::uint32_t i)
{
    EVENTDATA e{};
    e.Flags = EventFlag::PenData | EventFlag::PenButtons;
    e.Status = 0xA1;
    e.X = (i * 37) % 52325;
    e.Y = (i * 11) % 29601;
    e.Pressure = 1 + i % 8191;
    e.TiltX = qint8(i % 61);
    e.TiltY = qint8(-int(i % 47));
    return e;
}

void MapAndPressure(benchmark::State& state)
{
    Fixture f;
    TABLETXMLDATA* t = f.settings.TabletData;
    f.action.SelectTabletAppConfig(t);
    std::uint32_t i = 0;
    EVENTDATA e = penEvent(0);
    f.action.MapPenCoordinates(&e, &f.attributes, t); // tables made
    const RoadAllocations allocations(RoadAllocations::AllThreads);
    for (auto _ : state) {
        e = penEvent(i++);
        benchmark::DoNotOptimize(f.action.MapPenCoordinates(&e, &f.attributes, t));
        benchmark::DoNotOptimize(f.action.m_Data);
    }
    state.counters["allocs/report"] = benchmark::Counter(double(allocations.count()) / double(state.iterations()));
}
BENCHMARK(MapAndPressure);

void PrepareRecord(benchmark::State& state)
{
    Fixture f;
    MULTIDRDATA out{};
    std::uint32_t i = 0;
    EVENTDATA e = penEvent(0);
    bool skip = false;
    f.action.PrepareActionData(&out, &e, &f.attributes, &f.settings, &f.sub, &skip);
    const RoadAllocations allocations(RoadAllocations::AllThreads);
    for (auto _ : state) {
        e = penEvent(i++);
        skip = false;
        f.action.PrepareActionData(&out, &e, &f.attributes, &f.settings, &f.sub, &skip);
        benchmark::DoNotOptimize(out);
    }
    state.counters["allocs/report"] = benchmark::Counter(double(allocations.count()) / double(state.iterations()));
}
BENCHMARK(PrepareRecord);

// 32-byte pen reports (tip down, moving, with pressure) decoded one after another, as the
// device thread decodes them.
class ReportStream {
public:
    ReportStream() { InitPacketState(&m_Decoder); }

    EVENTDATA& next()
    {
        const std::uint32_t x = (m_Index * 37) % 52325, y = (m_Index * 11) % 29601, p = 1 + m_Index % 8191;
        ++m_Index;
        m_Report[2] = quint8(x);
        m_Report[3] = quint8(x >> 8);
        m_Report[4] = quint8(y);
        m_Report[5] = quint8(y >> 8);
        m_Report[6] = quint8(p);
        m_Report[7] = quint8(p >> 8);
        std::memset(&m_Event, 0, sizeof m_Event);
        ParseTabletPacket(&m_Decoder, m_Report, InputReportSize, &m_Event);
        return m_Event;
    }

private:
    PACKETSTATE m_Decoder;
    quint8 m_Report[InputReportSize] = {0x02, 0xa1, 0x34, 0x12, 0x78, 0x56, 0x00, 0x10, 0x05,
                                        0xfb, 0x00, 0x00, 0x0a, 0x1b, 0x2c, 0x3d, 0x4e, 0x5f};
    EVENTDATA m_Event{};
    std::uint32_t m_Index = 0;
};

// The per-report work of the road's three stages on one core: decode a 32-byte report,
// prepare it (settings choice, mapping, tilt, pressure) and build and write the pen report
// (into a sink that takes it, as out's own benchmark does).
void DecodeMapBuild(benchmark::State& state)
{
    VirtualOutput output(false);
    Fixture f;
    ReportStream stream;
    MULTIDRDATA out{};
    auto once = [&] {
        EVENTDATA& e = stream.next();
        bool skip = false;
        f.action.PrepareActionData(&out, &e, &f.attributes, &f.settings, &f.sub, &skip);
        CPentabletDriver::WriteVisualHidPenReport(quint8(0x10 | (out.status & 1)), quint16(out.reportX),
                                                  quint16(out.reportY), out.pressure, out.tiltX, out.tiltY);
    };
    platform::HidDeviceFile::attachForTesting(kSinkPath, [](const std::uint8_t* data, std::size_t size) {
        benchmark::DoNotOptimize(data[size - 1]);
        return true;
    });
    platform::HidEnumerator::setSystemDevicesIncluded(false);
    platform::SimulatedHidBus::instance().add(kSinkPath, std::make_shared<platform::SimulatedHidDevice>(),
                                              "HID\\HID&COL05");
    CPentabletDriver::ResetForTesting();
    CPentabletDriver::Init();
    once();
    const RoadAllocations allocations(RoadAllocations::AllThreads);
    for (auto _ : state)
        once();
    state.counters["allocs/report"] = benchmark::Counter(double(allocations.count()) / double(state.iterations()));
    platform::SimulatedHidBus::instance().remove(kSinkPath);
}
BENCHMARK(DecodeMapBuild);

// Decode, prepare and the whole output dispatcher (DoPenState, SendPenData with its Wintab
// look-up of the foreground window) down to the virtual HID driver's loopback, whose reader
// takes the inner report; no Wintab context.
void DecodeToReport(benchmark::State& state)
{
    VirtualOutput output(false);
    Fixture f;
    ReportStream stream;
    MULTIDRDATA out{};
    auto once = [&] {
        EVENTDATA& e = stream.next();
        e.TabletIndex = 0;
        bool skip = false;
        f.action.PrepareActionData(&out, &e, &f.attributes, &f.settings, &f.sub, &skip);
        f.action.DoDataAction(&e, &f.settings, &f.sub, skip);
    };
    once();
    const RoadAllocations allocations(RoadAllocations::AllThreads);
    const std::uint64_t before = output.reportCount();
    for (auto _ : state)
        once();
    state.counters["allocs/report"] = benchmark::Counter(double(allocations.count()) / double(state.iterations()));
    state.counters["reports/iter"] = benchmark::Counter(double(output.reportCount() - before) / double(state.iterations()));
}
BENCHMARK(DecodeToReport);

// --- the whole threaded road ---------------------------------------------------------------

QByteArray hoverReport(std::uint32_t i)
{
    const std::uint32_t x = 1000 + (i * 37) % 50000, y = 1000 + (i * 11) % 27000;
    const quint8 bytes[] = {0x02, 0xa0, quint8(x), quint8(x >> 8), quint8(y), quint8(y >> 8), 0, 0, 5, 0xfb, 0, 0};
    return QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

bool startRoad(PenRoad& road, benchmark::State& state)
{
    QString error;
    if (!road.start(&error)) {
        state.SkipWithError(qPrintable(error));
        return false;
    }
    return true;
}

PenRoadOptions roadOptions()
{
    PenRoadOptions options;
    options.configFile = QStringLiteral(STYLORA_SOURCE_DIR "/tests/fixtures/penroad/tabletpc-config.xml");
    options.templateFile = QStringLiteral(STYLORA_SOURCE_DIR "/resources/config/Template.xml");
    options.keepLines = false;
    return options;
}

void ThreadedRoadLatency(benchmark::State& state)
{
    PenRoad road(roadOptions());
    if (!startRoad(road, state))
        return;
    std::atomic<std::uint64_t> delivered{0};
    std::atomic<std::int64_t> deliveredAt{0};
    road.output().setReportObserver([&](const std::uint8_t*, std::size_t) {
        deliveredAt.store(std::chrono::steady_clock::now().time_since_epoch().count(), std::memory_order_relaxed);
        delivered.fetch_add(1, std::memory_order_release);
    });
    std::vector<double> latencies;
    latencies.reserve(std::size_t(state.max_iterations));
    std::vector<std::vector<std::uint8_t>> reports;
    for (std::uint32_t i = 0; i < 4096; ++i) {
        const QByteArray r = hoverReport(i);
        reports.emplace_back(r.begin(), r.end());
    }
    const RoadAllocations allocations(RoadAllocations::OtherThreads);
    std::uint64_t expected = delivered.load();
    std::uint32_t i = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        road.device().queueInputReport(reports[i++ % reports.size()]);
        ++expected;
        while (delivered.load(std::memory_order_acquire) < expected) {
        }
        const double seconds = double(deliveredAt.load(std::memory_order_relaxed) - start.time_since_epoch().count())
            * std::chrono::steady_clock::period::num / std::chrono::steady_clock::period::den;
        state.SetIterationTime(seconds);
        latencies.push_back(seconds * 1e6);
    }
    const double allocs = double(allocations.count());
    road.stop();
    std::sort(latencies.begin(), latencies.end());
    auto percentile = [&](double p) { return latencies[std::min(latencies.size() - 1, std::size_t(p * latencies.size()))]; };
    state.counters["p50_us"] = percentile(0.50);
    state.counters["p99_us"] = percentile(0.99);
    state.counters["max_us"] = latencies.back();
    state.counters["allocs/report"] = allocs / double(latencies.size());
}
BENCHMARK(ThreadedRoadLatency)->Iterations(100000)->UseManualTime()->Unit(benchmark::kMicrosecond);

void ThreadedRoadStream(benchmark::State& state)
{
    PenRoad road(roadOptions());
    if (!startRoad(road, state))
        return;
    const int batch = int(state.range(0));
    std::vector<QByteArray> reports;
    for (int i = 0; i < batch; ++i)
        reports.push_back(hoverReport(std::uint32_t(i)));
    for (auto _ : state) {
        for (const QByteArray& r : reports)
            road.feed(r);
        if (!road.waitUntilDelivered()) {
            state.SkipWithError("not delivered");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * batch);
    road.stop();
}
BENCHMARK(ThreadedRoadStream)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    SetDebugPrintStream(stderr); // start-up traces of the output stay out of the table
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
