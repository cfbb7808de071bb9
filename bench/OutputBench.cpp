// Cost of the output end of the pen's road: assembling and writing one report, and the
// whole dispatcher with and without a Wintab context. The device is a sink that takes
// every report, so the figures are the engine's own work.

#include "engine/output/CPentabletDriver.h"
#include "engine/output/WintabLayout.h"
#include "engine/output/WintabPacket.h"
#include "platform/HidDeviceFile.h"
#include "platform/HidEnumerator.h"
#include "platform/SharedMemory.h"
#include "platform/SimulatedHidBus.h"
#include "platform/WindowSystem.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

constexpr char kVendorPath[] = "bench-vendor";
// The simulated foreground window and the Wintab context below share this handle and kProcess, so
// the context belongs to the window in front.
constexpr platform::WindowHandle kWindow = 0x100;
constexpr std::uint32_t kProcess = 1234;

// Resets the driver first, so that nothing of the previous benchmark carries over, and calls Init
// last, once the simulated window, bus and device file are in place. Devices of the machine are
// left out, so a connected tablet does not change the figures.
void setUpOutput()
{
    CPentabletDriver::ResetForTesting();
    platform::WindowSystem::setSimulatedForTesting(true);
    platform::WindowSystem::clearForTesting();
    platform::WindowSystem::addWindowForTesting(kWindow, kProcess, "Canvas");
    platform::WindowSystem::setForegroundWindowForTesting(kWindow);
    platform::HidEnumerator::setSystemDevicesIncluded(false);
    platform::SimulatedHidBus::instance().add(kVendorPath, std::make_shared<platform::SimulatedHidDevice>(),
                                              "HID\\HID&COL05");
    platform::HidDeviceFile::setSimulatedForTesting(true);
    platform::HidDeviceFile::attachForTesting(kVendorPath, [](const std::uint8_t* data, std::size_t size) {
        // Reading the last byte keeps the compiler from dropping the data; a report must therefore
        // hold at least one byte.
        benchmark::DoNotOptimize(data[size - 1]);
        return true;
    });
    CPentabletDriver::Init();
}

// Derives every varying field from i, so that successive records differ while each value stays in
// its range. For i = 50000: wintabX 5200, wintabY 20400, reportX 17232, reportY 18928, pressure
// 848, tilt 41 and -39.
PENOUTDATA penRecord(std::uint32_t i)
{
    PENOUTDATA data{};
    data.status = 0x21;
    data.bTabletPC = 1;
    data.wintabX = i % 44800;
    data.wintabY = i % 29600;
    data.reportX = i & 0x7FFF;
    data.reportY = (i * 3) & 0x7FFF;
    data.pressure = static_cast<std::uint16_t>(i & 0x1FFF);
    data.tiltX = static_cast<std::int8_t>(i % 61);
    // The remainder is unsigned; the cast to int before the minus gives 0 to -46 instead of a
    // wrapped large number.
    data.tiltY = static_cast<std::int8_t>(-static_cast<int>(i % 47));
    return data;
}

void BM_WritePenReport(benchmark::State& state)
{
    setUpOutput();
    std::uint16_t x = 0;
    for (auto _ : state) {
        // Only x changes; it wraps from 65535 to 0, so no report equals the one before it.
        benchmark::DoNotOptimize(CPentabletDriver::WriteVisualHidPenReport(0x11, x, 0x567, 4095, 10, -5));
        ++x;
    }
    CPentabletDriver::ResetForTesting();
}
BENCHMARK(BM_WritePenReport);

void BM_SendPenDataWithoutContext(benchmark::State& state)
{
    setUpOutput();
    std::uint32_t i = 0;
    // Building the record is part of the measured time, here and in the benchmark with a context,
    // so the two figures can be compared.
    for (auto _ : state)
        CPentabletDriver::SendPenData(penRecord(i++));
    CPentabletDriver::ResetForTesting();
}
BENCHMARK(BM_SendPenDataWithoutContext);

void BM_SendPenDataToWintabContext(benchmark::State& state)
{
    setUpOutput();
    // Opened after setUpOutput, which has started the driver; without a valid map the benchmark
    // ends with an error before its loop.
    platform::SharedMemory view = platform::SharedMemory::open(kWintabMapName, sizeof(WINTABMAP));
    if (!view.isValid()) {
        state.SkipWithError("no Wintab map");
        return;
    }
    auto* map = static_cast<WINTABMAP*>(view.data());
    WINTABCONTEXT& context = map->contexts[3];
    context.inUse = 1;
    context.enabled = 1;
    context.processId = kProcess;
    context.window = kWindow;
    const std::uint32_t options = CXO_MESSAGES | CXO_SYSTEM;
    // The options are reached by a byte offset into the context, so memcpy writes them without
    // relying on alignment or a typed member.
    std::memcpy(reinterpret_cast<std::uint8_t*>(&context) + kWintabOptionsOffsetA, &options, sizeof options);
    std::uint32_t i = 0;
    for (auto _ : state) {
        CPentabletDriver::SendPenData(penRecord(i++));
        if ((i & 0xFFFF) == 0)
            platform::WindowSystem::clearPostedMessages(); // the simulated queue keeps only so many
    }
    CPentabletDriver::ResetForTesting();
}
BENCHMARK(BM_SendPenDataToWintabContext);

void BM_Orientation(benchmark::State& state)
{
    int i = 0;
    for (auto _ : state) {
        // Tilts run over -60 to 60 and -48 to 48. The periods 121 and 97 share no factor, so all
        // 11737 pairs occur before one repeats.
        benchmark::DoNotOptimize(WintabPacket::OrientationFromTilt(static_cast<std::int8_t>(i % 121 - 60),
                                                                   static_cast<std::int8_t>(i % 97 - 48)));
        ++i;
    }
}
BENCHMARK(BM_Orientation);

} // namespace

BENCHMARK_MAIN();
