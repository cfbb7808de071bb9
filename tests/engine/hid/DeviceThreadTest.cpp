/*
 * Runs a DeviceThread on a simulated HID device and checks where its reports end up: as decoded
 * records in the EventRing, as raw packets in the MySentTabletPackets signal, or nowhere. init
 * opens the handle and makes the ring, a test queues its reports and starts the thread, and the
 * checks that nothing more came follow after interruption and wait. The thread gets plain pointers
 * to the handle and the ring, so it has to end before cleanup closes the one and frees the other.
 */
#include "engine/hid/DeviceThread.h"
#include "engine/hid/EventRing.h"
#include "engine/hid/HidApi.h"

#include "platform/SimulatedHidBus.h"
#include "platform/SimulatedHidDevice.h"

#include <QTest>

#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <vector>

using platform::SimulatedHidBus;
using platform::SimulatedHidDevice;

namespace {

const char* const DevicePath = "sim:devicethread-test";
constexpr quint32 ProductId = 0x520C;
constexpr int TabletIndex = 2;

// Two hex digits make one byte: "02f80200" gives the four bytes 02 F8 02 00.
std::vector<std::uint8_t> bytes(const char* hex)
{
    const QByteArray b = QByteArray::fromHex(hex);
    return std::vector<std::uint8_t>(b.begin(), b.end());
}

// What the owner's direct slot saw: the length and the whole 32-byte buffer.
struct RawReports {
    // add runs on the reader thread while the test thread polls count, so both go through this
    // lock.
    std::mutex mutex;
    std::vector<std::pair<int, QByteArray>> reports;

    // Copies 32 bytes whatever the length says, so that the padding can be checked. The sender's
    // buffer must therefore be at least that long.
    void add(quint8* packets, int length)
    {
        std::lock_guard lock(mutex);
        reports.emplace_back(length, QByteArray(reinterpret_cast<const char*>(packets), 32));
    }
    std::size_t count()
    {
        std::lock_guard lock(mutex);
        return reports.size();
    }
    // Returns a copy, so the checks can walk through it without holding the lock.
    std::vector<std::pair<int, QByteArray>> all()
    {
        std::lock_guard lock(mutex);
        return reports;
    }
};

} // namespace

class DeviceThreadTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void decodedReportsReachTheRing();
    void rawReportsReachTheOwnerZeroPadded();
    void stopsWithinOneRead_data();
    void stopsWithinOneRead();

private:
    std::unique_ptr<DeviceThread> startThread();

    std::shared_ptr<SimulatedHidDevice> m_Device;
    shid::hid_device* m_Handle = nullptr;
    std::unique_ptr<EventRing> m_Ring;
    RawReports m_Raw;
};

void DeviceThreadTest::init()
{
    m_Device = std::make_shared<SimulatedHidDevice>(32);
    SimulatedHidBus::instance().add(DevicePath, m_Device);
    m_Handle = shid::hid_open_path(DevicePath);
    QVERIFY(m_Handle);
    m_Ring = std::make_unique<EventRing>();
    // Qt Test runs all tests and rows on one object, so the reports of the row before are still
    // here. No reader runs yet.
    m_Raw.reports.clear();
}

void DeviceThreadTest::cleanup()
{
    shid::hid_close(m_Handle);
    m_Handle = nullptr;
    SimulatedHidBus::instance().clear();
    m_Ring.reset();
    m_Device.reset();
}

// Reports queued before this call are read in their order; the caller must interrupt the thread
// and wait for it.
std::unique_ptr<DeviceThread> DeviceThreadTest::startThread()
{
    auto thread = std::make_unique<DeviceThread>(m_Handle, ProductId, TabletIndex, m_Ring.get());
    // The direct connection makes add run inside the emit, on the reader thread. A queued one
    // would use the packets pointer later, when the buffer may already hold another report.
    connect(thread.get(), &DeviceThread::MySentTabletPackets, this,
            [this](quint8* packets, int length) { m_Raw.add(packets, length); }, Qt::DirectConnection);
    thread->start();
    return thread;
}

void DeviceThreadTest::decodedReportsReachTheRing()
{
    m_Device->queueInputReport(bytes("02a1341278560010"));
    m_Device->queueInputReport(bytes("0600000000"));   // idle express keys: dropped
    m_Device->queueInputReport(bytes("0604000000"));   // express key 2
    m_Device->queueInputReport(bytes("02f2015501"));   // battery
    auto thread = startThread();

    EVENTDATA e;
    // The 5000 ms limit turns a missing record into a failure instead of a hang.
    QVERIFY(m_Ring->tryTake(e, 5000));
    QCOMPARE(e.Flags, quint16(EventFlag::PenData | EventFlag::PenButtons));
    // The coordinate comes low byte first: 34 12 in the report reads as 0x1234.
    QCOMPARE(e.X, 0x1234u);
    QCOMPARE(e.TabletIndex, TabletIndex);
    QCOMPARE(e.ProductId, ProductId);
    QVERIFY(m_Ring->tryTake(e, 5000));
    QCOMPARE(e.Flags, EventFlag::KeyStates);
    // The key byte 04 has bit 2 set, hence Keys[2].
    QCOMPARE(e.Keys[2], 1);
    QVERIFY(m_Ring->tryTake(e, 5000));
    QCOMPARE(e.Flags, EventFlag::StatusReply);
    QCOMPARE(e.StatusValue, 0x55);

    thread->requestInterruption();
    thread->wait();
    // Checked after the thread has ended, so no late record can slip in: four reports gave three
    // records.
    QVERIFY(!m_Ring->tryTake(e, 0));
    QCOMPARE(m_Raw.count(), std::size_t(0));
}

void DeviceThreadTest::rawReportsReachTheOwnerZeroPadded()
{
    // All 32 bytes are sent and the last is not zero, so leftovers would show in the shorter
    // reports that follow.
    const QByteArray fullLink = QByteArray::fromHex(
        "02f80101020304050607080900000a1b2c3d4e5f11223344556677889900aabb");
    m_Device->queueInputReport(std::vector<std::uint8_t>(fullLink.begin(), fullLink.end()));
    m_Device->queueInputReport(bytes("02f80200"));
    m_Device->queueInputReport(bytes("06b5000301"));
    m_Device->queueInputReport(bytes("02f0010000000000"));
    m_Device->queueInputReport(bytes("02f0000000000000")); // release of the key: raw too
    m_Device->queueInputReport(bytes("02f0000000000000")); // idle: dropped
    auto thread = startThread();

    // Six reports are queued and five are expected here, the last one being idle.
    QTRY_COMPARE_WITH_TIMEOUT(m_Raw.count(), std::size_t(5), 5000);
    thread->requestInterruption();
    thread->wait();

    const auto raw = m_Raw.all();
    QCOMPARE(raw.size(), std::size_t(5));
    QCOMPARE(raw[0].first, 32);
    QCOMPARE(raw[0].second, fullLink);
    const int lengths[] = {32, 4, 5, 8, 8};
    const char* heads[] = {"02f801", "02f80200", "06b5000301", "02f0010000000000", "02f0000000000000"};
    // Starts at 1 because the full report was already compared as a whole.
    for (std::size_t i = 1; i < raw.size(); ++i) {
        QCOMPARE(raw[i].first, lengths[i]);
        // What the device did not send reads as 0, not as the previous report's bytes.
        QByteArray expected = QByteArray::fromHex(heads[i]);
        // For the five-byte 06b5000301 this adds 27 zeros.
        expected.append(QByteArray(32 - expected.size(), '\0'));
        QCOMPARE(raw[i].second, expected);
    }
    EVENTDATA e;
    QVERIFY(!m_Ring->tryTake(e, 0));
}

void DeviceThreadTest::stopsWithinOneRead_data()
{
    QTest::addColumn<bool>("removed");
    QTest::addColumn<bool>("fullRing");
    QTest::newRow("idle device") << false << false;
    QTest::newRow("removed device") << true << false;
    QTest::newRow("held by a full ring") << false << true;
}

void DeviceThreadTest::stopsWithinOneRead()
{
    QFETCH(bool, removed);
    QFETCH(bool, fullRing);
    // Set before the start, so the reader meets a removed device from its first read on.
    m_Device->setRemoved(removed);
    EVENTDATA e{};
    if (fullRing) {
        // Nobody takes records: the reader's pen report finds no room.
        for (quint32 i = 0; i < EventRing::Capacity; ++i)
            m_Ring->push(e);
        m_Device->queueInputReport(bytes("02a1341278560010"));
    }
    auto thread = startThread();
    // An empty device queue shows that the reader has taken the pen report and has only the full
    // ring ahead of it. Without a full ring, two reads show that the loop goes on after a read
    // that brought nothing.
    if (fullRing)
        QTRY_COMPARE_WITH_TIMEOUT(m_Device->queuedInputReports(), std::size_t(0), 5000);
    else
        QTRY_VERIFY_WITH_TIMEOUT(m_Device->readCalls() >= 2, 5000);
    // Neither a removed device nor a full ring ends the thread by itself.
    QVERIFY(thread->isRunning());

    // The owner's close sequence: interruption, interface cleared, wait.
    thread->requestInterruption();
    // Counted after the request, so that at most one further read may be added.
    const int readsAtRequest = m_Device->readCalls();
    thread->setDevice(nullptr);
    // Waiting on a second thread lets the test put a limit of 20 seconds on it. The future's
    // destructor blocks until that wait returns, which is why the failure branch below has to free
    // the reader first.
    std::future<void> waited = std::async(std::launch::async, [&thread] { thread->wait(); });
    if (waited.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        QVERIFY(m_Ring->tryTake(e, 0));   // lets a reader held for good go, to end the test
        QFAIL("the reader did not stop while the ring stayed full");
    }

    // The loop looks at the request after every read: at most the read under way finishes,
    // and every read waits at most 100 ms. A record held up by the full ring is dropped.
    QVERIFY(!thread->isRunning());
    QVERIFY(m_Device->readCalls() <= readsAtRequest + 1);
    QCOMPARE(m_Device->lastReadTimeout(), 100);
    // A full ring still holds just the records pushed above; the pen report was not added to them.
    QCOMPARE(m_Ring->usedCount(), fullRing ? EventRing::Capacity : 0u);
}

QTEST_GUILESS_MAIN(DeviceThreadTest)
#include "DeviceThreadTest.moc"
