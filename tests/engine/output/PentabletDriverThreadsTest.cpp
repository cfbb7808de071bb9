// The output from several threads at once (action thread, device threads, GUI thread):
// the output mutex keeps every report whole and every Wintab packet in its own ring slot.

#include "driver/loopback/VirtualHidLoopback.h"
#include "engine/output/CPentabletDriver.h"
#include "engine/output/WintabLayout.h"
#include "engine/output/WintabSharedMemory.h"
#include "platform/Clock.h"
#include "platform/HidDeviceFile.h"
#include "platform/HidEnumerator.h"
#include "platform/OsInfo.h"
#include "platform/SharedMemory.h"
#include "platform/SimulatedHidBus.h"
#include "platform/WindowSystem.h"

#include <QTest>

#include <atomic>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

namespace {

constexpr char kVendorPath[] = "vendor";
constexpr platform::WindowHandle kWindow = 0x42;
constexpr std::uint32_t kProcess = 1000;
constexpr int kThreads = 4;
constexpr int kReportsPerThread = 200; // all packets fit the ring of 1000

} // namespace

class TestPentabletDriverThreads : public QObject {
    Q_OBJECT

private slots:
    void concurrentSendersKeepReportsWhole();
};

void TestPentabletDriverThreads::concurrentSendersKeepReportsWhole()
{
    CPentabletDriver::ResetForTesting();
    platform::Clock::setRecordingPauses(true);
    platform::OsInfo::setForTesting(platform::OsVersion{});
    platform::WindowSystem::setSimulatedForTesting(true);
    platform::WindowSystem::clearForTesting();
    platform::WindowSystem::addWindowForTesting(kWindow, kProcess, "Canvas");
    platform::WindowSystem::setForegroundWindowForTesting(kWindow);
    platform::HidEnumerator::setSystemDevicesIncluded(false);
    platform::SimulatedHidBus::instance().add(kVendorPath, std::make_shared<platform::SimulatedHidDevice>(),
                                              "HID\\HID&COL05");
    platform::HidDeviceFile::setSimulatedForTesting(true);

    vhid::VirtualHidLoopback loopback;
    QVERIFY(loopback.isOpen());
    std::atomic<int> whole{0};
    std::atomic<int> torn{0};
    loopback.setReportHandler([&](const std::uint8_t* report, std::size_t length) {
        // Absolute-mouse reports (the context asks for the system cursor). Each sender writes
        // x = y = its own marker: a mixed report shows a torn write.
        if (length == 8 && report[0] == 9 && report[2] == report[4] && report[3] == report[5])
            whole.fetch_add(1, std::memory_order_relaxed);
        else
            torn.fetch_add(1, std::memory_order_relaxed);
    });
    platform::HidDeviceFile::attachForTesting(kVendorPath, [&](const std::uint8_t* data, std::size_t size) {
        return loopback.writeOutputReport(data, size);
    });
    // A map of this process's own: test processes of other build trees may run beside it.
    WintabSharedMemory::UseProcessMapForTesting();
    QVERIFY(CPentabletDriver::Init());

    platform::SharedMemory view = platform::SharedMemory::open(WintabSharedMemory::MapName(), sizeof(WINTABMAP));
    QVERIFY(view.isValid());
    auto* map = static_cast<WINTABMAP*>(view.data());
    // A context with the system cursor: every event gives a packet and a pointer report.
    WINTABCONTEXT& context = map->contexts[2];
    context.processId = kProcess;
    context.window = kWindow;
    const std::uint32_t options = CXO_SYSTEM;
    std::memcpy(reinterpret_cast<std::uint8_t*>(&context) + kWintabOptionsOffsetA, &options, sizeof options);
    std::atomic_ref<std::uint8_t>(context.enabled).store(1, std::memory_order_release);
    std::atomic_ref<std::uint8_t>(context.inUse).store(1, std::memory_order_release);

    std::vector<std::thread> senders;
    for (int t = 0; t < kThreads; ++t) {
        senders.emplace_back([t] {
            for (int i = 0; i < kReportsPerThread; ++i) {
                PENOUTDATA data{};
                data.status = 0x21;
                data.bTabletPC = 1;
                data.reportX = data.reportY = static_cast<std::uint32_t>(0x100 * (t + 1) + i % 200);
                data.wintabX = data.reportX;
                CPentabletDriver::SendPenData(data);
            }
        });
    }
    std::thread screen([] {
        for (int i = 0; i < kReportsPerThread; ++i)
            CPentabletDriver::SetWintabScreenRect(0, 0, 1919 + i, 1079);
    });
    for (std::thread& sender : senders)
        sender.join();
    screen.join();

    const int total = kThreads * kReportsPerThread;
    QCOMPARE(torn.load(), 0);
    QCOMPARE(whole.load(), total);
    QCOMPARE(std::atomic_ref<std::uint32_t>(map->packetCounter).load(), std::uint32_t(total));
    QCOMPARE(std::atomic_ref<std::uint32_t>(context.serial).load(), std::uint32_t(total));
    std::set<std::uint32_t> serials;
    for (int slot = 0; slot < total; ++slot)
        serials.insert(map->ring[slot].packet.serial);
    QCOMPARE(int(serials.size()), total); // every packet has its own serial
    QCOMPARE(map->screenRight, 1919 + kReportsPerThread - 1);

    view = platform::SharedMemory();
    CPentabletDriver::ResetForTesting();
    platform::SimulatedHidBus::instance().clear();
    platform::HidDeviceFile::detachAllForTesting();
    platform::Clock::setRecordingPauses(false);
    platform::OsInfo::clearForTesting();
}

QTEST_GUILESS_MAIN(TestPentabletDriverThreads)
#include "PentabletDriverThreadsTest.moc"
