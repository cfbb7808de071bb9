// The setup guide's devices: the scan, the device objects and their reader threads on the
// simulated HID bus, a receiver's link reports, removal and the open warning. Real reader
// threads: each test runs the event loop until what it waits for has arrived.

#include "guide/CTablet.h"
#include "guide/DeviceDiscovery.h"
#include "guide/DeviceModelTable.h"
#include "guide/DeviceThread.h"
#include "guide/OpenWarning.h"
#include "guide/ScreenTable.h"
#include "guide/TabletSlots.h"
#include "platform/HidEnumerator.h"
#include "platform/NativeEvent.h"
#include "platform/SimulatedHidBus.h"
#include "platform/SystemNotifications.h"
#include "settings/SettingsFolders.h"
#include "simulation/SimulatedReceiver.h"
#include "tests/guide/GuideTestFiles.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SimulatedTabletDevices.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <cstring>

using guide::CTablet;
using guide::DeviceDiscovery;
using guide::g_tablets;
using guide::kTabletSlotCount;

namespace {

// Bound by reference, so the contents are read only when a test runs and not during static
// initialisation, when the other source's arrays might not be built yet.
const QByteArray& kGuideTemplateXml = GuideTestFiles::kTemplateXml;
const QByteArray& kGuideConfigXml = GuideTestFiles::kConfigXml;

constexpr quint16 kRemotePid = 0x5202;
constexpr quint16 kTabletPid = 0x5201;
constexpr quint16 kDisplayPid = 0x520B;
const QByteArray kLinkedAddress = QByteArray::fromHex("010203040506");

// Interface 2 is the default because it is the one the scan accepts; tests pass 0 to get a path of
// the same product that must be ignored. The instance keeps several devices of one product apart.
QString PathOf(quint16 pid, int instance, int interfaceNumber = 2)
{
    return SimulatedTablets::interfacePath(pid, interfaceNumber, instance);
}

int UsedSlots()
{
    int used = 0;
    for (CTablet* tablet : g_tablets)
        used += tablet ? 1 : 0;
    return used;
}

QString KeyOf(const char* field)
{
    return QString::fromLatin1(field);
}

// Waits until the reader thread has handled every report queued so far: a light value sent
// after them is read back once the reader got to it.
bool WaitForLightValue(CTablet* tablet, platform::SimulatedHidDevice& device, quint8 value)
{
    // The value becomes two hex digits, so 9 is sent as 09 and 10 as 0a, the sixth byte of the
    // report. Each call on a tablet needs a value other than its current one, otherwise the wait
    // ends at once and proves nothing about the reports queued before.
    device.queueInputReport(SimulatedTablets::bytes("02b4010002" + QByteArray::number(value, 16).rightJustified(2, '0')));
    if (!QTest::qWaitFor([&] { return tablet->TabletLightValue() == value; }, 5000))
        return false;
    // Link changes handed over before the marker have been queued to this thread by now.
    QCoreApplication::processEvents();
    return true;
}

} // namespace

// A _data function supplies the rows for the test of the same name. Qt Test calls init() and
// cleanup() around each row, so every row starts with fresh files, an empty screen table, no open
// tablet and an empty bus.
class GuideDevicesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void matchDeviceModel_data();
    void matchDeviceModel();
    void scanOpensSupportedInterfacesOnly_data();
    void scanOpensSupportedInterfacesOnly();
    void sixthDeviceIsNotOpened();
    void descriptorSizes_data();
    void descriptorSizes();
    void receiverLinkReports();
    void secondPenTabletIsRefused();
    void penDisplay16GetsNoRecord();
    void removalMatchesTheWholePath();
    void openFailureWarnsOnce();
    void closeDeviceStopsTheReader();
    void readerEndsWhenTheDeviceGoes();

private:
    QTemporaryDir m_Home;
    int m_nWarnings = 0;
    QString m_WarningTitle;
    QString m_WarningText;
};

void GuideDevicesTest::initTestCase()
{
    QVERIFY(m_Home.isValid());
    // Only simulated devices are listed, so a tablet plugged into the machine that runs the tests
    // cannot take a slot or change a count.
    platform::HidEnumerator::setSystemDevicesIncluded(false);
    platform::SystemNotifications::setWatchingForTesting(false);
    SettingsFolders::SetUserFolder(m_Home.path());
    // The handler stays set for the whole run and writes into this object. init() resets only the
    // counter, so title and text mean something only after a test has seen the counter rise.
    guide::OpenWarning::SetHandler([this](const QString& title, const QString& text) {
        ++m_nWarnings;
        m_WarningTitle = title;
        m_WarningText = text;
    });
}

void GuideDevicesTest::init()
{
    // Reports success only when the whole content was written. The files are truncated and written
    // again before each test, so records one test adds to them do not reach the next.
    const auto write = [this](const char* name, const QByteArray& bytes) {
        QFile file(m_Home.filePath(QString::fromLatin1(name)));
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    };
    QVERIFY(write("config.xml", kGuideConfigXml));
    QVERIFY(write("Template.xml", kGuideTemplateXml));
    m_nWarnings = 0;
    guide::g_ScreenTable = {};
}

void GuideDevicesTest::cleanup()
{
    // The loop variable is a reference to the pointer, so that the slot itself is emptied; a copy
    // would leave a dangling pointer for the next test. This also runs after a failed check, when
    // a test has left its tablets open.
    for (CTablet*& tablet : g_tablets) {
        delete tablet;
        tablet = nullptr;
    }
    platform::SimulatedHidBus::instance().clear();
}

void GuideDevicesTest::matchDeviceModel_data()
{
    QTest::addColumn<QString>("path");
    // The index of the matching row in the model table, or -1 when vendor, product or interface
    // does not fit. The upper case path must give the same row as the lower case one.
    QTest::addColumn<int>("row");
    QTest::newRow("remote") << PathOf(kRemotePid, 1) << 1;
    QTest::newRow("upper case") << PathOf(kRemotePid, 1).toUpper() << 1;
    QTest::newRow("display basso") << PathOf(kDisplayPid, 1) << 5;
    QTest::newRow("interface 0") << PathOf(kRemotePid, 1, 0) << -1;
    QTest::newRow("unknown product") << PathOf(0x520C, 1) << -1;
    QTest::newRow("other vendor") << PathOf(kRemotePid, 1).replace("vid_3b9e", "vid_056a") << -1;
}

void GuideDevicesTest::matchDeviceModel()
{
    QFETCH(QString, path);
    QFETCH(int, row);
    QCOMPARE(DeviceDiscovery::MatchDeviceModel(path), row);
}

void GuideDevicesTest::scanOpensSupportedInterfacesOnly_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("opened");
    QTest::newRow("remote on interface 2") << PathOf(kRemotePid, 7) << true;
    QTest::newRow("interface 0") << PathOf(kRemotePid, 7, 0) << false;
    QTest::newRow("unknown product") << PathOf(0x5299, 7) << false;
    QTest::newRow("other vendor") << PathOf(kRemotePid, 7).replace("vid_3b9e", "vid_056a") << false;
}

void GuideDevicesTest::scanOpensSupportedInterfacesOnly()
{
    QFETCH(QString, path);
    QFETCH(bool, opened);
    SimulatedTablets::Identity remote;
    remote.type = 32;
    remote.kind = 5;
    const auto device = SimulatedTablets::addDevice(path, remote);

    DeviceDiscovery discovery;
    QSignalSpy connects(&discovery, &DeviceDiscovery::RemoteDeviceConnect);
    QCOMPARE(discovery.EnmuTabeltDevice(), opened);
    QCOMPARE(device->openCalls() > 0, opened);
    // An ignored interface must not even be opened, and nothing may be written to it, since it can
    // belong to a device that has nothing to do with the guide.
    if (!opened) {
        QCOMPARE(UsedSlots(), 0);
        QVERIFY(device->writtenReports().empty());
        return;
    }
    // The remote's record is loaded, the window told and the remote started.
    CTablet* tablet = g_tablets[0];
    QVERIFY(tablet);
    QCOMPARE(connects.count(), 1);
    QCOMPARE(connects.at(0).at(0).toInt(), 0);
    QCOMPARE(connects.at(0).at(1).value<short>(), short(32));
    QCOMPARE(tablet->m_pXmlData->RemoteList.size(), std::size_t(1));
    // The key is the letter M followed by the device's address in hex, so a record belongs to one
    // device and not to a model or a port.
    QCOMPARE(KeyOf(tablet->m_pXmlData->RemoteList.front()->DevKey), QString("M0123456789ab"));
    QCOMPARE(tablet->m_SubDevices.front().Kind, std::uint16_t(0x0105));
    // Comparing the whole list shows that the start report was sent exactly once and that no other
    // report went out before or after it.
    QCOMPARE(SimulatedTablets::writtenHex(*device), QStringList{SimulatedTablets::report("02b004")});
    QVERIFY(!discovery.PenDisplayFound());
}

void GuideDevicesTest::sixthDeviceIsNotOpened()
{
    SimulatedTablets::Identity remote;
    remote.type = 32;
    std::vector<std::shared_ptr<platform::SimulatedHidDevice>> devices;
    for (int i = 0; i < 6; ++i) {
        // Each remote gets its own address and, through the instance, its own path, so no device
        // can be taken for another and the slot count alone decides.
        remote.address[5] = char(i);
        devices.push_back(SimulatedTablets::addDevice(PathOf(kRemotePid, 0x10 + i), remote));
    }
    DeviceDiscovery discovery;
    QVERIFY(discovery.EnmuTabeltDevice());
    QCOMPARE(UsedSlots(), kTabletSlotCount);
    // The scan has to look for a free slot before it opens a device: the sixth one sees no open
    // call at all, not one that is closed again.
    QCOMPARE(devices.back()->openCalls(), 0);
    QVERIFY(devices.back()->writtenReports().empty());
    QCOMPARE(DeviceDiscovery::GetFreeTabletSlot(), -1);
}

void GuideDevicesTest::descriptorSizes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<int>("lpi");
    QTest::addColumn<int>("maxX");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    // Width and height are hundredths of an inch: 52324 / 5080 * 100 gives 1030 and 29600 / 5080 *
    // 100 gives 582, both cut to whole numbers. A resolution of 0 or below gives the same sizes as
    // 5080, so it neither divides by zero nor turns a size negative.
    QTest::newRow("5080 lpi") << 16 << true << 5080 << 52324 << 1030 << 582;
    QTest::newRow("resolution 0") << 16 << true << 0 << 52324 << 1030 << 582;
    QTest::newRow("resolution -100") << 16 << true << -100 << 52324 << 1030 << 582;
    // The test sends the same 52324 x 29600 descriptor for every readable row, yet these types end
    // with a MaxX of 35600: their size comes from the type and not from the descriptor.
    QTest::newRow("small tablet") << 17 << true << 5080 << 35600 << 700 << 397;
    QTest::newRow("small tablet, resolution -1") << 20 << true << -1 << 35600 << 700 << 397;
    QTest::newRow("unreadable descriptor") << 16 << false << 0 << 0 << 0 << 0;
}

void GuideDevicesTest::descriptorSizes()
{
    QFETCH(int, type);
    QFETCH(bool, readable);
    QFETCH(int, lpi);
    QFETCH(int, maxX);
    QFETCH(int, width);
    QFETCH(int, height);
    // Entry 0 is the rectangle around both screens: from -1280 to 1920 is 3200 wide, and the
    // taller screen gives 1080. The new record's screen area is compared with it below, negative
    // left edge included.
    guide::g_ScreenTable.Rects[0] = QRect(-1280, 0, 3200, 1080);
    guide::g_ScreenTable.Rects[1] = QRect(-1280, 0, 1280, 1024);
    guide::g_ScreenTable.Rects[2] = QRect(0, 0, 1920, 1080);
    guide::g_ScreenTable.DisplayCount = 2;
    SimulatedTablets::Identity pen;
    pen.type = quint8(type);
    // The cast keeps the low 16 bits: -100 is sent as 65436, which a signed 16-bit reading turns
    // back into -100. The empty descriptor stands for a device that does not answer, and such a
    // tablet must still open and get a record.
    pen.descriptor = readable ? SimulatedTablets::descriptor(52324, 29600, 8191, quint16(lpi))
                              : std::vector<std::uint8_t>{};
    const auto device = SimulatedTablets::addDevice(PathOf(kTabletPid, 1), pen);

    DeviceDiscovery discovery;
    QSignalSpy connects(&discovery, &DeviceDiscovery::PenTabletDeviceConnect);
    QVERIFY(discovery.EnmuTabeltDevice());
    CTablet* tablet = g_tablets[0];
    QVERIFY(tablet && tablet->IsOpen());
    QCOMPARE(connects.count(), 1);
    QCOMPARE(int(tablet->m_DeviceAttributes.MaxX), maxX);
    QCOMPARE(int(tablet->m_DeviceAttributes.Width), width);
    QCOMPARE(int(tablet->m_DeviceAttributes.Height), height);
    // The new element's zero areas are filled: the tablet's size and the whole desktop.
    const guide::TABLETXMLDATA* record = tablet->GetTabletXmlData();
    QVERIFY(record);
    QCOMPARE(int(record->TW), width);
    QCOMPARE(int(record->TH), height);
    QCOMPARE(QRect(record->SX, record->SY, record->SW, record->SH), QRect(-1280, 0, 3200, 1080));
    QCOMPARE(SimulatedTablets::writtenHex(*device), QStringList{SimulatedTablets::report("02b004")});
}

void GuideDevicesTest::receiverLinkReports()
{
    SimulatedTablets::Identity dongle;
    dongle.type = 128;
    const QString path = PathOf(kTabletPid, 3);
    const auto device = SimulatedTablets::addDevice(path, dongle);
    SimulatedReceiver receiver;
    receiver.attach(*device);

    DeviceDiscovery discovery;
    QSignalSpy connects(&discovery, &DeviceDiscovery::RemoteDeviceConnect);
    QSignalSpy caseChanges(&discovery, &DeviceDiscovery::DeviceCaseChanged);
    QThread* connectThread = nullptr;
    connect(&discovery, &DeviceDiscovery::RemoteDeviceConnect, this,
            [&connectThread] { connectThread = QThread::currentThread(); });
    QVERIFY(discovery.EnmuTabeltDevice());
    CTablet* tablet = g_tablets[0];
    QVERIFY(tablet);
    // A receiver is asked for its list of linked devices and is not started like a tablet, so the
    // request is the only report written and no sub-device exists until a link is reported.
    QCOMPARE(receiver.listRequests(), 1);
    QCOMPARE(SimulatedTablets::writtenHex(*device), QStringList{SimulatedTablets::report("02b801")});
    QVERIFY(tablet->m_SubDevices.isEmpty());

    // A remote links in slot 1: added on the GUI thread and started at its address.
    device->queueInputReport(SimulatedReceiver::linkReport(0x02, 1, 32, kLinkedAddress));
    QTRY_COMPARE(connects.count(), 1);
    QCOMPARE(connectThread, QThread::currentThread());
    // The signal carries the type of the receiver, 128, and not the 32 of the remote that linked
    // through it.
    QCOMPARE(connects.at(0).at(1).value<short>(), short(128));
    QCOMPARE(tablet->m_pXmlData->RemoteList.size(), std::size_t(1));
    QCOMPARE(KeyOf(tablet->m_pXmlData->RemoteList.front()->DevKey), QString("M010203040506"));
    QCOMPARE(tablet->m_SubDevices.size(), 1);
    QCOMPARE(tablet->m_SubDevices.front().Kind, std::uint16_t(0x0108));
    QCOMPARE(tablet->DongleSlot(1).bLinked, std::uint8_t(1));
    // The start report for a linked remote carries its address behind the command, because the
    // receiver has several slots; a remote on its own cable gets the command alone.
    QCOMPARE(SimulatedTablets::writtenHex(*device).last(), SimulatedTablets::report("02b004", "010203040506"));

    // Other slots, a short report and a second report of the same link change nothing.
    const int written = int(device->writtenReports().size());
    // Slots 0 and 3 lie outside the two a receiver has here, 1 and 2. Their addresses differ from
    // the linked one, so a wrongly accepted report would show as an additional record.
    device->queueInputReport(SimulatedReceiver::linkReport(0x02, 0, 32, QByteArray::fromHex("0a0203040506")));
    device->queueInputReport(SimulatedReceiver::linkReport(0x02, 3, 32, QByteArray::fromHex("0b0203040506")));
    auto cut = SimulatedReceiver::linkReport(0x02, 2, 32, QByteArray::fromHex("0c0203040506"));
    // Slot 2 itself is usable, as secondPenTabletIsRefused shows, so only the missing bytes can be
    // the reason why it stays invalid.
    cut.resize(15);
    device->queueInputReport(cut);
    device->queueInputReport(SimulatedTablets::bytes("02b4010002"));   // 5 bytes: no light value
    // That nothing happened can only be checked once the reader has passed all the reports above;
    // the marker makes sure of that without a fixed delay.
    QVERIFY(WaitForLightValue(tablet, *device, 9));
    QCOMPARE(tablet->m_SubDevices.size(), 1);
    QCOMPARE(tablet->m_pXmlData->RemoteList.size(), std::size_t(1));
    QCOMPARE(int(device->writtenReports().size()), written);
    QCOMPARE(tablet->DongleSlot(2).bValid, std::uint8_t(0));

    device->queueInputReport(SimulatedReceiver::linkReport(0x02, 1, 32, kLinkedAddress));
    QVERIFY(WaitForLightValue(tablet, *device, 10));
    QCOMPARE(tablet->m_SubDevices.size(), 1);
    QCOMPARE(tablet->m_pXmlData->RemoteList.size(), std::size_t(1));
    QCOMPARE(connects.count(), 1);

    // The unlink frees the record.
    device->queueInputReport(SimulatedReceiver::linkReport(0x01, 1, 32, kLinkedAddress));
    // The reader receives the unlink on its own thread, so the test has to run the event loop
    // until the change has arrived before it looks at the lists.
    QTRY_COMPARE(caseChanges.count(), 1);
    QVERIFY(tablet->m_SubDevices.isEmpty());
    QVERIFY(tablet->m_pXmlData->RemoteList.empty());
    QCOMPARE(tablet->DongleSlot(1).bLinked, std::uint8_t(0));
}

void GuideDevicesTest::secondPenTabletIsRefused()
{
    SimulatedTablets::Identity dongle;
    dongle.type = 128;
    const auto device = SimulatedTablets::addDevice(PathOf(kTabletPid, 4), dongle);
    SimulatedReceiver receiver;
    // Both slots are filled before the receiver is attached, so the scan's list request is
    // answered with two pen tablets at once.
    receiver.setSlot(1, 16, QByteArray::fromHex("aa0000000001"));
    receiver.setSlot(2, 16, QByteArray::fromHex("aa0000000002"));
    receiver.attach(*device);

    LogCapture log;
    DeviceDiscovery discovery;
    QSignalSpy connects(&discovery, &DeviceDiscovery::PenTabletDeviceConnect);
    QSignalSpy caseChanges(&discovery, &DeviceDiscovery::DeviceCaseChanged);
    QVERIFY(discovery.EnmuTabeltDevice());
    CTablet* tablet = g_tablets[0];
    // Both tablets are kept as sub-devices, but only the first gets the record and the signal. The
    // logged line says that only one tablet may be added, and the key checked below is that of
    // slot 1.
    QTRY_COMPARE(tablet->m_SubDevices.size(), 2);
    QCOMPARE(connects.count(), 1);
    QVERIFY(log.all().contains("只允许添加一个Tablet"));
    QVERIFY(tablet->GetTabletXmlData());
    QCOMPARE(KeyOf(tablet->GetTabletXmlData()->DevKey), QString("Maa0000000001"));

    // Unplugged: the record is freed, the window told, the slot emptied.
    discovery.WatchDeviceEvents(platform::WindowHandle{});
    platform::SimulatedHidBus::instance().remove(PathOf(kTabletPid, 4).toStdString());
    QTRY_COMPARE(UsedSlots(), 0);
    QCOMPARE(caseChanges.count(), 1);
}

void GuideDevicesTest::penDisplay16GetsNoRecord()
{
    SimulatedTablets::Identity display;
    display.type = 50;
    const auto device = SimulatedTablets::addDevice(PathOf(kDisplayPid, 5), display);
    DeviceDiscovery discovery;
    QSignalSpy connects(&discovery, &DeviceDiscovery::PenTabletDeviceConnect);
    QVERIFY(discovery.EnmuTabeltDevice());
    QVERIFY(discovery.PenDisplayFound());
    CTablet* tablet = g_tablets[0];
    QVERIFY(tablet && tablet->IsOpen());
    QCOMPARE(tablet->m_SubDevices.size(), 1);
    // This display is opened, listed and started like the others, but it has no record and no
    // signal goes out. Code that asks for the record must therefore expect null even while the
    // tablet is open.
    QVERIFY(!tablet->GetTabletXmlData());
    QCOMPARE(connects.count(), 0);
    QCOMPARE(SimulatedTablets::writtenHex(*device), QStringList{SimulatedTablets::report("02b004")});
}

void GuideDevicesTest::removalMatchesTheWholePath()
{
    SimulatedTablets::Identity remote;
    remote.type = 33;
    DeviceDiscovery discovery;
    QSignalSpy caseChanges(&discovery, &DeviceDiscovery::DeviceCaseChanged);
    discovery.WatchDeviceEvents(platform::WindowHandle{});

    // Arrival through the bus opens it.
    QVERIFY(!discovery.EnmuTabeltDevice());
    // The scan before this found an empty bus, so the slot that fills next can only come from the
    // arrival notice.
    const auto arrived = SimulatedTablets::addDevice(PathOf(kRemotePid, 8), remote);
    QTRY_COMPARE(UsedSlots(), 1);
    QCOMPARE(g_tablets[0]->m_DeviceAttributes.DevicePath, PathOf(kRemotePid, 8));
    QVERIFY(!discovery.PenDisplayFound());

    // Part of the path, another class or another vendor free nothing; the whole path in
    // another case does.
    const std::string whole = PathOf(kRemotePid, 8).toStdString();
    using platform::NativeEvent;
    // The first 40 characters are a true beginning of the path, so a comparison by prefix or by
    // part would close the tablet here.
    discovery.HandleNativeEvent(NativeEvent::deviceRemoval(platform::kHidInterfaceClass, whole.substr(0, 40)));
    discovery.HandleNativeEvent(NativeEvent::deviceRemoval("{E6F07B5F-EE97-4A90-B076-33F57BF4EAA7}", whole));
    QCOMPARE(UsedSlots(), 1);
    discovery.HandleNativeEvent(NativeEvent::deviceRemoval(platform::kHidInterfaceClass,
                                                           PathOf(kRemotePid, 8).toUpper().toStdString()));
    QCOMPARE(UsedSlots(), 0);
    QCOMPARE(caseChanges.count(), 1);
    // The removal was only announced and the device is still on the bus, so the stop report
    // written while closing can be seen as the last one.
    QCOMPARE(SimulatedTablets::writtenHex(*arrived).last(), SimulatedTablets::report("02b002"));
}

void GuideDevicesTest::openFailureWarnsOnce()
{
    SimulatedTablets::Identity pen;
    const auto device = SimulatedTablets::addDevice(PathOf(kTabletPid, 9), pen);
    device->failNextOpens(2);   // the layer tries a failed open once more
    DeviceDiscovery discovery;
    QVERIFY(!discovery.EnmuTabeltDevice());
    // Both failed attempts belong to one open, so the user sees a single warning and not one for
    // each try.
    QCOMPARE(m_nWarnings, 1);
    QCOMPARE(m_WarningTitle, QString("warning"));
    QCOMPARE(m_WarningText, QString("You need to use root permissions to run the driver."));
    QCOMPARE(UsedSlots(), 0);
    QVERIFY(device->writtenReports().empty());
}

void GuideDevicesTest::closeDeviceStopsTheReader()
{
    SimulatedTablets::Identity pen;
    const auto device = SimulatedTablets::addDevice(PathOf(kTabletPid, 10), pen);
    DeviceDiscovery discovery;
    QVERIFY(discovery.EnmuTabeltDevice());
    CTablet* tablet = g_tablets[0];
    QVERIFY(tablet->m_pDeviceThread && tablet->m_pDeviceThread->isRunning());
    tablet->CloseDevice();
    QVERIFY(!tablet->m_pDeviceThread);
    QVERIFY(!tablet->IsOpen());
    QVERIFY(!tablet->GetTabletXmlData());
    // Start and then stop, each once: the stop report has to go out while the device is still
    // open.
    QCOMPARE(SimulatedTablets::writtenHex(*device),
             (QStringList{SimulatedTablets::report("02b004"), SimulatedTablets::report("02b002")}));
    // Closed: nothing more is written, nothing saved.
    tablet->CloseDevice();
    tablet->SaveAllConfig();
    QVERIFY(!tablet->SaveAppList());
    QCOMPARE(device->writtenReports().size(), std::size_t(2));
}

// A device taken off the bus while nobody hears of it (no device notifications): its reads
// fail, and the reader ends at once instead of reading on; the removal heard later closes the
// device object with its reader already stopped.
void GuideDevicesTest::readerEndsWhenTheDeviceGoes()
{
    SimulatedTablets::Identity pen;
    const QString path = PathOf(kTabletPid, 11);
    const auto device = SimulatedTablets::addDevice(path, pen);
    DeviceDiscovery discovery;
    QVERIFY(discovery.EnmuTabeltDevice());
    CTablet* tablet = g_tablets[0];
    QVERIFY(tablet->m_pDeviceThread && tablet->m_pDeviceThread->isRunning());
    // The reader must have begun to read before the device goes; otherwise the thread could end
    // for another reason and the test would not cover a read that fails.
    QTRY_VERIFY(device->readCalls() > 0);

    // The capture starts before the removal, because the reader may log its last line from its own
    // thread right after it.
    LogCapture log;
    platform::SimulatedHidBus::instance().remove(path.toStdString());
    device->setRemoved(true);
    // The finished thread object stays with the tablet until the device is closed, which is why
    // the pointer can still be used here.
    QTRY_VERIFY(tablet->m_pDeviceThread->isFinished());
    // Taken after the reader has ended, so the comparison at the end shows that closing the device
    // object does not read from it again.
    const int reads = device->readCalls();
    QVERIFY(log.info().filter("DeviceThread: reading the device failed, the reader ends").size() == 1);

    // This discovery was never told to watch device events, so the notice is handed to it
    // directly. It must close a tablet whose reader has already ended without waiting for it
    // forever.
    discovery.HandleNativeEvent(platform::NativeEvent::deviceRemoval(platform::kHidInterfaceClass, path.toStdString()));
    QCOMPARE(UsedSlots(), 0);
    QCOMPARE(device->readCalls(), reads);
}

// The class is declared only in this source, so a runner gets the test as a QObject and needs no
// header for it. The caller owns the object, and QObject's virtual destructor deletes it properly.
std::unique_ptr<QObject> NewGuideDevicesTest()
{
    return std::make_unique<GuideDevicesTest>();
}
#include "tst_guidedevices.moc"
