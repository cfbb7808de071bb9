// The settings window's hot plug and system notifications: the service events on arrivals,
// removal with the hand-over of a page to a receiver that still reaches the device, the
// receiver's removal, a device at a path longer than DevicePath, resume from sleep, the
// display change and its timer, the session agent's foreground reports and the X11 desktop's,
// and the device pages dropping their record pointers when the records are freed.
//
// The devices are CTablets put in their slots by hand (WindowDevices.h) or simulated devices
// on the simulated HID bus, which tells the window of their arrival and removal; the program's
// own simulated devices (SimulatedDevices) are unplugged while the pressure dialog, the Key
// Pod's keystroke dialog or the pairing dialog runs. The service's
// events are made here, as the service makes them. HOME and STYLORA_REGISTRY_DIR point into a
// temporary folder.

#include "app/window/MainWindow.h"
#include "app/window/JingXiMode.h"
#include "app/window/form/Ui_MainWindow.h"
#include "app/startup/ProgramStart.h"
#include "engine/action/ActionCode.h"
#include "engine/action/CAction.h"
#include "engine/action/ForegroundApp.h"
#include "engine/devices/CTablet.h"
#include "engine/devices/ScreenTables.h"
#include "engine/devices/ServiceEvents.h"
#include "engine/devices/TabletSlots.h"
#include "platform/NamedEvent.h"
#include "platform/NativeEvent.h"
#include "platform/Registry.h"
#include "platform/SimulatedHidBus.h"
#include "platform/SystemNotifications.h"
#include "platform/WindowSystem.h"
#include "platform/HidEnumerator.h"
#include "platform/InputInjector.h"
#include "platform/InputRecord.h"
#include "records/RecordText.h"
#include "settings/CGlobalData.h"
#include "simulation/SimulatedDevices.h"
#include "simulation/SimulatedReceiver.h"
#include "tests/support/AppTestEnvironment.h"
#include "tests/app/WindowDevices.h"
#include "tests/app/WindowTestFixture.h"
#include "tests/support/SimulatedTabletDevices.h"
#include "tests/platform/XDesktopClient.h"
#include "tests/platform/XvfbDisplay.h"
#include "tests/app/WhenUp.h"
#include "tests/ui/functions/FunctionsTestUtil.h"
#include "ui/functions/QAppItemWidget.h"
#include "ui/pen/PenPressureDialog.h"
#include "ui/pen/PentabletWidget.h"
#include "ui/pen/QPrefenceItemWidget.h"
#include "ui/remote/NumberCombox.h"
#include "ui/remote/PairDevice.h"
#include "ui/remote/PairDeviceComfirDialog.h"
#include "ui/remote/RemoteWidget.h"
#include "ui/widgets/SettingMenuList.h"

#include <QApplication>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QEnterEvent>
#include <QListWidget>
#include <QMap>
#include <QMenu>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QPointer>
#include <QRegularExpression>
#include <QSlider>
#include <QStandardItemModel>
#include <QTimer>
#include <QtTest>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>

using namespace WindowDevices;
using platform::NativeEvent;
using platform::kHidInterfaceClass;

namespace {

// A stand-in device that is also listed in g_mapTabletNames, as an opened device is.
CTablet* PutListedTablet(MainWindow& window, int slot, int tabletType, const QString& path = QString())
{
    CTablet* tablet = PutTablet(window, slot, tabletType, path);
    g_mapTabletNames.insert(QStringLiteral("Stand-in"), tablet);
    return tablet;
}

const std::string kHid(kHidInterfaceClass);
const std::string kMonitorClass = "{E6F07B5F-EE97-4A90-B076-33F57BF4EAA7}";
const std::string kOtherVendorPath =
    "\\\\?\\HID#VID_056A&PID_0357&MI_02#8&2a&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}";

QString OwnPath(int instance, quint16 productId = 0x5201)
{
    return SimulatedTablets::interfacePath(productId, 2, instance);
}

// A receiver in slot 0 that has linked the Key Pod linkedId, then a Key Pod cabledId plugged in
// by cable in slot 1; their connect messages arrived.
struct ReceiverAndCable {
    CTablet* receiver;
    CTablet* cable;
};
ReceiverAndCable PutReceiverAndCable(MainWindow& window, quint8 linkedId, quint8 cabledId)
{
    CTablet* receiver = PutListedTablet(window, 0, DeviceType::Receiver, OwnPath(1, 0x5203));
    Arrive(receiver, 32, linkedId);
    CTablet* cable = PutListedTablet(window, 1, 32, OwnPath(2, 0x5202));
    Arrive(cable, 32, cabledId);
    return {receiver, cable};
}

bool Signalled(platform::NamedEvent& event)
{
    return event.wait(0) == platform::WaitResult::Signalled;
}

int Occupied()
{
    int count = 0;
    for (int slot = 0; slot < kTabletSlotCount; ++slot)
        count += InSlot(slot) ? 1 : 0;
    return count;
}

bool LogicalTableEmpty()
{
    QMutexLocker lock(&g_MappingMutex);
    for (const QRect& rect : g_LogicalScreenRects) {
        if (!rect.isNull())
            return false;
    }
    return true;
}

void Report(MainWindow& window, const QByteArray& path)
{
    const QByteArray bytes = path + '\0';
    window.HandleNativeEvent(NativeEvent::copyData(0, bytes.constData(), size_t(bytes.size())));
}

// The injected keys, "A2 down" (virtual key and direction); mouse input left out.
QStringList InjectedKeys()
{
    QStringList keys;
    for (const platform::InputRecord& record : platform::InputInjector::recordedInputs()) {
        if (record.type == platform::InputTypeKeyboard)
            keys << QString::asprintf("%02X %s", unsigned(record.keyboard.virtualKey),
                                      (record.keyboard.flags & platform::KeyEventKeyUp) ? "up" : "down");
    }
    return keys;
}

REMOTEXMLDATA* FirstRemote(CTablet* tablet)
{
    std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
    return tablet->m_pXmlData->RemoteList.value(0);
}

// The slot of the opened device at the address (6 bytes), -1 when none.
int SlotOf(const QByteArray& address)
{
    std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
    for (int slot = 0; slot < kTabletSlotCount; ++slot) {
        const CTablet* tablet = TabletSlots::at(slot);
        if (tablet && QByteArray(reinterpret_cast<const char*>(tablet->m_OwnSubDevice.Address), 6) == address)
            return slot;
    }
    return -1;
}

// The settings records of a device as bytes: its tablet record's current configuration, or
// its remote's current configuration.
QByteArray RecordBytes(int slot)
{
    std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
    const CTablet* tablet = TabletSlots::at(slot);
    if (!tablet || !tablet->m_pXmlData)
        return {};
    if (const TABLETXMLDATA* data = tablet->m_pXmlData->TabletData)
        return QByteArray(reinterpret_cast<const char*>(&data->CurrentConfig), sizeof data->CurrentConfig);
    if (const REMOTEXMLDATA* remote = tablet->m_pXmlData->RemoteList.value(0))
        return QByteArray(reinterpret_cast<const char*>(&remote->CurrentConfig), sizeof remote->CurrentConfig);
    return {};
}

// The pointer enters a Key Pod key's chooser and clicks it: its menu opens in the release.
void ClickChooser(NumberCombox& chooser)
{
    QWidget* frame = chooser.GetForm().NumberComboxWidget;
    const QPointF at(60, 20);
    QEnterEvent enter(at, at, frame->mapToGlobal(at));
    QApplication::sendEvent(frame, &enter);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, frame->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(frame, &event);
    }
}

} // namespace

class HotplugTest : public QObject, private WindowTestFixture {
    Q_OBJECT

public:
    explicit HotplugTest(const AppTestEnvironment& env) : WindowTestFixture(env) {}

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void serviceEventsFollowArrivals();
    void exitClearsEachSlotBeforeClosingItsDevice();
    void eventsThatChangeNothing_data();
    void eventsThatChangeNothing();
    void cabledTabletGoesOnThroughTheReceiver();
    void cabledRemoteStaysBoundToTheReceiver();
    void remotePairedBesideAnotherKeepsBothRecords();
    void linkReportedAgainChangesNothing();
    void receiverRemovalRemovesThePagesBehindIt();
    void deviceAtALongPathIsRemovedByItsRemoval();
    void resumeReopensEveryDeviceInOrder();
    void displayChangeRefillsOnceOnTheTimer();
    void foregroundReportsAndTheApplicationList();
    void foregroundCopyDataIsReadWithinItsSize_data();
    void foregroundCopyDataIsReadWithinItsSize();
    void settingsWindowInFrontReportsTheSelectedApplication();
    void desktopForegroundSwitchesTheApplication();
    void remoteDefaultGroup_data();
    void remoteDefaultGroup();
    void freedRecordsLeaveNoPointerInThePages_data();
    void freedRecordsLeaveNoPointerInThePages();
    void heldKeyReleasedWhenItsDeviceGoes_data();
    void heldKeyReleasedWhenItsDeviceGoes();
    void unplugWithADialogOpen_data();
    void unplugWithADialogOpen();

private:
    void SetOtherDriverInstalled(bool installed);
    std::shared_ptr<platform::SimulatedHidDevice> Plug(const QString& path, quint8 type, quint8 id);

    platform::NamedEvent m_WacomConnect;
    platform::NamedEvent m_DravikConnect;
    platform::NamedEvent m_DriverOpen;
};

void HotplugTest::initTestCase()
{
    QVERIFY(SetUpWindowTests(HostHidDevices::LeftOut));
    // As the service does at its start.
    using platform::NamedEvent;
    m_WacomConnect = NamedEvent::create(ServiceEvents::WacomConnectName, NamedEvent::Reset::Auto);
    m_DravikConnect = NamedEvent::create(ServiceEvents::DravikConnectName, NamedEvent::Reset::Auto);
    m_DriverOpen = NamedEvent::create(ServiceEvents::DriverOpenName, NamedEvent::Reset::Auto);
    QVERIFY(m_WacomConnect.isValid() && m_DravikConnect.isValid() && m_DriverOpen.isValid());
}

void HotplugTest::init()
{
    UseNewStore();
    g_bWacomConnectSignalled = false;
    g_bForegroundOutsideList = false;
    ForegroundApp::set(QString());
    CGlobalData::g_Applist.clear();
}

void HotplugTest::cleanup()
{
    DropDevices();
    SetOtherDriverInstalled(false);
    platform::WindowSystem::setSimulatedForTesting(false);
    platform::WindowSystem::clearForTesting();
    for (platform::NamedEvent* event : {&m_WacomConnect, &m_DravikConnect, &m_DriverOpen})
        event->reset();
}

void HotplugTest::SetOtherDriverInstalled(bool installed)
{
    using platform::Registry;
    if (installed)
        Registry::writeString(platform::RegHive::LocalMachine, ServiceEvents::OtherDriverKey, "DisplayVersion",
                              "6.4.2-1", platform::RegView::Force64);
    else
        Registry::deleteValue(platform::RegHive::LocalMachine, ServiceEvents::OtherDriverKey, "DisplayVersion",
                              platform::RegView::Force64);
}

std::shared_ptr<platform::SimulatedHidDevice> HotplugTest::Plug(const QString& path, quint8 type, quint8 id)
{
    SimulatedTablets::Identity identity;
    identity.type = type;
    identity.address = QByteArray::fromHex("0000000000") + char(id);
    m_BusPaths.push_back(path.toStdString());
    return SimulatedTablets::addDevice(path, identity);
}

void HotplugTest::serviceEventsFollowArrivals()
{
    SetOtherDriverInstalled(true);
    MainWindow window;
    QVERIFY(window.WacomDriverInstalled());
    const auto otherVendorArrives = [&] { window.HandleNativeEvent(NativeEvent::deviceArrival(kHid, kOtherVendorPath)); };

    // Told once, however often the other vendor's device arrives.
    otherVendorArrives();
    QVERIFY(Signalled(m_WacomConnect));
    otherVendorArrives();
    QVERIFY(!Signalled(m_WacomConnect));

    // One of this system's devices arrives on the bus and gets a slot.
    const QString own = OwnPath(1);
    Plug(own, 16, 0x61);
    QTRY_VERIFY(InSlot(0));
    QCOMPARE(InSlot(0)->m_strFullDevicePath, own);
    QVERIFY(Signalled(m_DravikConnect));
    QVERIFY(!Signalled(m_WacomConnect));
    // While it is open the other vendor's arrival is not told.
    otherVendorArrives();
    QVERIFY(!Signalled(m_WacomConnect));

    // Unplugged: none is open again, and the other vendor's arrival is told again.
    platform::SimulatedHidBus::instance().remove(own.toStdString());
    QTRY_VERIFY(!InSlot(0));
    QVERIFY(g_mapTabletNames.isEmpty());
    otherVendorArrives();
    QVERIFY(Signalled(m_WacomConnect));
    QVERIFY(!Signalled(m_DravikConnect));
}

// At exit each device leaves its slot before it is closed: when its stop command goes out,
// the action thread can no longer reach it.
void HotplugTest::exitClearsEachSlotBeforeClosingItsDevice()
{
    auto window = std::make_unique<MainWindow>();
    const DeviceReport stop = DeviceCommand::stop();
    std::vector<std::shared_ptr<platform::SimulatedHidDevice>> devices;
    for (quint8 id : {0x66, 0x67})
        devices.push_back(Plug(OwnPath(id), 16, id));
    QTRY_VERIFY(InSlot(0) && InSlot(1));

    QStringList stops;   // per stop command, in closing order: the slots still holding a device
    for (const auto& device : devices) {
        device->setReplyHandler([&](const std::vector<std::uint8_t>& bytes) {
            if (bytes.size() >= stop.size() && std::equal(stop.begin(), stop.end(), bytes.begin())) {
                QStringList held;
                std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
                for (int slot = 0; slot < kTabletSlotCount; ++slot) {
                    if (TabletSlots::at(slot))
                        held << QString::number(slot);
                }
                stops << held.join(',');
            }
            return std::vector<std::vector<std::uint8_t>>{};
        });
    }
    window.reset();
    QCOMPARE(stops, (QStringList{ QStringLiteral("1"), QString() }));
    for (const auto& device : devices)
        device->setReplyHandler({});
}

void HotplugTest::eventsThatChangeNothing_data()
{
    QTest::addColumn<bool>("removal");
    QTest::addColumn<QString>("interfaceClass");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("standIns"); // stand-ins in slots 0.., opened at OwnPath(0x70 + slot)

    const QString hid = QString::fromStdString(kHid);
    QTest::newRow("arrival with all five slots taken") << false << hid << OwnPath(2) << 5;
    QTest::newRow("other vendor's arrival of another interface class")
        << false << QString::fromStdString(kMonitorClass) << QString::fromStdString(kOtherVendorPath) << 0;
    QTest::newRow("arrival of an unknown product") << false << hid << OwnPath(3, 0x7777) << 0;
    QTest::newRow("arrival of another vendor's device") << false << hid << QStringLiteral("\\\\?\\HID#VID_1234&PID_0001") << 0;
    QTest::newRow("removal of a path no slot holds") << true << hid << OwnPath(4) << 2;
    QTest::newRow("removal of a path's beginning") << true << hid << OwnPath(0x70).left(40) << 1;
    QTest::newRow("removal of another interface class")
        << true << QString::fromStdString(kMonitorClass) << OwnPath(0x70) << 1;
}

// Nothing is opened or closed and no service event is set; only log lines are written.
void HotplugTest::eventsThatChangeNothing()
{
    QFETCH(bool, removal);
    QFETCH(QString, interfaceClass);
    QFETCH(QString, path);
    QFETCH(int, standIns);
    SetOtherDriverInstalled(true);
    MainWindow window;
    QList<CTablet*> before;
    for (int slot = 0; slot < standIns; ++slot)
        before << PutListedTablet(window, slot, 16, OwnPath(0x70 + slot));
    QSignalSpy dongle(&window, &MainWindow::DongleConnect);

    const std::string cls = interfaceClass.toStdString(), at = path.toStdString();
    window.HandleNativeEvent(removal ? NativeEvent::deviceRemoval(cls, at) : NativeEvent::deviceArrival(cls, at));
    Settle();

    QCOMPARE(Occupied(), standIns);
    for (int slot = 0; slot < standIns; ++slot)
        QCOMPARE(InSlot(slot), before[slot]);
    QVERIFY(!Signalled(m_WacomConnect));
    QVERIFY(!Signalled(m_DravikConnect));
    QVERIFY(dongle.isEmpty());
}

void HotplugTest::cabledTabletGoesOnThroughTheReceiver()
{
    MainWindow window;
    QListWidget* list = window.form()->listWidget_left;
    CTablet* wired = PutListedTablet(window, 0, 16, OwnPath(1));
    Arrive(wired, 16, 0xa1);
    CTablet* receiver = PutListedTablet(window, 1, DeviceType::Receiver, OwnPath(2, 0x5203));
    Arrive(receiver, 16, 0xa1);
    QCOMPARE(window.pentabletWidgets().size(), 1);
    QCOMPARE(window.pentabletWidgets().first()->GetTablet(), wired);
    m_Store.calls.clear();

    // The cable is pulled (the system may report the path in other case).
    window.HandleNativeEvent(NativeEvent::deviceRemoval(kHid, OwnPath(1).toUpper().toStdString()));
    QVERIFY(!InSlot(0));
    QCOMPARE(InSlot(1), receiver);
    QCOMPARE(window.pentabletWidgets().size(), 1);
    PentabletWidget* page = window.pentabletWidgets().first();
    QCOMPARE(page->GetTablet(), receiver);
    QCOMPARE(page->GetTabletIndex(), 1);
    QCOMPARE(window.currentTablet(), receiver);
    // Its settings are loaded again through the receiver.
    QCOMPARE(m_Store.calls, QStringList{QStringLiteral("load M0000000000a1")});
    QVERIFY(page->CurrentAppConfig());
    QCOMPARE(list->item(1)->text(), QStringLiteral("Tablet a1"));
    QCOMPARE(window.pageOfItem(list->item(1)), page);
    QCOMPARE(window.form()->tabWidget->widget(1), page);
    QCOMPARE(window.homeCellList().size(), 3);
    QCOMPARE(window.homeCellList().first().owner, list->item(1));
    QCOMPARE(window.form()->preference_items->count(), 1);
    QVERIFY(!window.largePenItem()->isHidden());
    QCOMPARE(list->currentItem(), window.homeItem());
    QCOMPARE(g_mapTabletNames.size(), 1);
}

void HotplugTest::cabledRemoteStaysBoundToTheReceiver()
{
    MainWindow window;
    const auto [receiver, cable] = PutReceiverAndCable(window, 0xe1, 0xe1);
    QCOMPARE(window.remoteWidgets().size(), 1);
    RemoteWidget* page = window.remoteWidgets().first();
    REMOTEXMLDATA* pageRecord = page->GetRemoteXmlData();
    QCOMPARE(page->GetTabletIndex(), 1);

    window.HandleNativeEvent(NativeEvent::deviceRemoval(kHid, OwnPath(2, 0x5202).toStdString()));
    QVERIFY(!InSlot(1));
    QCOMPARE(window.remoteWidgets(), QList<RemoteWidget*>{page});
    QCOMPARE(page->GetTabletIndex(), 0);
    QCOMPARE(page->GetRemoteXmlData(), pageRecord);
    QCOMPARE(FirstRemote(receiver), pageRecord);
    {
        std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
        QCOMPARE(receiver->m_pXmlData->RemoteList.size(), 1);
    }
    QCOMPARE(window.homeCellList().size(), 1);
    QVERIFY(window.form()->listWidget_left->isEnabled());
}

// A cabled Key Pod paired to the receiver's second slot while another Key Pod is linked in the
// first (the pairing itself: both plugged in): the cabled one's page and record move to the
// receiver, and the first Key Pod's record stays with it, where its keys and replies find it.
void HotplugTest::remotePairedBesideAnotherKeepsBothRecords()
{
    MainWindow window;
    const auto [receiver, cable] = PutReceiverAndCable(window, 0xe1, 0xe2);
    QCOMPARE(window.remoteWidgets().size(), 2);
    RemoteWidget* first = window.remoteWidgets().at(0);
    RemoteWidget* second = window.remoteWidgets().at(1);
    REMOTEXMLDATA* firstRecord = first->GetRemoteXmlData();
    REMOTEXMLDATA* secondRecord = second->GetRemoteXmlData();
    QCOMPARE(first->GetTabletIndex(), 0);
    QCOMPARE(second->GetTabletIndex(), 1);

    Arrive(receiver, 32, 0xe2);
    QCOMPARE(window.remoteWidgets(), (QList<RemoteWidget*>{first, second}));
    QCOMPARE(first->GetRemoteXmlData(), firstRecord);
    QCOMPARE(second->GetRemoteXmlData(), secondRecord);
    QCOMPARE(first->GetTabletIndex(), 0);
    QCOMPARE(second->GetTabletIndex(), 0);
    {
        std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
        QCOMPARE(receiver->m_pXmlData->RemoteList, (QList<REMOTEXMLDATA*>{firstRecord, secondRecord}));
        QCOMPARE(cable->m_pXmlData->RemoteList.size(), 1);
        REMOTEXMLDATA* cableRecord = cable->m_pXmlData->RemoteList.first();
        QVERIFY(cableRecord != firstRecord && cableRecord != secondRecord);
        QCOMPARE(RecordText(cableRecord->key), RecordText(secondRecord->key));
    }

    // The cable pulled: both pages stay with the receiver.
    window.HandleNativeEvent(NativeEvent::deviceRemoval(kHid, OwnPath(2, 0x5202).toStdString()));
    QVERIFY(!InSlot(1));
    QCOMPARE(window.remoteWidgets(), (QList<RemoteWidget*>{first, second}));
    {
        std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
        QCOMPARE(receiver->m_pXmlData->RemoteList, (QList<REMOTEXMLDATA*>{firstRecord, secondRecord}));
    }
}

// The receiver reports a Key Pod linked again that it had linked before and not lost (a report
// repeated, a device waking): no second page, and the page keeps its record, which loading the
// settings again would have replaced and freed under it.
void HotplugTest::linkReportedAgainChangesNothing()
{
    MainWindow window;
    CTablet* receiver = PutListedTablet(window, 0, DeviceType::Receiver, OwnPath(1, 0x5203));
    Arrive(receiver, 32, 0xe1);
    Arrive(receiver, 32, 0xe2);
    QCOMPARE(window.remoteWidgets().size(), 2);
    REMOTEXMLDATA* first = window.remoteWidgets().at(0)->GetRemoteXmlData();
    REMOTEXMLDATA* second = window.remoteWidgets().at(1)->GetRemoteXmlData();

    Arrive(receiver, 32, 0xe1);
    QCOMPARE(window.remoteWidgets().size(), 2);
    QCOMPARE(window.remoteWidgets().at(0)->GetRemoteXmlData(), first);
    {
        std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
        QCOMPARE(receiver->m_pXmlData->RemoteList, (QList<REMOTEXMLDATA*>{first, second}));
        QCOMPARE(receiver->m_SubDevices.size(), 2);
    }
    QCOMPARE(window.homeCellList().size(), 2);

    // Its link going down still takes its page away.
    receiver->RemoveSubDevice(Sub(32, 0xe1));
    Settle();
    QCOMPARE(window.remoteWidgets().size(), 1);
    QCOMPARE(window.remoteWidgets().at(0)->GetRemoteXmlData(), second);
}

void HotplugTest::receiverRemovalRemovesThePagesBehindIt()
{
    MainWindow window;
    QListWidget* list = window.form()->listWidget_left;
    const auto shownRows = [list] {
        QStringList shown;
        for (int row = 0; row < list->count(); ++row) {
            if (!list->item(row)->isHidden())
                shown << list->item(row)->text();
        }
        return shown;
    };
    const QStringList rowsBefore = shownRows();
    const int tabsBefore = window.form()->tabWidget->count();
    CTablet* receiver = PutListedTablet(window, 0, DeviceType::Receiver, OwnPath(1, 0x5203));
    Arrive(receiver, 16, 0xb1);
    Arrive(receiver, 32, 0xb2);
    QCOMPARE(window.pentabletWidgets().size(), 1);
    QCOMPARE(window.remoteWidgets().size(), 1);
    QSignalSpy dongle(&window, &MainWindow::DongleConnect);
    QSignalSpy vega(&window, &MainWindow::VegaDisConnect);
    // Precision mode is on for the pen behind the receiver.
    window.ReceivActionMsg(0, ActionCode::PrecisionMode, 0);
    QVERIFY(window.jingXiMode());

    window.HandleNativeEvent(NativeEvent::deviceRemoval(kHid, OwnPath(1, 0x5203).toStdString()));
    QVERIFY(!InSlot(0));
    QVERIFY(!window.jingXiMode());
    QVERIFY(window.pentabletWidgets().isEmpty());
    QVERIFY(window.remoteWidgets().isEmpty());
    QVERIFY(window.homeCellList().isEmpty());
    QCOMPARE(window.currentTablet(), nullptr);
    QCOMPARE(window.form()->tabWidget->count(), tabsBefore);
    QCOMPARE(dongle.size(), 1);
    QCOMPARE(dongle.first(), (QVariantList{false, 0}));
    QCOMPARE(vega.size(), 0);
    QVERIFY(window.preferencesItem()->isHidden());
    QVERIFY(!list->isEnabled());
    QCOMPARE(shownRows(), rowsBefore);
    QVERIFY(g_mapTabletNames.isEmpty());
}

void HotplugTest::deviceAtALongPathIsRemovedByItsRemoval()
{
    const QString path = QStringLiteral("\\\\?\\hid#vid_3b9e&pid_5201&mi_02#7&") + QString(220, QLatin1Char('b'))
        + QStringLiteral("&0&0001#{4d1e55b2-f16f-11cf-88cb-001111000030}");
    QCOMPARE(path.size(), 300);
    Plug(path, 16, 0xc1);
    MainWindow window;
    QTRY_VERIFY(InSlot(0));
    QTRY_COMPARE(window.pentabletWidgets().size(), 1);

    platform::SimulatedHidBus::instance().remove(path.toStdString());
    QTRY_VERIFY(!InSlot(0));
    QVERIFY(window.pentabletWidgets().isEmpty());
    QVERIFY(g_mapTabletNames.isEmpty());
}

void HotplugTest::resumeReopensEveryDeviceInOrder()
{
    const QStringList paths = {OwnPath(0x21), OwnPath(0x22, 0x5202), OwnPath(0x23)};
    Plug(paths[0], 16, 0x21);
    Plug(paths[1], 32, 0x22);
    Plug(paths[2], 17, 0x23);
    MainWindow window;
    QTRY_COMPARE(Occupied(), 3);
    QList<std::shared_ptr<QSignalSpy>> gone;
    for (int slot = 0; slot < 3; ++slot) {
        QCOMPARE(InSlot(slot)->m_strFullDevicePath, paths[slot]);
        gone << std::make_shared<QSignalSpy>(InSlot(slot), &QObject::destroyed);
    }
    QTRY_COMPARE(window.pentabletWidgets().size(), 2);
    QTRY_COMPARE(window.remoteWidgets().size(), 1);

    // Going to sleep closes nothing.
    window.HandleNativeEvent(NativeEvent::powerBroadcast(platform::kPowerQuerySuspend));
    for (const auto& spy : gone)
        QCOMPARE(spy->size(), 0);

    window.HandleNativeEvent(NativeEvent::powerBroadcast(platform::kPowerResumeAutomatic));
    for (const auto& spy : gone)
        QCOMPARE(spy->size(), 1);
    QCOMPARE(Occupied(), 3);
    for (int slot = 0; slot < 3; ++slot)
        QCOMPARE(InSlot(slot)->m_strFullDevicePath, paths[slot]);
    QCOMPARE(g_mapTabletNames.size(), 3);
    QTRY_COMPARE(window.pentabletWidgets().size(), 2);
    QTRY_COMPARE(window.remoteWidgets().size(), 1);
    for (PentabletWidget* page : window.pentabletWidgets())
        QVERIFY(page->GetTablet() == InSlot(0) || page->GetTablet() == InSlot(2));
}

void HotplugTest::displayChangeRefillsOnceOnTheTimer()
{
    MainWindow window;
    QVERIFY(!LogicalTableEmpty());
    window.HandleNativeEvent(NativeEvent::displayChange());
    QVERIFY(LogicalTableEmpty());
    QTimer* timer = window.displayChangeTimer();
    QVERIFY(timer);
    QVERIFY(timer->isActive());
    QVERIFY(timer->isSingleShot());
    QCOMPARE(timer->interval(), MainWindow::DisplayChangeDelayMs);
    QCOMPARE(MainWindow::DisplayChangeDelayMs, 1500);
    // A second change starts the same timer again.
    window.HandleNativeEvent(NativeEvent::displayChange());
    QCOMPARE(window.displayChangeTimer(), timer);
    Settle();
    QVERIFY(LogicalTableEmpty());

    // The timer runs out.
    QSignalSpy fired(timer, &QTimer::timeout);
    timer->stop();
    QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
    QCOMPARE(fired.size(), 1);
    QVERIFY(!LogicalTableEmpty());
}

void HotplugTest::foregroundReportsAndTheApplicationList()
{
    const QString listed = QStringLiteral("C:\\Program Files\\Paint\\paint.exe");
    const QString notListed = QStringLiteral("C:\\Windows\\notepad.exe");
    const QString alsoNotListed = QStringLiteral("C:\\Windows\\explorer.exe");
    MainWindow window;
    // Registered after the start (the window reads the list of config.xml when it starts).
    CGlobalData::g_Applist = {listed};
    QSignalSpy changes(&window, &MainWindow::CurAppChange);
    const struct {
        QString path;
        int changes;
    } steps[] = {{listed, 1}, {notListed, 2}, {alsoNotListed, 2}, {listed, 3}};
    for (const auto& step : steps) {
        Report(window, step.path.toLocal8Bit());
        QCOMPARE(ForegroundApp::current(), step.path);
        QCOMPARE(g_strForegroundApp, step.path);
        QCOMPARE(changes.size(), step.changes);
        QCOMPARE(g_bForegroundOutsideList, step.path != listed);
    }
}

void HotplugTest::foregroundCopyDataIsReadWithinItsSize_data()
{
    QTest::addColumn<QByteArray>("buffer");
    QTest::addColumn<int>("size"); // cbData
    QTest::addColumn<QString>("path");
    QTest::newRow("terminated") << QByteArray("C:\\a.exe\0", 9) << 9 << QStringLiteral("C:\\a.exe");
    QTest::newRow("no zero byte: cut at the size") << QByteArray("C:\\b.exeTRAILING") << 8 << QStringLiteral("C:\\b.exe");
    QTest::newRow("zero inside") << QByteArray("C:\\c.exe\0JUNK", 13) << 13 << QStringLiteral("C:\\c.exe");
    QTest::newRow("size 0") << QByteArray("C:\\d.exe") << 0 << QString();
}

void HotplugTest::foregroundCopyDataIsReadWithinItsSize()
{
    QFETCH(QByteArray, buffer);
    QFETCH(int, size);
    QFETCH(QString, path);
    MainWindow window;
    ForegroundApp::set(QStringLiteral("before"));
    window.HandleNativeEvent(NativeEvent::copyData(0, buffer.constData(), size_t(size)));
    QCOMPARE(ForegroundApp::current(), path);
}

void HotplugTest::settingsWindowInFrontReportsTheSelectedApplication()
{
    MainWindow window;
    platform::WindowSystem::setSimulatedForTesting(true);
    const auto handle = platform::WindowHandle(window.winId());
    platform::WindowSystem::addWindowForTesting(handle, 42, "Qt6QWindowIcon");
    platform::WindowSystem::setForegroundWindowForTesting(handle);
    Report(window, "C:\\Windows\\notepad.exe");
    QCOMPARE(ForegroundApp::current(), window.form()->widget_apps->GetCurItemName());
    QCOMPARE(ForegroundApp::current(), QAppItemWidget::OtherAppName);

    platform::WindowSystem::setForegroundWindowForTesting(handle + 1);
    Report(window, "C:\\Windows\\notepad.exe");
    QCOMPARE(ForegroundApp::current(), QStringLiteral("C:\\Windows\\notepad.exe"));
}

// The desktop's own foreground window (X11, on a virtual server of the test's) reaches the
// window through the desktop's notifications, as the session agent's report does on Windows.
void HotplugTest::desktopForegroundSwitchesTheApplication()
{
    int server = 0;
    const int number = platformtest::XvfbDisplay::launchAnother(server);
    if (number < 0)
        QSKIP("Xvfb does not start here");
    const bool hadDisplay = qEnvironmentVariableIsSet("DISPLAY");
    const QByteArray oldDisplay = qgetenv("DISPLAY");
    qputenv("DISPLAY", ":" + QByteArray::number(number));
    platform::WindowSystem::setSimulatedForTesting(true);
    platform::SystemNotifications::setWatchingForTesting(true);
    const auto restore = qScopeGuard([&] {
        platform::SystemNotifications::setWatchingForTesting(false);
        kill(server, SIGKILL);
        waitpid(server, nullptr, 0);
        if (hadDisplay)
            qputenv("DISPLAY", oldDisplay);
        else
            qunsetenv("DISPLAY");
    });
    const QString own = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    CGlobalData::g_Applist.append(own);

    platformtest::XDesktopClient client;
    QVERIFY(client.display());
    const unsigned long application = client.openWindow(0, 0);
    client.setProcessId(application, unsigned(getpid()));
    MainWindow window;
    QSignalSpy changes(&window, &MainWindow::CurAppChange);
    client.setActiveWindow(application);
    QTRY_COMPARE(ForegroundApp::current(), own);
    QTRY_COMPARE(changes.count(), 1);
}

void HotplugTest::remoteDefaultGroup_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("displayType"); // a pen display in another slot, 0: none
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("given");       // the remote's default group afterwards
    QTest::newRow("group 1") << 1 << 0 << 0 << 1;
    QTest::newRow("group 2 with a 16-inch pen display") << 2 << DeviceType::Display16 << 1 << 2;
    QTest::newRow("group 2 with a 24-inch pen display") << 2 << DeviceType::Display24 << 0 << 0;
    QTest::newRow("group 2 without a pen display") << 2 << 0 << 0 << 0;
    QTest::newRow("group 3") << 3 << DeviceType::Display16 << 0 << 0;
}

void HotplugTest::remoteDefaultGroup()
{
    QFETCH(int, group);
    QFETCH(int, displayType);
    QFETCH(int, result);
    QFETCH(int, given);
    MainWindow window;
    CTablet* pod = PutListedTablet(window, 0, 32);
    Arrive(pod, 32, 0x71);
    REMOTEXMLDATA* remote = FirstRemote(pod);
    QVERIFY(remote);
    QCOMPARE(remote->defaultgroup, quint16(0));
    if (displayType != 0)
        PutListedTablet(window, 1, displayType);
    QCOMPARE(window.ChangeRemoteDefaultGroup(group), result);
    QCOMPARE(remote->defaultgroup, quint16(given));
}

void HotplugTest::freedRecordsLeaveNoPointerInThePages_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("pen tablet page") << 16;
    QTest::newRow("remote page") << 32;
}

// A page must not keep pointing into records its device freed: it drops its pointers while
// the device still holds the lock it frees them under.
void HotplugTest::freedRecordsLeaveNoPointerInThePages()
{
    QFETCH(int, type);
    MainWindow window;
    CTablet* tablet = PutListedTablet(window, 0, type);
    Arrive(tablet, type, 0x51);
    CTablet* other = PutListedTablet(window, 1, type);
    Arrive(other, type, 0x52);
    const bool pen = DeviceType::isPenTablet(type);
    QCOMPARE(pen ? window.pentabletWidgets().size() : window.remoteWidgets().size(), 2);
    const auto pointers = [&](int page) {
        if (pen)
            return QList<const void*>{window.pentabletWidgets()[page]->CurrentAppConfig()};
        RemoteWidget* remote = window.remoteWidgets()[page];
        return QList<const void*>{remote->GetRemoteXmlData(), remote->CurrentAppConfig()};
    };
    for (const void* pointer : pointers(0))
        QVERIFY(pointer);

    tablet->CloseDevice();
    for (const void* pointer : pointers(0))
        QCOMPARE(pointer, nullptr);
    // The other device's page keeps its records.
    for (const void* pointer : pointers(1))
        QVERIFY(pointer);
}

void HotplugTest::heldKeyReleasedWhenItsDeviceGoes_data()
{
    QTest::addColumn<int>("power"); // -1: the device is unplugged; else the power event's code
    QTest::newRow("unplugged") << -1;
    QTest::newRow("the system goes to sleep") << int(platform::kPowerSuspend);
    QTest::newRow("the system asks to go to sleep") << int(platform::kPowerQuerySuspend);
}

// Express key 1 of a pen tablet on the bus holds Ctrl. The device is unplugged, or the system
// goes to sleep, before the key's release report: Ctrl is released then, and a release report
// that still comes releases nothing more.
void HotplugTest::heldKeyReleasedWhenItsDeviceGoes()
{
    QFETCH(int, power);
    const QString path = OwnPath(0x35);
    const std::shared_ptr<platform::SimulatedHidDevice> device = Plug(path, 16, 0x35);
    MainWindow window;
    QTRY_VERIFY(InSlot(0) && InSlot(0)->GetTabletXmlData());
    CTablet* tablet = InSlot(0);
    {
        std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
        TABLETXMLDATA* data = tablet->GetTabletXmlData();
        data->DisableQuickKey = 0;
        EXPRESSKEYDATA& key = data->CurrentConfig.K[0];
        key.Motid = 1;
        key.func.id = qint16(FunctionGroup::Modifier);
        key.func.Actid = 0;
        SetRecordText(key.func.text, QByteArray("3|Ctrl|3"));
    }
    std::atomic<int> handled{0};
    const QMetaObject::Connection counting =
        connect(tablet, &CTablet::SentMultiData, this, [&handled] { ++handled; }, Qt::DirectConnection);
    const auto stopCounting = qScopeGuard([counting] { disconnect(counting); });
    platform::InputInjector::clearRecordedInputs();
    platform::InputInjector::setRecordingForTesting(true);
    const auto stopRecording = qScopeGuard([] {
        platform::InputInjector::setRecordingForTesting(false);
        platform::InputInjector::clearRecordedInputs();
    });

    device->queueInputReport(SimulatedTablets::bytes("02f001"));
    QTRY_COMPARE_WITH_TIMEOUT(InjectedKeys(), QStringList{"A2 down"}, 10000);
    if (power < 0) {
        platform::SimulatedHidBus::instance().remove(path.toStdString());
        QTRY_VERIFY(!InSlot(0));
        QCOMPARE(InjectedKeys(), (QStringList{"A2 down", "A2 up"}));
        return;
    }
    window.HandleNativeEvent(NativeEvent::powerBroadcast(std::uint32_t(power)));
    QCOMPARE(InjectedKeys(), (QStringList{"A2 down", "A2 up"}));
    device->queueInputReport(SimulatedTablets::bytes("02f000"));
    QTRY_COMPARE_WITH_TIMEOUT(handled.load(), 2, 10000);
    {
        // The reader thread runs a report's function before it lets go of the lock.
        std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
    }
    QCOMPARE(InjectedKeys(), (QStringList{"A2 down", "A2 up"}));
}

void HotplugTest::unplugWithADialogOpen_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::newRow("pressure dialog") << "pressure";
    QTest::newRow("Key Pod's keystroke dialog") << "keystroke";
    QTest::newRow("pairing dialog") << "pairing";
}

// The program's simulated devices fill the five slots; one of them is unplugged while a dialog
// of it runs, and the spare pen tablet is plugged into the slot it left. The dialog is then
// answered: no crash, and nothing is written into another device's current settings or saved
// (but the default group that a pen tablet's going gives the Key Pods), nor is the spare tablet
// paired to the receiver in the place of the unplugged one.
void HotplugTest::unplugWithADialogOpen()
{
    QFETCH(QString, dialog);
    SimulatedDevices devices;
    QCOMPARE(devices.add(QStringLiteral("tablet*2,keypod*2,receiver,small-tablet")), 0);
    devices.plugAll();
    QVERIFY(devices.command(QStringLiteral("unplug small-tablet")));
    const QString victimName = dialog == QLatin1String("keystroke") ? QStringLiteral("keypod#1") : QStringLiteral("tablet#1");
    SimulatedDevice* victim = devices.find(victimName);
    SimulatedDevice* spare = devices.find(QStringLiteral("small-tablet"));
    auto* receiver = dynamic_cast<SimulatedReceiver*>(devices.find(QStringLiteral("receiver")));
    MainWindow window;
    QTRY_COMPARE(window.remoteWidgets().size(), 2);
    QTRY_COMPARE(Occupied(), kTabletSlotCount);
    const int victimSlot = SlotOf(victim->address());
    QVERIFY(victimSlot >= 0);
    QMap<int, QByteArray> others;
    for (int slot = 0; slot < kTabletSlotCount; ++slot) {
        if (slot != victimSlot)
            others.insert(slot, RecordBytes(slot));
    }
    m_Store.calls.clear();
    // Out while the dialog runs; the spare one takes its slot.
    const auto unplug = [&] {
        QVERIFY(devices.command(QStringLiteral("unplug ") + victimName));
        QTRY_VERIFY(SlotOf(victim->address()) < 0);
        QVERIFY(devices.command(QStringLiteral("plug small-tablet")));
        QTRY_COMPARE(SlotOf(spare->address()), victimSlot);
    };

    if (dialog == QLatin1String("pressure")) {
        QCOMPARE(window.currentTablet(), InSlot(victimSlot));
        WhenUp<PenPressureDialog> run([&](PenPressureDialog* pressure) {
            QPointer<PenPressureDialog> guard(pressure);
            unplug();
            if (!guard)
                return;
            guard->findChild<QSlider*>(QStringLiteral("horizontalSlider_pen"))->setValue(2);
            guard->accept();
        });
        window.form()->pens()->LargePenPresspushButton->click();
        QCOMPARE(run.seen, 1);
        QVERIFY(!window.pressureDialog());
    } else if (dialog == QLatin1String("keystroke")) {
        RemoteWidget* page = nullptr;
        for (RemoteWidget* remote : window.remoteWidgets()) {
            if (remote->GetTabletIndex() == victimSlot)
                page = remote;
        }
        QVERIFY(page);
        FunctionsTest::Answerer answerer;
        answerer.onMenu = [](QMenu* menu) { FunctionsTest::ChooseEntry(menu, 2); }; // Keystroke
        answerer.onDialog = [&](QDialog* keystroke) {
            QPointer<QDialog> guard(keystroke);
            unplug();
            if (guard)
                FunctionsTest::AnswerFunctionDialog(guard, QStringLiteral("ok"));
        };
        ClickChooser(*page->Chooser(1));
        QTRY_COMPARE(answerer.dialogsSeen, 1);
        QTRY_VERIFY(!QApplication::activeModalWidget());
    } else {
        WhenUp<PairDeviceComfirDialog> question([&](PairDeviceComfirDialog* confirm) {
            QPointer<PairDeviceComfirDialog> guard(confirm);
            unplug();
            if (guard)
                guard->accept();
        });
        WhenUp<PairDevice> pairing([&](PairDevice* pair) {
            pair->OnNumberComboxClick(2);
            int row = -1;
            for (int i = 0; i < pair->GetModel()->rowCount(); ++i) {
                if (pair->GetModel()->item(i)->text().endsWith(QString::fromLatin1(victim->address().toHex())))
                    row = i;
            }
            QVERIFY(row >= 0);
            pair->showClick(pair->GetModel()->index(row, 0));
            pair->reject();
        });
        window.SettingMenuSelectedAction(QString(), SettingMenuList::PairDevice);
        QCOMPARE(pairing.seen, 1);
        QCOMPARE(question.seen, 1);
        QVERIFY(spare->pairedReceiver().isEmpty());
        QVERIFY(!receiver->slot(2).paired);
    }
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(SlotOf(spare->address()), victimSlot);
    for (auto it = others.cbegin(); it != others.cend(); ++it)
        QVERIFY2(RecordBytes(it.key()) == it.value(), qPrintable(QStringLiteral("slot %1").arg(it.key())));
    // Saved: only the default group a pen tablet's going gives each Key Pod that had none.
    const QStringList defaultGroups = victimName.startsWith(QLatin1String("tablet"))
                                          ? QStringList{QStringLiteral("remoteapp 0 0"), QStringLiteral("remoteapp 0 0")}
                                          : QStringList{};
    QCOMPARE(m_Store.calls.filter(QRegularExpression(QStringLiteral("^(?!load)"))), defaultGroups);
}

int main(int argc, char** argv)
{
    AppTestEnvironment env;
    QApplication app(argc, argv);
    HotplugTest test(env);
    return QTest::qExec(&test, argc, argv);
}

#include "HotplugTest.moc"
