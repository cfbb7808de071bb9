/*
 * Times the decoder alone, the event ring alone, and both together through
 * DeviceThread::handleReport. Everything runs on the benchmark's own thread, and each push is
 * followed by a take, so the figures hold no waiting between threads and no backlog in the ring.
 */
#include "engine/hid/DeviceThread.h"
#include "engine/hid/EventRing.h"
#include "engine/hid/ReportParser.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

namespace {

// A captured-style 32-byte pen report: tip down, 24-bit position, tilt, address.
const quint8 PenReport[InputReportSize] = {
    0x02, 0xa1, 0x34, 0x12, 0x78, 0x56, 0x00, 0x10, 0x05, 0xfb, 0x01, 0x02, 0x0a, 0x1b, 0x2c, 0x3d,
    0x4e, 0x5f, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

void DecodePenReport(benchmark::State& state)
{
    // The buffer always holds the full report; only the length told to the parser changes, 10 or
    // 32.
    const int length = int(state.range(0));
    PACKETSTATE packetState;
    InitPacketState(&packetState);
    quint8 report[InputReportSize];
    std::memcpy(report, PenReport, sizeof(report));
    EVENTDATA event;
    quint8 tip = 0;
    for (auto _ : state) {
        report[1] = quint8(0xa0 | tip); // tip down and up in turn: the buttons are evaluated
        tip ^= 1;
        // Clears what the last decode left in the event, while packetState is kept from report to
        // report.
        std::memset(&event, 0, sizeof(event));
        ParseTabletPacket(&packetState, report, length, &event);
        benchmark::DoNotOptimize(event);
    }
}
BENCHMARK(DecodePenReport)->Arg(10)->Arg(32);

void RingPushTake(benchmark::State& state)
{
    auto ring = std::make_unique<EventRing>();
    EVENTDATA in;
    std::memset(&in, 0, sizeof(in));
    EVENTDATA out;
    for (auto _ : state) {
        ++in.X;
        ring->push(in);
        ring->take(out);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(RingPushTake);

// One pen report on the device thread's side (decode, push) and its take.
void HandlePenReport(benchmark::State& state)
{
    auto ring = std::make_unique<EventRing>();
    // The reader holds a plain pointer to the ring, so the ring is declared first and destroyed
    // last.
    DeviceThread reader(nullptr, 0x520D, 0, ring.get());
    quint8 report[InputReportSize];
    std::memcpy(report, PenReport, sizeof(report));
    EVENTDATA out;
    for (auto _ : state) {
        reader.handleReport(report, InputReportSize);
        ring->take(out);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(HandlePenReport);

} // namespace

BENCHMARK_MAIN();
