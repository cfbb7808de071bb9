// Cost of the action thread's work per pen report, and of the whole threaded road.
//
//   MapAndPressure        CAction::MapPenCoordinates for one record (mapping, tilt, pressure)
//   PrepareRecord         CAction::PrepareActionData (settings choice, mapping, hold-back)
//   DecodeMapBuild        decode + prepare + building and writing the pen report (skips the
//                         dispatcher, the records lock and the Wintab look-up)
//   DecodeToReport        decode + prepare + DoPenState down to the written output report
//   WholePath             the path a report takes on one core: decode, then
//                         DataAction::HandleRecord (records lock, slot and sub-device look-up,
//                         settings of the foreground application, mapping, DoDataAction,
//                         DoPenState, SendPenData) down to the report the virtual HID device
//                         delivers. The realistic fixture: a tablet opened as the road opens
//                         it, its settings from a config.xml with "apps" registered
//                         applications, one of them in the foreground, and a Wintab context
//                         of the foreground application open ("wintab":1) or none (0); the
//                         pen data fed to the window as the window takes it ("watched":1, the
//                         settings window looked at: the PenDataFeed, read once a frame) or
//                         not (0); the virtual HID device the host's stand-in
//                         of the driver ("sink":0, its loopback into its own reader), or a
//                         sink taking the written report as the system's write would ("sink":1:
//                         the product's own path, down to its write)
//   ThreadedRoad          the whole threaded road: a simulated device's report to the inner
//                         report the virtual HID device delivers, reports back to back (the
//                         next sent when the last came out) or paced 1 ms apart as a tablet
//                         sends them; interleaved with it, in rounds, the floors the machine
//                         sets: our own minimal hand-off of a producer, a semaphore and a
//                         consumer thread (one hop), and of two consumer threads one after the
//                         other (two hops, as the road has: device thread, action thread),
//                         timed the same way. Counters: p50, p99 and max of each in
//                         microseconds, and p99 of the road over p99 of each floor
//   ThreadedRoadStream    the road with reports streaming in (time per report)
//
// "allocs/report" counts heap allocations on the road per report: for the threaded road all
// allocations in the process minus those of the benchmark's own thread (which queues the
// simulated device's reports), for the others all allocations.

#include "bench/AllocationCount.h"
#include "engine/action/ActionFlags.h"
#include "engine/output/CPentabletDriver.h"
#include "engine/action/CAction.h"
#include "engine/action/DataAction.h"
#include "engine/action/ForegroundApp.h"
#include "engine/action/PenDataFeed.h"
#include "engine/devices/CTablet.h"
#include "engine/output/WintabLayout.h"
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
#include "simulation/HostVirtualHid.h"
#include "tests/penroad/PenRoad.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QMutexLocker>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <semaphore>
#include <thread>
#include <vector>

namespace {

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
    const HeapAllocations allocations(HeapAllocations::AllThreads);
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
    const HeapAllocations allocations(HeapAllocations::AllThreads);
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
    const HeapAllocations allocations(HeapAllocations::AllThreads);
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
    const HeapAllocations allocations(HeapAllocations::AllThreads);
    const std::uint64_t before = output.reportCount();
    for (auto _ : state)
        once();
    state.counters["allocs/report"] = benchmark::Counter(double(allocations.count()) / double(state.iterations()));
    state.counters["reports/iter"] = benchmark::Counter(double(output.reportCount() - before) / double(state.iterations()));
}
BENCHMARK(DecodeToReport);

// --- the road's fixtures ------------------------------------------------------------------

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

// The realistic fixture.

constexpr int kRegisteredApps = 50;
// Pen reports per frame the window takes: a tablet's 266 a second on a 60 Hz screen.
constexpr std::uint32_t kReportsPerFrame = 4;
constexpr int kForegroundApp = 17;

QString appPath(int i)
{
    return QStringLiteral("C:\\Program Files\\Drawing Vendor %1\\Studio %1\\bin\\studio%1.exe").arg(i);
}

// The road's tablet fixture (Tablet PC output, so that pen reports go out) with count
// applications in its AppList. The store gives each its own settings record (a copy of the
// current set) when the device loads.
bool writeConfigWithApps(const QString& path, int count)
{
    QFile source(QStringLiteral(STYLORA_SOURCE_DIR "/tests/fixtures/penroad/tabletpc-config.xml"));
    if (!source.open(QIODevice::ReadOnly))
        return false;
    QByteArray text = source.readAll();
    QByteArray list = "<AppList>";
    for (int i = 0; i < count; ++i)
        list += "<path>" + appPath(i).toUtf8() + "</path>";
    list += "</AppList>";
    text.replace("<AppList/>", list);
    QFile target(path);
    return target.open(QIODevice::WriteOnly) && target.write(text) == text.size();
}

// The pen road opened on the realistic fixture: apps registered applications, one of them
// (when there are any) in the foreground as the session agent reports it, and the
// application's window in the foreground with a Wintab context open or without one.
class RealisticRoad {
public:
    RealisticRoad(int apps, bool wintabContext)
        : m_Apps(apps)
        , m_bWintab(wintabContext)
    {
    }
    ~RealisticRoad()
    {
        if (m_pRoad)
            m_pRoad->stop();
        ForegroundApp::set(QString());
    }

    bool start(benchmark::State& state)
    {
        const QString config = m_Dir.filePath(QStringLiteral("config.xml"));
        if (!m_Dir.isValid() || !writeConfigWithApps(config, m_Apps)) {
            state.SkipWithError("the fixture's config.xml could not be written");
            return false;
        }
        PenRoadOptions options = roadOptions();
        options.configFile = config;
        options.wintabContextOptions = m_bWintab ? (CXO_SYSTEM | CXO_MESSAGES) : 0;
        m_pRoad = std::make_unique<PenRoad>(options);
        if (!startRoad(*m_pRoad, state))
            return false;
        if (!m_bWintab)
            m_pRoad->output().setForegroundWindow(PenRoad::kAppWindow, PenRoad::kAppProcess, "PaintWindow");
        ForegroundApp::set(appPath(kForegroundApp));
        return true;
    }

    PenRoad& road() { return *m_pRoad; }
    qint32 slot() const { return m_pRoad->tablet()->m_TabletIndex; }

private:
    QTemporaryDir m_Dir;
    const int m_Apps;
    const bool m_bWintab;
    std::unique_ptr<PenRoad> m_pRoad;
};

// The path a report takes, on one core: decoded as the device thread decodes it, then handed
// to DataAction::HandleRecord as the action thread hands it, down to the report the virtual
// HID device delivers. The road's own threads stay idle (no report reaches its device); the
// records go to a DataAction of the benchmark's own. "watched" 1: the pen data goes into a
// PenDataFeed as while the settings window is shown and active or the diagnostics are open,
// and the feed is read on the same thread as the window reads it, once a frame: every
// kReportsPerFrame reports (a tablet's 266 reports a second on a 60 Hz screen); 0: the pen
// data has no receiver, as otherwise.
void WholePath(benchmark::State& state)
{
    RealisticRoad fixture(int(state.range(0)), state.range(1) != 0);
    if (!fixture.start(state))
        return;
    DataAction action;
    const bool watched = state.range(2) != 0;
    std::uint64_t sunk = 0;
    if (state.range(3) != 0) {
        // The driver's device opened again, on a sink in place of the host's loopback.
        platform::HidDeviceFile::attach(HostVirtualHid::VendorPath, [&sunk](const std::uint8_t* data, std::size_t size) {
            benchmark::DoNotOptimize(data[size - 1]);
            ++sunk;
            return true;
        });
        if (!CPentabletDriver::EnmuVisualHidDevice()) {
            state.SkipWithError("the sink could not be opened");
            return;
        }
    }
    PenDataFeed feed;
    std::uint64_t shown = 0;
    if (watched) {
        feed.SetSink([&shown](const PenDataRecord& record) {
            benchmark::DoNotOptimize(record.data.Flags);
            ++shown;
        });
        // As PenDataRoute connects the window.
        QObject::connect(&action, &DataAction::SentMultiData, &feed,
                         [&feed](CTablet* tablet, const MULTIDRDATA& data, bool isEraserData, int curPenID,
                                 const QString&) { feed.Push(tablet, data, isEraserData, curPenID); },
                         Qt::DirectConnection);
    }
    ReportStream stream;
    const qint32 slot = fixture.slot();
    std::uint32_t sinceFrame = 0;
    auto once = [&] {
        EVENTDATA& e = stream.next();
        e.TabletIndex = slot;
        action.HandleRecord(e);
        if (watched) {
            // The wake of the first report after a quiet spell; then the frame timer's reads.
            QCoreApplication::sendPostedEvents(&feed);
            if (++sinceFrame == kReportsPerFrame) {
                sinceFrame = 0;
                feed.Drain();
            }
        }
    };
    once();
    VirtualOutput& output = fixture.road().output();
    const HeapAllocations allocations(HeapAllocations::AllThreads);
    const std::uint64_t before = output.reportCount() + sunk;
    for (auto _ : state)
        once();
    state.counters["allocs/report"] = benchmark::Counter(double(allocations.count()) / double(state.iterations()));
    state.counters["reports/iter"] =
        benchmark::Counter(double(output.reportCount() + sunk - before) / double(state.iterations()));
    if (watched)
        state.counters["shown/report"] = benchmark::Counter(double(shown) / double(state.iterations()));
}
BENCHMARK(WholePath)
    ->ArgNames({"apps", "wintab", "watched", "sink"})
    ->Args({0, 0, 0, 0})
    ->Args({kRegisteredApps, 0, 0, 0})
    ->Args({kRegisteredApps, 1, 0, 0})
    ->Args({kRegisteredApps, 0, 1, 0})
    ->Args({kRegisteredApps, 0, 0, 1})
    ->Args({kRegisteredApps, 1, 0, 1});

// --- the whole threaded road -----------------------------------------------------------------

using Clock = std::chrono::steady_clock;

double microseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::micro>(d).count();
}

// Waits for the next millisecond of the pace (paced), or not at all.
class Pacer {
public:
    explicit Pacer(bool paced) : m_bPaced(paced), m_Next(Clock::now()) {}
    void wait()
    {
        if (!m_bPaced)
            return;
        m_Next += std::chrono::milliseconds(1);
        std::this_thread::sleep_until(m_Next);
    }

private:
    const bool m_bPaced;
    Clock::time_point m_Next;
};

// Our own minimal hand-off, the floor the machine sets for waking threads: the producer
// releases a semaphore, a consumer thread takes it and stamps the time. With two hops, as the
// road has (its device thread, then its action thread), the first consumer releases the
// semaphore of a second thread, which stamps.
class HandOffFloor {
public:
    explicit HandOffFloor(int hops = 1)
    {
        for (int i = 0; i < hops; ++i)
            m_Semaphores.push_back(std::make_unique<std::counting_semaphore<>>(0));
        for (int i = 0; i < hops; ++i)
            m_Threads.emplace_back([this, i] { run(std::size_t(i)); });
    }
    ~HandOffFloor()
    {
        m_bStop = true;
        for (auto& semaphore : m_Semaphores)
            semaphore->release();
        for (std::thread& thread : m_Threads)
            thread.join();
    }

    // One hand-off through every hop, waited for; the time from the release to the last
    // consumer's stamp.
    double handOff()
    {
        const std::uint64_t expected = m_Count.load(std::memory_order_relaxed) + 1;
        const Clock::time_point start = Clock::now();
        m_Semaphores.front()->release();
        while (m_Count.load(std::memory_order_acquire) < expected) {
        }
        return microseconds(Clock::time_point(Clock::duration(m_Stamp.load(std::memory_order_relaxed))) - start);
    }

private:
    void run(std::size_t hop)
    {
        const bool last = hop + 1 == m_Semaphores.size();
        for (;;) {
            m_Semaphores[hop]->acquire();
            if (m_bStop)
                return;
            if (!last) {
                m_Semaphores[hop + 1]->release();
                continue;
            }
            m_Stamp.store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed);
            m_Count.fetch_add(1, std::memory_order_release);
        }
    }

    std::vector<std::unique_ptr<std::counting_semaphore<>>> m_Semaphores;
    std::atomic<bool> m_bStop{false};
    std::atomic<Clock::rep> m_Stamp{0};
    std::atomic<std::uint64_t> m_Count{0};
    std::vector<std::thread> m_Threads; // last: they start with every member above in place
};

// The running road timed per report: from queueing the report at the simulated device to the
// inner report the virtual HID device delivers.
class RoadTimer {
public:
    explicit RoadTimer(PenRoad& road) : m_Road(road)
    {
        for (std::uint32_t i = 0; i < 4096; ++i) {
            const QByteArray r = hoverReport(i);
            m_Reports.emplace_back(r.begin(), r.end());
        }
        road.output().setReportObserver([this](const std::uint8_t*, std::size_t) {
            m_DeliveredAt.store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed);
            m_Delivered.fetch_add(1, std::memory_order_release);
        });
    }
    ~RoadTimer() { m_Road.output().setReportObserver(nullptr); }

    double handOff()
    {
        const std::uint64_t expected = m_Delivered.load(std::memory_order_relaxed) + 1;
        const Clock::time_point start = Clock::now();
        m_Road.device().queueInputReport(m_Reports[m_Next++ % m_Reports.size()]);
        while (m_Delivered.load(std::memory_order_acquire) < expected) {
        }
        return microseconds(Clock::time_point(Clock::duration(m_DeliveredAt.load(std::memory_order_relaxed))) - start);
    }

private:
    PenRoad& m_Road;
    std::vector<std::vector<std::uint8_t>> m_Reports;
    std::size_t m_Next = 0;
    std::atomic<Clock::rep> m_DeliveredAt{0};
    std::atomic<std::uint64_t> m_Delivered{0};
};

double percentile(std::vector<double>& values, double p)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(p * double(values.size())))];
}

// Rounds of hand-offs of the floor and reports through the road, one round after the other,
// so that both see the same machine; each iteration is one round of each.
void ThreadedRoad(benchmark::State& state)
{
    constexpr int kRound = 100;
    const bool paced = state.range(0) != 0;
    RealisticRoad fixture(kRegisteredApps, false);
    if (!fixture.start(state))
        return;
    RoadTimer road(fixture.road());
    HandOffFloor floor;
    HandOffFloor floor2(2);
    std::vector<double> roadUs;
    std::vector<double> floorUs;
    std::vector<double> floor2Us;
    roadUs.reserve(std::size_t(state.max_iterations) * kRound);
    floorUs.reserve(std::size_t(state.max_iterations) * kRound);
    floor2Us.reserve(std::size_t(state.max_iterations) * kRound);
    road.handOff(); // the road's first report makes what it keeps
    Pacer pacer(paced);
    const HeapAllocations allocations(HeapAllocations::OtherThreads);
    for (auto _ : state) {
        for (int i = 0; i < kRound; ++i) {
            pacer.wait();
            floorUs.push_back(floor.handOff());
        }
        for (int i = 0; i < kRound; ++i) {
            pacer.wait();
            floor2Us.push_back(floor2.handOff());
        }
        for (int i = 0; i < kRound; ++i) {
            pacer.wait();
            roadUs.push_back(road.handOff());
        }
    }
    const double allocs = double(allocations.count());
    state.counters["road_p50_us"] = percentile(roadUs, 0.50);
    state.counters["road_p99_us"] = percentile(roadUs, 0.99);
    state.counters["road_max_us"] = roadUs.back();
    state.counters["floor_p50_us"] = percentile(floorUs, 0.50);
    state.counters["floor_p99_us"] = percentile(floorUs, 0.99);
    state.counters["floor_max_us"] = floorUs.back();
    state.counters["floor2_p50_us"] = percentile(floor2Us, 0.50);
    state.counters["floor2_p99_us"] = percentile(floor2Us, 0.99);
    state.counters["floor2_max_us"] = floor2Us.back();
    state.counters["p99_road/floor"] = percentile(roadUs, 0.99) / percentile(floorUs, 0.99);
    state.counters["p99_road/floor2"] = percentile(roadUs, 0.99) / percentile(floor2Us, 0.99);
    state.counters["allocs/report"] = allocs / double(roadUs.size());
}
BENCHMARK(ThreadedRoad)->ArgName("paced")->Arg(0)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(ThreadedRoad)->ArgName("paced")->Arg(1)->Iterations(25)->Unit(benchmark::kMillisecond);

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
