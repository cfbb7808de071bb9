// The wireless receiver: link-status reports on its reader thread, the devices they add and
// remove on the GUI thread, the list request with its wait, pairing and unpairing. A
// simulated receiver answers the list request and keeps the pairing slots.

#include "simulation/SimulatedReceiver.h"
#include "tests/engine/devices/SimulatedTablets.h"

#include "engine/action/CAction.h"
#include "engine/devices/CTablet.h"
#include "engine/devices/DeviceModelTable.h"
#include "engine/devices/LastScreenMapping.h"
#include "engine/devices/TabletSlots.h"
#include "records/RecordText.h"
#include "records/SettingsRecords.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QTest>

#include <cstring>
#include <memory>
#include <mutex>

using namespace SimulatedTablets;
using platform::SimulatedHidBus;
using platform::SimulatedHidDevice;

namespace {

constexpr quint16 kReceiverProduct = 0x520B;
constexpr quint16 kRemoteProduct = 0x5202;
constexpr int kReceiverSlot = 2;
const QByteArray kReceiverAddress = QByteArray::fromHex("b0b1b2b3b4b5");
const QByteArray kTabletAddress = QByteArray::fromHex("010203040506");
const QByteArray kRemoteAddress = QByteArray::fromHex("a0a1a2a3a4a5");
const QByteArray kSecondTabletAddress = QByteArray::fromHex("0a0b0c0d0e0f");
const QString kTimeOutLine = QStringLiteral("没有枚举已经连接的设备");

const DEVICEMODEL* rowOf(quint16 productId)
{
    for (const DEVICEMODEL& row : DeviceModelTable) {
        if (row.ProductId == productId)
            return &row;
    }
    return nullptr;
}

// Counts the log lines that hold a text, from every thread.
class LogCounter {
public:
    explicit LogCounter(QString text)
        : m_Text(std::move(text))
    {
        s_Active = this;
        m_Previous = qInstallMessageHandler(&LogCounter::handle);
    }
    ~LogCounter()
    {
        qInstallMessageHandler(m_Previous);
        s_Active = nullptr;
    }
    int count() const
    {
        std::lock_guard lock(m_Mutex);
        return m_Count;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        LogCounter* self = s_Active;
        if (self) {
            {
                std::lock_guard lock(self->m_Mutex);
                if (message.contains(self->m_Text))
                    ++self->m_Count;
            }
            self->m_Previous(type, context, message);
        }
    }

    static inline LogCounter* s_Active = nullptr;
    QString m_Text;
    QtMessageHandler m_Previous = nullptr;
    mutable std::mutex m_Mutex;
    int m_Count = 0;
};

SUBDEVICE pairingSlot(CTablet& receiver, int slot)
{
    std::lock_guard lock(g_TabletsMutex); // the reader thread writes it under this lock
    return receiver.m_DeviceAttributes.DongleSlots[slot - 1];
}

} // namespace

class ReceiverPairingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void linkedTabletIsAddedAndRemoved();
    void linkedRemote();
    void twoPenTablets_data();
    void twoPenTablets();
    void reportsThatChangeNothing();
    void pairingSlotsReadWhileLinkReportsArrive();
    void listRequestEndsWithTheFirstAnswer();
    void listRequestTimesOut();
    void refreshOnlyOnReceivers();
    void pairToDongle();
    void pairingSequence();
    void unpair_data();
    void unpair();
    void linkChangesOfAClosedReceiverAreDropped();

private:
    // Opens the receiver in slot 2 with the simulated receiver answering; its written reports
    // start empty.
    CTablet* openReceiver();
    CTablet* openRemote(std::unique_ptr<CTablet>& holder);

    QTemporaryDir m_Dir;
    FakeStore m_Store;
    std::unique_ptr<SimulatedReceiver> m_Receiver;
    std::shared_ptr<SimulatedHidDevice> m_ReceiverDevice;
    std::unique_ptr<CTablet> m_Tablet;
};

void ReceiverPairingTest::initTestCase()
{
    QVERIFY(m_Dir.isValid());
    LastScreenMapping::setFilePathForTesting(m_Dir.filePath("dialogpos.ini"));
}

void ReceiverPairingTest::cleanupTestCase()
{
    LastScreenMapping::setFilePathForTesting({});
}

void ReceiverPairingTest::init()
{
    m_Store = FakeStore();
    m_Store.makeRemoteRecords = true;
    SettingsStoreCalls::setForTesting(&m_Store);
    Identity id;
    id.type = DeviceType::Receiver;
    id.address = kReceiverAddress;
    m_Receiver = std::make_unique<SimulatedReceiver>(identityOf(id));
}

void ReceiverPairingTest::cleanup()
{
    TabletSlots::store(kReceiverSlot, nullptr);
    m_Tablet.reset();
    m_ReceiverDevice.reset();
    m_Receiver.reset();
    SimulatedHidBus::instance().clear();
    SettingsStoreCalls::setForTesting(nullptr);
}

CTablet* ReceiverPairingTest::openReceiver()
{
    // The simulated receiver's device, at this test's path.
    const QString path = interfacePath(kReceiverProduct, 2, 1);
    m_ReceiverDevice = m_Receiver->devicePointer();
    SimulatedHidBus::instance().add(path.toStdString(), m_ReceiverDevice);
    m_Tablet = std::make_unique<CTablet>();
    m_Tablet->m_TabletIndex = kReceiverSlot;
    TabletSlots::store(kReceiverSlot, m_Tablet.get());
    if (!m_Tablet->OpenDevice(path.toLocal8Bit().constData(), rowOf(kReceiverProduct)))
        return nullptr;
    m_ReceiverDevice->clearWrittenReports();
    return m_Tablet.get();
}

CTablet* ReceiverPairingTest::openRemote(std::unique_ptr<CTablet>& holder)
{
    Identity id;
    id.type = 32;
    id.address = kRemoteAddress;
    const QString path = interfacePath(kRemoteProduct, 2, 7);
    addDevice(path, id);
    holder = std::make_unique<CTablet>();
    holder->m_TabletIndex = 4;
    if (!holder->OpenDevice(path.toLocal8Bit().constData(), rowOf(kRemoteProduct)))
        return nullptr;
    SimulatedHidBus::instance().device(path.toStdString())->clearWrittenReports();
    return holder.get();
}

// A pen tablet linking in slot 1: the slot is filled on the reader thread, the receiver is
// told of the link, and the GUI thread's event loop adds the tablet with its settings. Its
// link-down frees the record with every pointer into it.
void ReceiverPairingTest::linkedTabletIsAddedAndRemoved()
{
    CTablet* receiver = openReceiver();
    QVERIFY(receiver);
    QSignalSpy connected(receiver, &CTablet::PenTabletDeviceConnect);
    QSignalSpy gone(receiver, &CTablet::DeviceDisconnect);

    m_ReceiverDevice->queueInputReport(SimulatedReceiver::linkReport(0x02, 1, 20, kTabletAddress));
    QTRY_COMPARE_WITH_TIMEOUT(connected.size(), 1, 10000);
    QCOMPARE(connected[0][0].toInt(), kReceiverSlot);
    QCOMPARE(connected[0][1].toInt(), 20);
    const SUBDEVICE slot = pairingSlot(*receiver, 1);
    QCOMPARE(int(slot.bValid), 1);
    QCOMPARE(int(slot.bLinked), 1);
    QCOMPARE(int(slot.Type), 20);
    QCOMPARE(int(slot.Kind), 3);
    QCOMPARE(RecordText(slot.Mac), QString("M010203040506"));
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(slot.Address), 6), kTabletAddress);
    QCOMPARE(pairingSlot(*receiver, 2).bValid, quint8(0));
    QCOMPARE(writtenHex(*m_ReceiverDevice), QStringList{report("02b004", "010203040506")});
    QCOMPARE(receiver->m_SubDevices.size(), 1);
    QVERIFY(receiver->GetTabletXmlData());
    QCOMPARE(RecordText(receiver->m_DeviceAttributes.ModelName), QString("PenTabletPico"));
    QCOMPARE(m_Store.calls, QStringList{"load M010203040506"});

    CAction watcher;
    {
        std::lock_guard lock(g_TabletsMutex);
        watcher.m_pCurTabletKeyAppConfig = &receiver->GetTabletXmlData()->CurrentConfig;
    }
    REMOTEAPPCONFIG shownConfig{};
    receiver->m_pCurRemoteAppConfig = &shownConfig;

    m_ReceiverDevice->queueInputReport(SimulatedReceiver::linkReport(0x01, 1, 20, kTabletAddress));
    QTRY_COMPARE_WITH_TIMEOUT(gone.size(), 1, 10000);
    QCOMPARE(gone[0][0].toInt(), kReceiverSlot);
    QCOMPARE(gone[0][1].toInt(), 20);
    QCOMPARE(gone[0][2].toString(), QString("M010203040506"));
    QVERIFY(receiver->m_SubDevices.isEmpty());
    QVERIFY(!receiver->m_pXmlData->TabletData);
    QVERIFY(!watcher.m_pCurTabletKeyAppConfig);
    QVERIFY(!receiver->m_pCurRemoteAppConfig);
    QCOMPARE(int(pairingSlot(*receiver, 1).bValid), 1);
    QCOMPARE(int(pairingSlot(*receiver, 1).bLinked), 0);
    // No link command for a link-down.
    QCOMPARE(writtenHex(*m_ReceiverDevice).size(), 1);

    // Linking again adds it again with freshly loaded settings.
    m_ReceiverDevice->queueInputReport(SimulatedReceiver::linkReport(0x02, 1, 20, kTabletAddress));
    QTRY_COMPARE_WITH_TIMEOUT(connected.size(), 2, 10000);
    QCOMPARE(m_Store.loads, 2);
}

void ReceiverPairingTest::linkedRemote()
{
    CTablet* receiver = openReceiver();
    QVERIFY(receiver);
    QSignalSpy remotes(receiver, &CTablet::RemoteDeviceConnect);
    QSignalSpy gone(receiver, &CTablet::DeviceDisconnect);

    m_ReceiverDevice->queueInputReport(SimulatedReceiver::linkReport(0x02, 2, 33, kRemoteAddress));
    QTRY_COMPARE_WITH_TIMEOUT(remotes.size(), 1, 10000);
    QCOMPARE(remotes[0][0].toInt(), kReceiverSlot);
    QCOMPARE(remotes[0][1].toInt(), 33);
    QCOMPARE(RecordText(remotes[0][2].value<REMOTEXMLDATA*>()->key), QString("Ma0a1a2a3a4a5"));
    QCOMPARE(int(pairingSlot(*receiver, 2).Kind), 0x0108);
    QCOMPARE(writtenHex(*m_ReceiverDevice), QStringList{report("02b004", "a0a1a2a3a4a5")});

    // Reported linked again without a link-down: still one sub-device and one record. The
    // tablet linking behind it shows that the repeated report has been handled.
    QSignalSpy tablets(receiver, &CTablet::PenTabletDeviceConnect);
    m_ReceiverDevice->queueInputReport(SimulatedReceiver::linkReport(0x02, 2, 33, kRemoteAddress));
    m_ReceiverDevice->queueInputReport(SimulatedReceiver::linkReport(0x02, 1, 20, kTabletAddress));
    QTRY_COMPARE_WITH_TIMEOUT(tablets.size(), 1, 10000);
    QCOMPARE(remotes.size(), 1);
    QCOMPARE(receiver->m_SubDevices.size(), 2);
    QCOMPARE(receiver->m_pXmlData->RemoteList.size(), 1);
    QCOMPARE(writtenHex(*m_ReceiverDevice).size(), 3); // the link command each time

    // Its link-down removes the sub-device; the remote's record stays for the window.
    m_ReceiverDevice->queueInputReport(SimulatedReceiver::linkReport(0x01, 2, 33, kRemoteAddress));
    QTRY_COMPARE_WITH_TIMEOUT(gone.size(), 1, 10000);
    QCOMPARE(gone[0][1].toInt(), 33);
    QCOMPARE(receiver->m_SubDevices.size(), 1);
    QCOMPARE(RecordText(receiver->m_SubDevices[0].Mac), QString("M010203040506"));
    QCOMPARE(receiver->m_pXmlData->RemoteList.size(), 1);
}

void ReceiverPairingTest::twoPenTablets_data()
{
    QTest::addColumn<int>("leaving");       // the pairing slot whose tablet links down
    QTest::addColumn<QString>("holder");    // whose settings the record then holds
    QTest::addColumn<int>("savedType");     // the type the saves then pass
    QTest::newRow("the second leaves") << 2 << "M010203040506" << 20;
    QTest::newRow("the first leaves") << 1 << "M0a0b0c0d0e0f" << 16;
}

// Two pen tablets behind the receiver share the connection's one pen stream: the first to
// link holds the settings record, saved under its own type (not the receiver's). The second
// leaving frees nothing; the first leaving frees its record, and the second then gets one of
// its own, loaded with its settings.
void ReceiverPairingTest::twoPenTablets()
{
    QFETCH(int, leaving);
    QFETCH(QString, holder);
    QFETCH(int, savedType);

    CTablet* receiver = openReceiver();
    QVERIFY(receiver);
    QSignalSpy connected(receiver, &CTablet::PenTabletDeviceConnect);
    QSignalSpy gone(receiver, &CTablet::DeviceDisconnect);
    m_ReceiverDevice->queueInputReport(SimulatedReceiver::linkReport(0x02, 1, 20, kTabletAddress));
    QTRY_COMPARE_WITH_TIMEOUT(connected.size(), 1, 10000);
    m_ReceiverDevice->queueInputReport(
        SimulatedReceiver::linkReport(0x02, 2, 16, kSecondTabletAddress));
    QTRY_COMPARE_WITH_TIMEOUT(receiver->m_SubDevices.size(), 2, 10000);
    QCOMPARE(connected.size(), 1);
    const TABLETXMLDATA* first = receiver->GetTabletXmlData();
    QVERIFY(first);
    QCOMPARE(RecordText(first->key), QString("M010203040506"));
    QCOMPARE(m_Store.calls, QStringList{"load M010203040506"});

    m_Store.calls.clear();
    QVERIFY(receiver->SaveTabletKeyConfig());
    QVERIFY(receiver->SaveLargePenConfig());
    QVERIFY(receiver->SaveTabletConfig());
    QCOMPARE(m_Store.calls, (QStringList{"tabletkey 20", "largepen 20", "tablet 20"}));

    // Loading every sub-device again (as after an import) keeps the record the first's.
    m_Store.calls.clear();
    for (const SUBDEVICE& device : QList<SUBDEVICE>(receiver->m_SubDevices))
        receiver->LoadDeviceConfig(device);
    QCOMPARE(m_Store.calls, QStringList{"load M010203040506"});

    m_Store.calls.clear();
    const QByteArray address = leaving == 1 ? kTabletAddress : kSecondTabletAddress;
    m_ReceiverDevice->queueInputReport(
        SimulatedReceiver::linkReport(0x01, quint8(leaving), leaving == 1 ? 20 : 16, address));
    QTRY_COMPARE_WITH_TIMEOUT(receiver->m_SubDevices.size(), 1, 10000);
    QCoreApplication::processEvents();
    const TABLETXMLDATA* record = receiver->GetTabletXmlData();
    QVERIFY(record);
    QCOMPARE(RecordText(record->key), holder);
    if (leaving == 2) {
        QCOMPARE(record, first);
        QVERIFY(gone.isEmpty());   // it was never announced
        QCOMPARE(connected.size(), 1);
    } else {
        QCOMPARE(gone.size(), 1);
        QCOMPARE(gone[0][2].toString(), QString("M010203040506"));
        QCOMPARE(connected.size(), 2);
        QCOMPARE(connected[1][1].toInt(), 16);
        QCOMPARE(m_Store.calls, QStringList{"load M0a0b0c0d0e0f"});
    }
    m_Store.calls.clear();
    QVERIFY(receiver->SaveThinPenConfig());
    QCOMPARE(m_Store.calls, QStringList{QString("thinpen %1").arg(savedType)});
}

// Link byte 0 and slots other than 1 and 2 change nothing; a link-down of a device that is not
// in the list emits nothing. A last, valid report shows that the reader has passed them.
void ReceiverPairingTest::reportsThatChangeNothing()
{
    CTablet* receiver = openReceiver();
    QVERIFY(receiver);
    QSignalSpy connected(receiver, &CTablet::PenTabletDeviceConnect);
    QSignalSpy gone(receiver, &CTablet::DeviceDisconnect);

    m_ReceiverDevice->queueInputReport(SimulatedReceiver::linkReport(0x02, 0, 20, kTabletAddress));
    m_ReceiverDevice->queueInputReport(SimulatedReceiver::linkReport(0x02, 3, 20, kTabletAddress));
    m_ReceiverDevice->queueInputReport(SimulatedReceiver::linkReport(0x00, 1, 20, kTabletAddress));
    m_ReceiverDevice->queueInputReport(bytes("02f8")); // short: reads as link byte 0
    m_ReceiverDevice->queueInputReport(SimulatedReceiver::linkReport(0x01, 1, 17, kTabletAddress));
    m_ReceiverDevice->queueInputReport(SimulatedReceiver::linkReport(0x02, 2, 20, kRemoteAddress));
    QTRY_COMPARE_WITH_TIMEOUT(connected.size(), 1, 10000);

    QCOMPARE(writtenHex(*m_ReceiverDevice), QStringList{report("02b004", "a0a1a2a3a4a5")});
    QCOMPARE(gone.size(), 0);
    const SUBDEVICE first = pairingSlot(*receiver, 1);
    QCOMPARE(int(first.bValid), 1); // the not-linked report filled it
    QCOMPARE(int(first.bLinked), 0);
    QCOMPARE(int(first.Type), 17);
    QCOMPARE(receiver->m_SubDevices.size(), 1);
    QCOMPARE(RecordText(receiver->m_SubDevices[0].Mac), QString("Ma0a1a2a3a4a5"));
}

// The reader thread writes a pairing slot while the GUI thread (the pairing dialog) and the
// action thread read the identity under g_TabletsMutex: every write takes the same lock (run
// under the thread sanitizer). The GUI thread does not run its event loop meanwhile.
void ReceiverPairingTest::pairingSlotsReadWhileLinkReportsArrive()
{
    CTablet* receiver = openReceiver();
    QVERIFY(receiver);
    constexpr int kReports = 200;
    QByteArray address = kTabletAddress;
    for (int i = 1; i <= kReports; ++i) {
        address[5] = char(i);
        m_ReceiverDevice->queueInputReport(SimulatedReceiver::linkReport(0x01, 1 + i % 2, 20, address));
    }
    int seen = 0;
    for (int spins = 0; spins < 20000 && seen != kReports; ++spins) {
        const SUBDEVICE last = pairingSlot(*receiver, 1 + kReports % 2);
        seen = last.bValid ? last.Address[5] : 0;
        QThread::usleep(200);
    }
    QCOMPARE(seen, kReports);
    QCOMPARE(RecordText(pairingSlot(*receiver, 1 + kReports % 2).Mac), QString("M0102030405c8"));
}

// A receiver that answers the list request: the answer ends the wait (no time-out line), and
// the device it reports is a sub-device when the request returns, at opening and on refresh.
void ReceiverPairingTest::listRequestEndsWithTheFirstAnswer()
{
    m_Receiver->setSlot(1, 20, kTabletAddress);
    LogCounter timeOuts(kTimeOutLine);
    CTablet* receiver = openReceiver();
    QVERIFY(receiver);
    QCOMPARE(receiver->m_SubDevices.size(), 1);
    QCOMPARE(m_Receiver->listRequests(), 1);

    QSignalSpy connected(receiver, &CTablet::PenTabletDeviceConnect);
    QSignalSpy gone(receiver, &CTablet::DeviceDisconnect);
    CAction watcher;
    {
        std::lock_guard lock(g_TabletsMutex);
        watcher.m_pCurTabletKeyAppConfig = &receiver->GetTabletXmlData()->CurrentConfig;
    }
    REMOTEAPPCONFIG shownConfig{};
    receiver->m_pCurRemoteAppConfig = &shownConfig;
    receiver->RefreshDongleDevices();

    QCOMPARE(gone.size(), 1);
    QCOMPARE(gone[0][2].toString(), QString("M010203040506"));
    QVERIFY(!watcher.m_pCurTabletKeyAppConfig);
    QVERIFY(!receiver->m_pCurRemoteAppConfig);
    QCOMPARE(connected.size(), 1);
    QCOMPARE(receiver->m_SubDevices.size(), 1);
    QVERIFY(receiver->GetTabletXmlData());
    QCOMPARE(m_Receiver->listRequests(), 2);
    QCOMPARE(writtenHex(*m_ReceiverDevice),
             (QStringList{report("02b801"), report("02b004", "010203040506")}));
    QCOMPARE(timeOuts.count(), 0);
}

void ReceiverPairingTest::listRequestTimesOut()
{
    LogCounter timeOuts(kTimeOutLine);
    CTablet* receiver = openReceiver(); // nothing paired: no answer
    QVERIFY(receiver);
    QCOMPARE(timeOuts.count(), 1);
    QVERIFY(receiver->m_SubDevices.isEmpty());

    receiver->RefreshDongleDevices();
    QCOMPARE(timeOuts.count(), 2);
    QCOMPARE(writtenHex(*m_ReceiverDevice), QStringList{report("02b801")});

    // A report that arrives after the wait still adds its device.
    QSignalSpy connected(receiver, &CTablet::PenTabletDeviceConnect);
    m_ReceiverDevice->queueInputReport(SimulatedReceiver::linkReport(0x02, 1, 20, kTabletAddress));
    QTRY_COMPARE_WITH_TIMEOUT(connected.size(), 1, 10000);
}

void ReceiverPairingTest::refreshOnlyOnReceivers()
{
    Identity id;
    const QString path = interfacePath(0x5201, 2, 1);
    auto device = addDevice(path, id);
    m_Tablet = std::make_unique<CTablet>();
    QVERIFY(m_Tablet->OpenDevice(path.toLocal8Bit().constData(), rowOf(0x5201)));
    device->clearWrittenReports();
    TABLETXMLDATA* record = m_Tablet->GetTabletXmlData();
    QSignalSpy gone(m_Tablet.get(), &CTablet::DeviceDisconnect);

    LogCounter timeOuts(kTimeOutLine);
    m_Tablet->RefreshDongleDevices();
    QVERIFY(device->writtenReports().empty());
    QCOMPARE(gone.size(), 0);
    QCOMPARE(m_Tablet->m_SubDevices.size(), 1);
    QCOMPARE(m_Tablet->GetTabletXmlData(), record);
    QCOMPARE(timeOuts.count(), 0);
}

// The pair command carries the peer's product id, address and type; a peer that is not linked
// gets nothing sent, and a write that fails gives false.
void ReceiverPairingTest::pairToDongle()
{
    CTablet* receiver = openReceiver();
    QVERIFY(receiver);
    std::unique_ptr<CTablet> remoteHolder;
    CTablet* remote = openRemote(remoteHolder);
    QVERIFY(remote);
    auto remoteDevice = SimulatedHidBus::instance().device(interfacePath(kRemoteProduct, 2, 7).toStdString());

    QVERIFY(receiver->PairToDongle(&remote->m_OwnSubDevice, 2));
    QCOMPARE(writtenHex(*m_ReceiverDevice), QStringList{report("02b420023b9e5202a0a1a2a3a4a52000")});
    QVERIFY(remote->PairToDongle(&receiver->m_OwnSubDevice, 0));
    QCOMPARE(writtenHex(*remoteDevice), QStringList{report("02b420003b9e520bb0b1b2b3b4b58000")});

    m_ReceiverDevice->clearWrittenReports();
    SUBDEVICE unlinked = remote->m_OwnSubDevice;
    unlinked.bLinked = 0;
    QVERIFY(!receiver->PairToDongle(&unlinked, 1));
    QVERIFY(!receiver->PairToDongle(nullptr, 1));
    QVERIFY(m_ReceiverDevice->writtenReports().empty());

    m_ReceiverDevice->refuseNextWrites(1);
    QVERIFY(!receiver->PairToDongle(&remote->m_OwnSubDevice, 1));
    remote->CloseDevice();
    QVERIFY(!remote->PairToDongle(&receiver->m_OwnSubDevice, 0));
}

// The pairing dialog's steps: the device learns the receiver, the receiver the device in the
// slot, and the refresh brings the device back as a sub-device before it returns.
void ReceiverPairingTest::pairingSequence()
{
    CTablet* receiver = openReceiver();
    QVERIFY(receiver);
    std::unique_ptr<CTablet> remoteHolder;
    CTablet* remote = openRemote(remoteHolder);
    QVERIFY(remote);
    QSignalSpy remotes(receiver, &CTablet::RemoteDeviceConnect);

    QVERIFY(remote->PairToDongle(&receiver->m_OwnSubDevice, 0));
    QVERIFY(receiver->PairToDongle(&remote->m_OwnSubDevice, 1));
    LogCounter timeOuts(kTimeOutLine);
    receiver->RefreshDongleDevices();

    QCOMPARE(timeOuts.count(), 0);
    QCOMPARE(remotes.size(), 1);
    QCOMPARE(receiver->m_SubDevices.size(), 1);
    QCOMPARE(int(receiver->m_SubDevices[0].Type), 32);
    QCOMPARE(int(receiver->m_SubDevices[0].Kind), 0x0108);
    QCOMPARE(RecordText(receiver->m_SubDevices[0].Mac), QString("Ma0a1a2a3a4a5"));
    QCOMPARE(m_Receiver->slot(1).productId, kRemoteProduct);
}

void ReceiverPairingTest::unpair_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<bool>("linked");
    QTest::addColumn<bool>("writeFails");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("written");
    QTest::addColumn<bool>("slotsCleared");

    QTest::newRow("slot 1") << 1 << true << false << true << QStringList{report("02b44001")} << false;
    QTest::newRow("all slots") << 0 << true << false << true << QStringList{report("02b440")} << true;
    QTest::newRow("all slots, write fails") << 0 << true << true << false << QStringList{} << true;
    QTest::newRow("all slots, not linked") << 0 << false << false << false << QStringList{} << true;
    QTest::newRow("slot 2, write fails") << 2 << true << true << false << QStringList{} << false;
    QTest::newRow("slot 2, not linked") << 2 << false << false << false << QStringList{} << false;
}

void ReceiverPairingTest::unpair()
{
    QFETCH(int, slot);
    QFETCH(bool, linked);
    QFETCH(bool, writeFails);
    QFETCH(bool, result);
    QFETCH(QStringList, written);
    QFETCH(bool, slotsCleared);

    CTablet* receiver = openReceiver();
    QVERIFY(receiver);
    m_ReceiverDevice->queueInputReport(SimulatedReceiver::linkReport(0x02, 1, 20, kTabletAddress));
    m_ReceiverDevice->queueInputReport(SimulatedReceiver::linkReport(0x02, 2, 33, kRemoteAddress));
    QTRY_COMPARE_WITH_TIMEOUT(receiver->m_SubDevices.size(), 2, 10000);
    m_ReceiverDevice->clearWrittenReports();

    SUBDEVICE own = receiver->m_OwnSubDevice;
    own.bLinked = linked ? 1 : 0;
    if (writeFails)
        m_ReceiverDevice->refuseNextWrites(1);
    QCOMPARE(receiver->UnpairDongleSlot(&own, quint8(slot)), result);
    QCOMPARE(writtenHex(*m_ReceiverDevice), written);
    QCOMPARE(int(pairingSlot(*receiver, 1).bValid), slotsCleared ? 0 : 1);
    QCOMPARE(int(pairingSlot(*receiver, 2).bValid), slotsCleared ? 0 : 1);
    if (slotsCleared)
        QCOMPARE(RecordText(pairingSlot(*receiver, 2).Mac), QString());
}

// Link changes still queued for the GUI thread when the receiver is closed load nothing.
void ReceiverPairingTest::linkChangesOfAClosedReceiverAreDropped()
{
    CTablet* receiver = openReceiver();
    QVERIFY(receiver);
    m_ReceiverDevice->queueInputReport(SimulatedReceiver::linkReport(0x02, 1, 20, kTabletAddress));
    // Waits without running the event loop, so the addition stays queued.
    for (int i = 0; i < 1000 && pairingSlot(*receiver, 1).bValid == 0; ++i)
        QThread::msleep(10);
    QCOMPARE(int(pairingSlot(*receiver, 1).bValid), 1);
    receiver->CloseDevice(); // the reader thread ends after handing the addition over
    QCoreApplication::sendPostedEvents(receiver, QEvent::MetaCall);
    QVERIFY(receiver->m_SubDevices.isEmpty());
    QCOMPARE(m_Store.loads, 0);
}

QTEST_GUILESS_MAIN(ReceiverPairingTest)
#include "ReceiverPairingTest.moc"
