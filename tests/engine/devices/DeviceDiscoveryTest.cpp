/*
 * Runs DeviceDiscovery against simulated HID interfaces and checks which devices are opened, which
 * slot each one takes and what is left after a failure. A test adds devices with addDevice(),
 * calls EnmuTabeltDevice() or OpenTablet(), and reads the outcome from g_tablets, g_mapTabletNames
 * and the call counts of the simulated devices. Those two globals, the bus and the settings store
 * are shared by the tests, so init() and cleanup() put them back. Tablets kept by a scan stay in
 * their slots until closeAll() deletes them.
 */
#include "tests/engine/devices/SimulatedTablets.h"

#include "engine/devices/CTablet.h"
#include "engine/devices/DeviceDiscovery.h"
#include "engine/devices/TabletSlots.h"
#include "engine/hid/EventRing.h"

#include "platform/HidEnumerator.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <chrono>
#include <future>

using namespace SimulatedTablets;
using platform::HidEnumerator;
using platform::SimulatedHidBus;

class DeviceDiscoveryTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void sixInterfacesFillFiveSlots();
    void onlySupportedInterfacesAreOpened();
    void listFailureOpensNothing();
    void detailFailureSkipsThatInterface();
    void deviceThatIsNotKeptLeavesItsSlot_data();
    void deviceThatIsNotKeptLeavesItsSlot();
    void halfOpenedDeviceIsClosed_data();
    void halfOpenedDeviceIsClosed();
    void newTabletIsInItsSlotBeforeOpening();
    void removedDeviceIsMatchedByItsWholePath();
    void pathLongerThanDevicePathIsMatchedWhole();

private:
    static int occupiedSlots();
    static void closeAll();

    // init() assigns a fresh store to this member before each test, so settings from one test do
    // not reach the next; SettingsStoreCalls holds its address until cleanup().
    FakeStore m_Store;
};

void DeviceDiscoveryTest::initTestCase()
{
    // The slot and open counts below hold only when the scan sees the simulated devices alone.
    HidEnumerator::setSystemDevicesIncluded(false);
}

void DeviceDiscoveryTest::init()
{
    m_Store = FakeStore();
    SettingsStoreCalls::setForTesting(&m_Store);
    HidEnumerator::clearInjectedFailures();
}

void DeviceDiscoveryTest::cleanup()
{
    // Runs after a failed test too, so a test need not close its tablets. They are deleted while
    // the simulated bus and the fake store are still in place.
    closeAll();
    SimulatedHidBus::instance().clear();
    HidEnumerator::clearInjectedFailures();
    SettingsStoreCalls::setForTesting(nullptr);
}

int DeviceDiscoveryTest::occupiedSlots()
{
    int count = 0;
    for (CTablet* tablet : g_tablets)
        count += tablet ? 1 : 0;
    return count;
}

// As the main window does when it goes: clear each slot, then delete its device.
void DeviceDiscoveryTest::closeAll()
{
    for (int slot = 0; slot < kTabletSlotCount; ++slot) {
        CTablet* tablet = g_tablets[slot];
        if (!tablet)
            continue;
        // The name is taken and the slot emptied before the delete, so neither global still refers
        // to the tablet once it is gone.
        TabletSlots::takeName(tablet);
        TabletSlots::store(slot, nullptr);
        delete tablet;
    }
    g_mapTabletNames.clear();
}

void DeviceDiscoveryTest::sixInterfacesFillFiveSlots()
{
    std::vector<std::shared_ptr<platform::SimulatedHidDevice>> devices;
    for (int i = 0; i < 6; ++i) {
        Identity id;
        id.address = QByteArray::fromHex("a0a1a2a3a4") + char(i);
        devices.push_back(addDevice(interfacePath(0x5201, 2, i), id));
    }
    DeviceDiscovery discovery;
    QSignalSpy opened(&discovery, &DeviceDiscovery::TabletOpened);
    QCOMPARE(discovery.EnmuTabeltDevice(), 0);

    QCOMPARE(opened.size(), 5);
    QCOMPARE(occupiedSlots(), 5);
    for (int slot = 0; slot < kTabletSlotCount; ++slot) {
        QCOMPARE(g_tablets[slot]->m_TabletIndex, slot);
        QCOMPARE(g_tablets[slot]->m_DeviceAttributes.DevicePath,
                 interfacePath(0x5201, 2, slot).toLocal8Bit());
    }
    // Five devices of one model share a name: each has its own entry.
    QCOMPARE(g_mapTabletNames.size(), 5);
    QCOMPARE(g_mapTabletNames.values("Stylora Tablet").size(), 5);
    // The sixth was never opened and left nothing behind.
    QCOMPARE(devices[5]->openCalls(), 0);
    QVERIFY(devices[5]->writtenReports().empty());
    QCOMPARE(DeviceDiscovery::GetFreeTabletSlot(), -1);
    // The second argument is the model row; 0 is the row of product 5201 on interface 2. With no
    // free slot the call returns -1 and the device is not opened; otherwise it returns the slot,
    // as the last call does with 1.
    QCOMPARE(discovery.OpenTablet(interfacePath(0x5201, 2, 5), 0), -1);
    QCOMPARE(devices[5]->openCalls(), 0);

    // A freed slot is taken by the next device.
    CTablet* second = g_tablets[1];
    TabletSlots::takeName(second);
    TabletSlots::store(1, nullptr);
    delete second;
    QCOMPARE(DeviceDiscovery::GetFreeTabletSlot(), 1);
    QCOMPARE(discovery.OpenTablet(interfacePath(0x5201, 2, 5), 0), 1);
    QCOMPARE(devices[5]->openCalls(), 1);
}

void DeviceDiscoveryTest::onlySupportedInterfacesAreOpened()
{
    const QString unknownProduct = interfacePath(0x5299, 2, 1);
    const QString otherInterface = interfacePath(0x5201, 1, 2);
    const QString otherVendor = QString(interfacePath(0x5201, 2, 3)).replace("vid_3b9e", "vid_056a");
    // The three above each miss on one point: product, interface or vendor. Product 520C is
    // accepted on interface 1 too, where 5201 is not.
    const QString anyInterface = interfacePath(0x520C, 1, 4);
    auto unknown = addDevice(unknownProduct, Identity{});
    auto second = addDevice(otherInterface, Identity{});
    auto foreign = addDevice(otherVendor, Identity{});
    Identity display;
    display.type = 50;
    auto supported = addDevice(anyInterface, display);

    DeviceDiscovery discovery;
    discovery.EnmuTabeltDevice();
    QCOMPARE(unknown->openCalls(), 0);
    QCOMPARE(second->openCalls(), 0);
    QCOMPARE(foreign->openCalls(), 0);
    QCOMPARE(supported->openCalls(), 1);
    QCOMPARE(occupiedSlots(), 1);
    QCOMPARE(g_tablets[0]->m_DeviceAttributes.TabletType, qint16(50));
}

void DeviceDiscoveryTest::listFailureOpensNothing()
{
    auto device = addDevice(interfacePath(0x5201, 2, 1), Identity{});
    HidEnumerator::failNextList();
    DeviceDiscovery discovery;
    // The result is 0 after a failed listing as well as after a full scan, so the open count and
    // the slots have to show the difference.
    QCOMPARE(discovery.EnmuTabeltDevice(), 0);
    QCOMPARE(device->openCalls(), 0);
    QCOMPARE(occupiedSlots(), 0);
}

void DeviceDiscoveryTest::detailFailureSkipsThatInterface()
{
    auto first = addDevice(interfacePath(0x5201, 2, 1), Identity{});
    auto second = addDevice(interfacePath(0x5201, 2, 2), Identity{});
    HidEnumerator::failDetailOf(interfacePath(0x5201, 2, 1).toStdString(), 87);
    DeviceDiscovery discovery;
    discovery.EnmuTabeltDevice();
    QCOMPARE(first->openCalls(), 0);
    QCOMPARE(second->openCalls(), 1);
    QCOMPARE(occupiedSlots(), 1);
}

void DeviceDiscoveryTest::deviceThatIsNotKeptLeavesItsSlot_data()
{
    QTest::addColumn<bool>("openFails");
    QTest::addColumn<int>("typeByte");
    QTest::addColumn<int>("failedNotices");
    // Both rows lose the device, but they differ in the signals: two refused opens give one
    // OpenDeviceFailed, while type 0 gives none and is reported through PenTabletDeviceConnect.
    QTest::newRow("open fails twice") << true << 16 << 1;
    QTest::newRow("type 0 on a pen tablet product") << false << 0 << 0;
}

void DeviceDiscoveryTest::deviceThatIsNotKeptLeavesItsSlot()
{
    QFETCH(bool, openFails);
    QFETCH(int, typeByte);
    Identity id;
    id.type = quint8(typeByte);
    auto device = addDevice(interfacePath(0x5201, 2, 1), id);
    if (openFails)
        device->failNextOpens(2);
    auto good = addDevice(interfacePath(0x5203, 2, 2), Identity{});

    DeviceDiscovery discovery;
    int failedNotices = 0;
    QList<int> connectTypes;
    // The tablets are created inside EnmuTabeltDevice(), so TabletCreated is the moment to connect
    // to them before they are opened.
    connect(&discovery, &DeviceDiscovery::TabletCreated, this, [&](CTablet* tablet) {
        connect(tablet, &CTablet::OpenDeviceFailed, this, [&] { ++failedNotices; });
        connect(tablet, &CTablet::PenTabletDeviceConnect, this,
                [&](int, short type) { connectTypes << type; });
    });
    discovery.EnmuTabeltDevice();

    QTEST(failedNotices, "failedNotices");
    QCOMPARE(connectTypes, openFails ? QList<int>({16}) : QList<int>({0, 16}));
    QCOMPARE(occupiedSlots(), 1);
    // The tablet of product 5203 was added second yet sits in slot 0: the first device gave its
    // slot back before the next one was handled.
    QCOMPARE(g_tablets[0]->m_ProductId, 0x5203u);
    QCOMPARE(g_mapTabletNames.size(), 1);
    QCOMPARE(good->openCalls(), 1);
}

void DeviceDiscoveryTest::halfOpenedDeviceIsClosed_data()
{
    QTest::addColumn<QString>("failure");
    QTest::newRow("open refused") << "refused";
    QTest::newRow("no type, reader idle") << "no type";
    QTest::newRow("no type, reader held by a full ring") << "full ring";
    QTest::newRow("no type, device gone under the reader") << "gone";
}

// An open that fails at any step leaves no slot taken and no reader running, whatever the
// reader was doing when its device was closed under it: the open returns even while nothing
// takes records from the full event ring that holds the reader up. (The open runs on a thread
// of its own only so that a reader held for good fails the test instead of hanging it.)
void DeviceDiscoveryTest::halfOpenedDeviceIsClosed()
{
    QFETCH(QString, failure);
    Identity id;
    id.type = failure == QLatin1String("refused") ? 16 : 0;   // type 0: no device to keep
    const QString path = interfacePath(0x5201, 2, 1);
    auto device = addDevice(path, id);
    if (failure == QLatin1String("refused"))
        device->failNextOpens(2);
    EventRing& ring = EventRing::instance();
    EVENTDATA record{};
    // The ring is a singleton, so records left in it would reach later tests. The guard empties it
    // on each way out, a failed check included, and runs after discovery and opened are destroyed,
    // as they are declared later.
    const auto emptyRing = qScopeGuard([&ring, &record] {
        while (ring.tryTake(record, 0)) {
        }
    });
    if (failure == QLatin1String("full ring")) {
        while (ring.usedCount() < EventRing::Capacity)
            ring.push(record);
        device->queueInputReport(bytes("02a1341278560010"));   // a pen report
    }

    // Told on the opening thread once the reader runs and the type is found missing, just
    // before the open gives up and deletes the device.
    bool stepReached = false;
    // Runs on the std::async thread. stepReached needs no lock because the test reads it only
    // after opened.get() has waited for that thread's work.
    const auto atFailure = [&] {
        if (failure == QLatin1String("full ring")) {
            // An empty input queue shows that the reader has taken the pen report and is now on
            // its way into the full ring.
            stepReached = QTest::qWaitFor([&] { return device->queuedInputReports() == 0; }, 5000);
        } else if (failure == QLatin1String("gone")) {
            const int reads = device->readCalls();
            device->setRemoved(true);
            // Two more reads are needed, as one may have begun before setRemoved() took effect:
            // from a count of 3 it waits for 5.
            stepReached = QTest::qWaitFor([&] { return device->readCalls() > reads + 1; }, 5000);
        } else {
            stepReached = true;
        }
    };
    DeviceDiscovery discovery;
    // Direct connections are required: this object belongs to the main thread, which sits in
    // wait_for() and handles no queued calls, and the tablet is deleted soon after the signal.
    connect(&discovery, &DeviceDiscovery::TabletCreated, this, [&](CTablet* tablet) {
        connect(tablet, &CTablet::OpenDeviceFailed, this, atFailure, Qt::DirectConnection);
        connect(tablet, &CTablet::PenTabletDeviceConnect, this, atFailure, Qt::DirectConnection);
    }, Qt::DirectConnection);
    std::future<int> opened = std::async(std::launch::async, [&] {
        return discovery.OpenTablet(path, DeviceDiscovery::MatchDeviceModel(path));
    });
    // 20 seconds leaves room for the 5-second waits in atFailure, so a step not reached shows up
    // in stepReached and not here. The destructor of a std::async future waits for its task, so a
    // stuck open has to be released before this test can return.
    if (opened.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        QVERIFY(ring.tryTake(record, 0));   // lets a reader held for good go, to end the test
        QFAIL("the open did not return: the reader did not stop");
    }
    QCOMPARE(opened.get(), -1);
    QVERIFY(stepReached);
    QCOMPARE(occupiedSlots(), 0);
    QVERIFY(g_mapTabletNames.isEmpty());
    if (failure == QLatin1String("refused"))
        QCOMPARE(device->readCalls(), 0);
    // The record the full ring held up went with its device.
    QCOMPARE(ring.usedCount(), failure == QLatin1String("full ring") ? EventRing::Capacity : 0u);
}

void DeviceDiscoveryTest::newTabletIsInItsSlotBeforeOpening()
{
    addDevice(interfacePath(0x5201, 2, 1), Identity{});
    addDevice(interfacePath(0x5201, 2, 2), Identity{});
    DeviceDiscovery discovery;
    QList<int> seen;
    connect(&discovery, &DeviceDiscovery::TabletCreated, this, [&](CTablet* tablet) {
        QVERIFY(!tablet->m_pDevice);
        QCOMPARE(g_tablets[tablet->m_TabletIndex], tablet);
        seen << tablet->m_TabletIndex;
    });
    discovery.EnmuTabeltDevice();
    QCOMPARE(seen, (QList<int>{0, 1}));
}

// Unplugging one device must not close another whose path merely contains the removed one.
void DeviceDiscoveryTest::removedDeviceIsMatchedByItsWholePath()
{
    const QString first = interfacePath(0x5201, 2, 1);
    const QString second = interfacePath(0x5201, 2, 0x11);
    addDevice(first, Identity{});
    addDevice(second, Identity{});
    DeviceDiscovery discovery;
    discovery.EnmuTabeltDevice();
    QCOMPARE(occupiedSlots(), 2);

    // Matching ignores case and needs the whole path: the part before #7&, which both devices
    // share, finds neither. An empty path finds none either, though every string contains it.
    QCOMPARE(DeviceDiscovery::SlotsOfRemovedPath(first.toUpper()), QList<int>{0});
    QCOMPARE(DeviceDiscovery::SlotsOfRemovedPath(second), QList<int>{1});
    QCOMPARE(DeviceDiscovery::SlotsOfRemovedPath(first.left(first.indexOf("#7&"))), QList<int>{});
    QCOMPARE(DeviceDiscovery::SlotsOfRemovedPath("\\\\?\\hid#vid_3b9e"), QList<int>{});
    QCOMPARE(DeviceDiscovery::SlotsOfRemovedPath(QString()), QList<int>{});
}

// Two interfaces whose 300-character paths differ only beyond what DevicePath keeps: each
// removal finds its own device, and the cut path alone finds none.
void DeviceDiscoveryTest::pathLongerThanDevicePathIsMatchedWhole()
{
    // 34 fixed characters, 220 letters and 6 more put the differing character at index 260, and
    // the closing 39 bring the length to 300.
    const auto longPath = [](char last) {
        const QString path = QStringLiteral("\\\\?\\hid#vid_3b9e&pid_5201&mi_02#7&") + QString(220, QLatin1Char('a'))
            + QStringLiteral("&0&000") + QLatin1Char(last) + QStringLiteral("#{4d1e55b2-f16f-11cf-88cb-001111000030}");
        return path;
    };
    const QString first = longPath('1');
    const QString second = longPath('2');
    QCOMPARE(first.size(), 300);
    addDevice(first, Identity{});
    addDevice(second, Identity{});
    DeviceDiscovery discovery;
    discovery.EnmuTabeltDevice();
    QCOMPARE(occupiedSlots(), 2);
    const QString kept = QString::fromLocal8Bit(g_tablets[0]->m_DeviceAttributes.DevicePath);
    // One byte of DevicePath is for the terminating zero. Both tablets keep the same text, so
    // SlotsOfRemovedPath() cannot tell them apart by this field and must compare a longer path.
    QCOMPARE(kept, first.left(int(sizeof g_tablets[0]->m_DeviceAttributes.DevicePath) - 1));
    QCOMPARE(kept, QString::fromLocal8Bit(g_tablets[1]->m_DeviceAttributes.DevicePath));

    QCOMPARE(DeviceDiscovery::SlotsOfRemovedPath(first), QList<int>{0});
    QCOMPARE(DeviceDiscovery::SlotsOfRemovedPath(second.toUpper()), QList<int>{1});
    QCOMPARE(DeviceDiscovery::SlotsOfRemovedPath(kept), QList<int>{});
}

QTEST_GUILESS_MAIN(DeviceDiscoveryTest)
#include "DeviceDiscoveryTest.moc"
