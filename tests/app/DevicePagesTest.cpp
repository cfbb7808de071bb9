// The settings window's device pages: the connect flows of pen devices, receivers and
// remotes (pages, left-list items, tabs, home cells), the wired-connection notice, the battery
// display, the remote replies, the remote that reconnects by cable, pen data and remote
// values queued for a device that is gone by the time they arrive, the pen data route and an
// offscreen grab.
//
// The devices are CTablets put in their slots by hand (no interface opened), with a settings
// store that names their records; one remote is a simulated device opened by the window, to
// see the commands it gets. HOME and STYLORA_REGISTRY_DIR point into a temporary folder.

#include "app/window/MainWindow.h"
#include "app/window/PenDataRoute.h"
#include "app/window/TrayBalloon.h"
#include "ui/dialogs/WireHPMessage.h"
#include "app/window/form/Ui_MainWindow.h"
#include "ui/home/HomePenInfoWidget.h"
#include "ui/widgets/BatteryWidget.h"
#include "app/startup/ProgramGlobals.h"
#include "app/startup/ProgramStart.h"
#include "app/startup/RegistrySettings.h"
#include "engine/action/DataAction.h"
#include "engine/devices/CTablet.h"
#include "engine/devices/DeviceCommand.h"
#include "engine/devices/LastScreenMapping.h"
#include "engine/devices/TabletSlots.h"
#include "records/RecordText.h"
#include "tests/support/AppTestEnvironment.h"
#include "tests/support/TestClassesMain.h"
#include "tests/app/WindowDevices.h"
#include "tests/app/WindowTestFixture.h"
#include "tests/engine/devices/SimulatedTablets.h"
#include "ui/pen/PentabletWidget.h"
#include "ui/pen/QPrefenceItemWidget.h"
#include "ui/remote/RemoteWidget.h"

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <cstring>
#include <mutex>

namespace {

using namespace WindowDevices;


// The pen items are not in the list, or hidden there, until a pen device arrives.
bool Shown(const QListWidgetItem* item)
{
    // An item taken out of its list has no list widget and also answers false to isHidden(), so
    // the first test is what keeps it from counting as shown.
    return item->listWidget() && !item->isHidden();
}

// Gives the first remote record of the device, or null when its list is empty. The mutex covers
// the lookup alone: the pointer is used after the lock is released, so it stays good only while
// the record is listed somewhere.
REMOTEXMLDATA* FirstRemote(CTablet* tablet)
{
    std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
    return tablet->m_pXmlData->RemoteList.value(0);
}

} // namespace

// QtTest runs init() before and cleanup() after each test function, and again for each data row,
// so a row cannot lean on what the one before it left. The usual course of a test is to build a
// MainWindow, put a CTablet in a slot with PutTablet(), announce it with Arrive(), and read pages,
// list items and cells back from the window.
class DevicePagesTest : public QObject, private WindowTestFixture {
    Q_OBJECT

public:
    explicit DevicePagesTest(const AppTestEnvironment& env) : WindowTestFixture(env) {}

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void penTabletGetsPageItemTabAndCells();
    void rebuiltLeftListLeavesNoCellForAGoneItem();
    void preferencesShowTheDeviceNameAndBanner_data();
    void preferencesShowTheDeviceNameAndBanner();
    void deviceOnItsOwnReplacesTheReceiversPage();
    void wiredConnectionNotice_data();
    void wiredConnectionNotice();
    void lowBatteryBalloonOncePerSpell();
    void remoteRepliesReachPageAndCell();
    void remoteReconnectedByCableKeepsPageAndRecord();
    void newRemoteGetsItsStartCommandsAndQueries();
    void penDataOfDeviceGoneIsNotTouched_data();
    void penDataOfDeviceGoneIsNotTouched();
    void remoteValueOfDroppedRecordIsNotTouched_data();
    void remoteValueOfDroppedRecordIsNotTouched();
    void penDataRouteFollowsWindowAndDiagnostics();
    void grabShowsDeviceItemsAndHomeCells();
    void pagesRestoreTheirDefaults();

private:
    // The balloon recorder writes here through the pointer given in init(). cleanup() takes that
    // pointer back, so the recorder does not keep it beyond the test.
    QList<TrayBalloon::Shown> m_Balloons;
};

// Runs once, before the first test. If the check in it fails, QtTest runs none of the tests of
// this class.
void DevicePagesTest::initTestCase()
{
    QVERIFY(SetUpWindowTests(HostHidDevices::Enumerated));
}

void DevicePagesTest::init()
{
    UseNewStore();
    m_Balloons.clear();
    TrayBalloon::SetRecorderForTesting(&m_Balloons);
    // The setting outlives a test: the row of wiredConnectionNotice() that ticks the box leaves it
    // true. Without this reset the next row would get no notice at all.
    RegistrySettings(g_strDriverRegPath).setValue(QStringLiteral("notshowwiredconmessage"), false);
}

// Runs after a failed check too, when the test's own window, a local variable, is already
// destroyed. The screen mapping file is removed so that a later test does not start from it.
void DevicePagesTest::cleanup()
{
    TrayBalloon::SetRecorderForTesting(nullptr);
    SettingsStoreCalls::setForTesting(nullptr);
    UnplugBusDevices();
    QFile::remove(LastScreenMapping::filePath());
}

void DevicePagesTest::penTabletGetsPageItemTabAndCells()
{
    MainWindow window;
    QListWidget* list = window.form()->listWidget_left;
    QVERIFY(!Shown(window.largePenItem()));
    // Without a device the home page has no cell.
    QVERIFY(window.form()->tab_home->findChildren<HomePenInfoWidget*>().isEmpty());
    CTablet* tablet = PutTablet(window, 0, 16);
    // The last argument comes back as the tail of the device's name: 0xa1 gives "Tablet a1". Tests
    // that need the same device twice pass the same byte twice.
    Arrive(tablet, 16, 0xa1);

    QCOMPARE(window.pentabletWidgets().size(), 1);
    PentabletWidget* page = window.pentabletWidgets().first();
    QCOMPARE(page->GetTablet(), tablet);
    QCOMPARE(page->GetTabletIndex(), 0);
    QCOMPARE(page->DeviceDisplayName(), QStringLiteral("Tablet a1"));
    QCOMPARE(window.currentTablet(), tablet);

    // Row 0 is Home, so the first device lands in row 1. The item, the page and the tab at index 1
    // must all lead to the same device.
    QListWidgetItem* item = list->item(1);
    QCOMPARE(item->text(), QStringLiteral("Tablet a1"));
    QCOMPARE(window.pageOfItem(item), page);
    QCOMPARE(window.form()->tabWidget->widget(1), page);
    // Home, the device, the large and the thin pen, the spacer, the preferences.
    QCOMPARE(list->row(window.largePenItem()), 2);
    QCOMPARE(list->row(window.thinPenItem()), 3);
    for (QListWidgetItem* shown : {window.largePenItem(), window.thinPenItem(), window.separatorItem(),
                                   window.preferencesItem()})
        QVERIFY(Shown(shown));
    QVERIFY(list->isEnabled());
    // The arrival of a device enables the list but does not move the user away from Home.
    QCOMPARE(list->currentItem(), window.homeItem());

    // The device's cell first, then the thin pen's, then the large pen's.
    const QList<HOMECELLDATA>& cells = window.homeCellList();
    // The pens stand the other way round here than in the left list, where the large pen is row 2
    // and the thin pen row 3. Code that matches cells to rows has to go by the owner and not by
    // the index.
    QCOMPARE(cells.size(), 3);
    QCOMPARE(cells[0].owner, item);
    QCOMPARE(cells[0].picture, QStringLiteral(":/image/Res/Home_PenTablet.png"));
    QCOMPARE(cells[0].bBattery, quint8(1));
    QCOMPARE(cells[0].bCustomButton, quint8(0));
    QCOMPARE(cells[1].owner, window.thinPenItem());
    QCOMPARE(cells[1].name, QStringLiteral("Thin Pen"));
    QCOMPARE(cells[2].owner, window.largePenItem());
    QCOMPARE(cells[2].name, QStringLiteral("3-Button Pen"));
    // The three cells it fills are made and shown, in the form's places; the rest not made.
    QVERIFY(window.form()->widget_home_1->isVisibleTo(window.form()->tab_home));
    QVERIFY(window.form()->widget_home_3->isVisibleTo(window.form()->tab_home));
    QCOMPARE(window.form()->widget_home_3->geometry(), QRect(430, 220, 154, 175));
    QVERIFY(!window.form()->widget_home_4);
    QCOMPARE(window.form()->tab_home->findChildren<HomePenInfoWidget*>().size(), 3);
    QCOMPARE(window.form()->preference_items->count(), 1);

    // The preferences row names the chosen device by its type and 1-based number; a number
    // beyond its entries chooses nothing.
    QPrefenceItemWidget* row = window.form()->preference_items;
    QSignalSpy chosen(row, &QPrefenceItemWidget::onSelectItem);
    // Entry 0 must be reported as number 1. Index 4 is past the single entry, so the signal count
    // stays at 1 and the current index stays at 0.
    row->SetCurrentItem(0, true);
    row->SetCurrentItem(4, true);
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen.at(0), (QVariantList{ int(row->typeAt(0)), 1 }));
    QCOMPARE(row->currentIndex(), 0);

    // A second connect message for the same device adds nothing.
    const int rows = list->count();
    // The signal is emitted by hand with slot 0 and type 16, the same slot and type that Arrive()
    // already announced. The row count taken before it shows that no second item was added, not
    // even a hidden one.
    emit tablet->PenTabletDeviceConnect(0, 16);
    Settle();
    QCOMPARE(window.pentabletWidgets().size(), 1);
    QCOMPARE(list->count(), rows);
    QCOMPARE(window.homeCellList().size(), 3);
    QCOMPARE(window.form()->preference_items->count(), 1);

    // A message for a slot emptied before it arrived does nothing.
    emit tablet->PenTabletDeviceConnect(3, 16);
    Settle();
    QCOMPARE(list->count(), rows);
}

// The left list built again (its items deleted): no cell keeps one, and every cell is hidden.
void DevicePagesTest::rebuiltLeftListLeavesNoCellForAGoneItem()
{
    MainWindow window;
    CTablet* tablet = PutTablet(window, 0, 16);
    Arrive(tablet, 16, 0xa2);
    QCOMPARE(window.homeCellList().size(), 3);

    // Called directly, with the tablet still in its slot. It leaves the cell list empty, and the
    // device's cells do not come back by themselves.
    window.InitLeftList();
    QVERIFY(window.homeCellList().isEmpty());
    // The cell widgets are kept for reuse when the list is rebuilt, so they have to be hidden and
    // cut loose from their items. An owner left in place would point at a deleted list item.
    for (HomePenInfoWidget* cell : window.form()->tab_home->findChildren<HomePenInfoWidget*>()) {
        QVERIFY(!cell->isVisibleTo(window.form()->tab_home));
        QCOMPARE(cell->m_pOwner, nullptr);
    }
    QCOMPARE(window.form()->listWidget_left->currentItem(), window.homeItem());
}

void DevicePagesTest::preferencesShowTheDeviceNameAndBanner_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("bannerStyle");
    QTest::addColumn<QString>("nameStyle");

    QTest::newRow("pen tablet: the name alone, the styles as they were") << 16 << "" << "";
    QTest::newRow("pen display 48")
        << 48 << "border:0px;background:transparent;image:url(:/image/Res/VegaDeviceSettingPicture.png);"
        << "font-size: 26px;color: #f2f2f2;font-weight: bold;";
    QTest::newRow("pen display 50")
        << 50 << "border:0px;background:transparent;image:url(:/image/Res/VegaDeviceSettingPicture_RZ.png);"
        << "font-size: 26px;color: #000000;font-weight: bold;";
}

// The Preferences item shows the preferences page with the current device's name, and a pen
// display's banner in its type's style.
void DevicePagesTest::preferencesShowTheDeviceNameAndBanner()
{
    QFETCH(int, type);
    QFETCH(QString, bannerStyle);
    QFETCH(QString, nameStyle);

    MainWindow window;
    // Both styles are read before a device arrives. They are the baseline for the pen tablet row,
    // where the page must leave them alone.
    const QString formBanner = window.form()->preferences()->VegaDeviceSettingPicture->styleSheet();
    const QString formName = window.form()->preferences()->DisplayNameLabel->styleSheet();
    // No device yet: the page shows, nothing else changes.
    window.onClickListItem(window.preferencesItem());
    QCOMPARE(window.form()->stacked_top->currentIndex(), 2);
    QVERIFY(window.form()->preferences()->DisplayNameLabel->text().isEmpty());

    CTablet* tablet = PutTablet(window, 0, type);
    Arrive(tablet, type, 0xc1);
    QCOMPARE(window.currentTablet(), tablet);
    // Going to Home and back makes the preferences page be entered again, now with a current
    // device. The name and the styles are checked after this second click, as the first one had no
    // device to show.
    window.onClickListItem(window.homeItem());
    window.onClickListItem(window.preferencesItem());
    QCOMPARE(window.form()->stacked_top->currentIndex(), 2);
    QCOMPARE(window.form()->preferences()->DisplayNameLabel->text(), QStringLiteral("Tablet c1"));
    QCOMPARE(window.form()->preferences()->VegaDeviceSettingPicture->styleSheet(), bannerStyle.isEmpty() ? formBanner : bannerStyle);
    QCOMPARE(window.form()->preferences()->DisplayNameLabel->styleSheet(), nameStyle.isEmpty() ? formName : nameStyle);
}

// A device first seen through a receiver is then connected by itself. The newcomer takes over the
// page, the list row and the cell, so the counts stay as they were while the tablet behind them
// changes from slot 0 to slot 1.
void DevicePagesTest::deviceOnItsOwnReplacesTheReceiversPage()
{
    MainWindow window;
    QListWidget* list = window.form()->listWidget_left;
    CTablet* receiver = PutTablet(window, 0, DeviceType::Receiver);
    Arrive(receiver, 16, 0xb1);
    QCOMPARE(window.pentabletWidgets().size(), 1);
    QCOMPARE(window.currentTablet(), receiver);
    QListWidgetItem* receiverItem = list->item(1);

    CTablet* wired = PutTablet(window, 1, 16);
    // The byte 0xb1 is the same as for the receiver, so the window sees one device reached in two
    // ways. A different byte would stand for a second device.
    Arrive(wired, 16, 0xb1);
    QCOMPARE(window.pentabletWidgets().size(), 1);
    PentabletWidget* page = window.pentabletWidgets().first();
    QCOMPARE(page->GetTablet(), wired);
    QCOMPARE(window.currentTablet(), wired);
    QCOMPARE(window.form()->tabWidget->widget(1), page);
    QCOMPARE(window.pageOfItem(list->item(1)), page);
    // The old item may be deleted by now, so its pointer is compared as an address and not
    // followed.
    QVERIFY(list->item(1) != receiverItem);
    QCOMPARE(list->row(window.largePenItem()), 2);
    const QList<HOMECELLDATA>& cells = window.homeCellList();
    QCOMPARE(cells.size(), 3);
    QCOMPARE(cells[0].owner, list->item(1));
    QCOMPARE(window.form()->preference_items->count(), 1);

    // The receiver reporting the device again adds nothing.
    emit receiver->PenTabletDeviceConnect(0, 16);
    Settle();
    QCOMPARE(window.pentabletWidgets().size(), 1);
    QCOMPARE(window.homeCellList().size(), 3);
}

void DevicePagesTest::wiredConnectionNotice_data()
{
    QTest::addColumn<bool>("tick");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<int>("secondShows"); // notices the second connect shows
    QTest::addColumn<QVariant>("stored");
    QTest::newRow("accepted with the box ticked") << true << true << 0 << QVariant(true);
    QTest::newRow("accepted, box clear") << false << true << 1 << QVariant(false);
    // The box is ticked here but the notice is closed without accepting, so the tick must not be
    // stored: the setting keeps the false from init() and the second connect shows the notice
    // again.
    QTest::newRow("closed") << true << false << 1 << QVariant(false);
}

void DevicePagesTest::wiredConnectionNotice()
{
    QFETCH(bool, tick);
    QFETCH(bool, accept);
    QFETCH(int, secondShows);
    QFETCH(QVariant, stored);
    MainWindow window;
    CTablet* receiver = PutTablet(window, 0, DeviceType::Receiver);
    receiver->m_bNoDescriptor = 1;

    int shown = 0;
    // A modal notice holds the user's input, so the test answers it from a timer, which keeps
    // firing while the notice is open. The timer is declared after the counter its handler refers
    // to, and is therefore destroyed before it.
    QTimer answer;
    answer.setInterval(20);
    connect(&answer, &QTimer::timeout, [&] {
        auto* notice = qobject_cast<WireHPMessage*>(QApplication::activeModalWidget());
        if (!notice)
            return;
        // The notice is counted and dismissed in the same tick. Ticks that find no such notice
        // return earlier and count nothing.
        ++shown;
        // The box must be clicked before the button, because accepting ends the dialog.
        if (tick)
            notice->GetForm().WiredConnectionTips1->click();
        if (accept)
            notice->GetForm().MissAppContinuePushButton->click();
        else
            notice->reject();
    });
    // Started before the connect message goes out. Were the notice to open first and wait in its
    // own event loop, nothing would be there to close it.
    answer.start();

    // This message carries type 0, where an arriving pen device gives 16 and a remote 32. The
    // window answers with the notice alone: no page, no home cell and no pen items.
    emit receiver->PenTabletDeviceConnect(0, 0);
    QTRY_COMPARE(shown, 1);
    Settle();
    QCOMPARE(RegistrySettings(g_strDriverRegPath).value(QStringLiteral("notshowwiredconmessage")).toBool(),
             stored.toBool());
    QVERIFY(window.pentabletWidgets().isEmpty());
    QVERIFY(window.homeCellList().isEmpty());
    QVERIFY(!Shown(window.largePenItem()));

    emit receiver->PenTabletDeviceConnect(0, 0);
    Settle();
    // Leaves room for five periods of the 20 ms timer, so a notice that should not appear is seen
    // and counted. Without the wait, a count of 1 could simply mean that the answer had not come
    // yet.
    QTest::qWait(100);
    // With the box ticked and accepted the total stays 1 + 0 = 1. In the two other rows it is 1 +
    // 1 = 2.
    QCOMPARE(shown, 1 + secondShows);
    QVERIFY(window.pentabletWidgets().isEmpty());
}

// One balloon is allowed for a run of low readings, until charging or a normal reading ends the
// run. The readings here go 15, 14, charging at 14, 13, 60, 10, and give balloons at 15 and at 13.
// The window stays hidden until the last step, since a shown window holds balloons back.
void DevicePagesTest::lowBatteryBalloonOncePerSpell()
{
    MainWindow window;
    window.CreateTrayIcon();
    CTablet* tablet = PutTablet(window, 0, 16);
    Arrive(tablet, 16, 0xc1);
    PentabletWidget* page = window.pentabletWidgets().first();

    // Slot 0 reports 15 percent. The one message has to reach three places besides the balloon:
    // the page, the entry in the cell list and the battery drawn in the first home cell.
    window.ReceivActionMsg(0, 801, 15);
    QCOMPARE(m_Balloons.size(), 1);
    QCOMPARE(m_Balloons[0].title, QStringLiteral("Pen Tablet"));
    QCOMPARE(m_Balloons[0].text, QStringLiteral("Low Battery:15%"));
    QCOMPARE(m_Balloons[0].icon, QSystemTrayIcon::Warning);
    QCOMPARE(m_Balloons[0].milliseconds, 15000);
    QCOMPARE(page->BatteryPercent(), 15);
    QCOMPARE(window.homeCellList()[0].percent, qint16(15));
    QCOMPARE(window.form()->widget_home_1->battery()->GetLevel(), 15);

    window.ReceivActionMsg(0, 801, 14);
    QCOMPARE(m_Balloons.size(), 1);
    QCOMPARE(page->BatteryPercent(), 14);

    // Charging re-arms it.
    window.ReceivActionMsg(0, 802, 14);
    QCOMPARE(m_Balloons.size(), 1);
    QVERIFY(page->BatteryCharging());
    QCOMPARE(window.homeCellList()[0].bCharging, quint8(1));
    window.ReceivActionMsg(0, 801, 13);
    QCOMPARE(m_Balloons.size(), 2);
    QCOMPARE(m_Balloons[1].text, QStringLiteral("Low Battery:13%"));

    // A normal reading re-arms it too; with the window shown no balloon comes.
    window.ReceivActionMsg(0, 801, 60);
    window.show();
    window.ReceivActionMsg(0, 801, 10);
    QCOMPARE(m_Balloons.size(), 2);
}

void DevicePagesTest::remoteRepliesReachPageAndCell()
{
    MainWindow window;
    window.CreateTrayIcon();
    CTablet* pod = PutTablet(window, 0, 32);
    Arrive(pod, 32, 0xd1);
    QCOMPARE(window.remoteWidgets().size(), 1);
    RemoteWidget* page = window.remoteWidgets().first();
    // The record serves as the address of a remote: the replies below are handed to the window
    // with this pointer, and it finds the page and the cell from it.
    REMOTEXMLDATA* record = FirstRemote(pod);
    QCOMPARE(page->GetRemoteXmlData(), record);
    QCOMPARE(page->DeviceDisplayName(), QStringLiteral("Pod d1"));
    // No pen device: the pen items stay hidden, the remote's item stands before the spacer.
    QVERIFY(!Shown(window.largePenItem()));
    QListWidget* list = window.form()->listWidget_left;
    // The row is worked out from the spacer because hidden pen items may or may not take up rows
    // of the list.
    QListWidgetItem* item = list->item(list->row(window.separatorItem()) - 1);
    QCOMPARE(window.pageOfItem(item), page);
    QCOMPARE(window.homeCellList().size(), 1);
    QCOMPARE(window.homeCellList()[0].picture, QStringLiteral(":/image/Res/Remote.png"));

    // The second argument picks the value that is set: 8 ends up in the battery level, 1 in the
    // sleep time and 16 in the display brightness. A battery level of 42 is not low, so no balloon
    // follows.
    window.ReceiveRemoteOtherData(record, 8, 42, 0);
    QCOMPARE(page->BatteryValue(), 42);
    QCOMPARE(window.homeCellList()[0].percent, qint16(42));
    QVERIFY(m_Balloons.isEmpty());
    window.ReceiveRemoteOtherData(record, 1, 5, 1); // sleep time while charging: ignored
    QCOMPARE(page->SleepTime(), ushort(0));
    window.ReceiveRemoteOtherData(record, 1, 5, 0);
    QCOMPARE(page->SleepTime(), ushort(5));
    window.ReceiveRemoteOtherData(record, 16, 3, 0);
    QCOMPARE(page->OLEDBrightness(), short(3));

    // A low remote: one balloon titled with its name.
    window.ReceiveRemoteOtherData(record, 8, 12, 0);
    // The reading of 11 belongs to the same low run as 12, so the single balloon still says 12%.
    window.ReceiveRemoteOtherData(record, 8, 11, 0);
    QCOMPARE(m_Balloons.size(), 1);
    QCOMPARE(m_Balloons[0].title, QStringLiteral("Pod d1"));
    QCOMPARE(m_Balloons[0].text, QStringLiteral("Low Battery:12%"));
}

// The page keeps a plain pointer to its remote record. When the same remote turns up on a cable,
// the two devices exchange records, so the page's pointer stays valid and the page merely moves
// from slot 0 to slot 1.
void DevicePagesTest::remoteReconnectedByCableKeepsPageAndRecord()
{
    MainWindow window;
    CTablet* receiver = PutTablet(window, 0, DeviceType::Receiver);
    Arrive(receiver, 32, 0xe1);
    QCOMPARE(window.remoteWidgets().size(), 1);
    RemoteWidget* page = window.remoteWidgets().first();
    REMOTEXMLDATA* pageRecord = FirstRemote(receiver);
    QCOMPARE(page->GetRemoteXmlData(), pageRecord);

    CTablet* cable = PutTablet(window, 1, 32);
    // The byte 0xe1 matches the remote behind the receiver. That is what makes this a reconnection
    // and not a second remote with a page of its own.
    Arrive(cable, 32, 0xe1);
    QCOMPARE(window.remoteWidgets().size(), 1);
    QCOMPARE(window.remoteWidgets().first(), page);
    QCOMPARE(page->GetRemoteXmlData(), pageRecord);
    QCOMPARE(page->GetTabletIndex(), 1);
    QCOMPARE(window.homeCellList().size(), 1);
    // Held to the end of the test, as both devices' lists are read below. It is declared after the
    // window and so is released before the window is destroyed.
    std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
    QCOMPARE(cable->m_pXmlData->RemoteList, QList<REMOTEXMLDATA*>{pageRecord});
    // The receiver holds the cable's former record in its place: each record has one owner.
    QCOMPARE(receiver->m_pXmlData->RemoteList.size(), 1);
    REMOTEXMLDATA* swapped = receiver->m_pXmlData->RemoteList.first();
    // A different record with the same key: the receiver still knows the remote, but through
    // another object than the one the page uses.
    QVERIFY(swapped != pageRecord);
    QCOMPARE(RecordText(swapped->key), RecordText(pageRecord->key));
}

void DevicePagesTest::newRemoteGetsItsStartCommandsAndQueries()
{
    const QString path = SimulatedTablets::interfacePath(0x5202, 2, 0x61);
    SimulatedTablets::Identity identity;
    identity.type = 32;
    identity.address = QByteArray::fromHex("0000000000f1");
    // The simulated device is added before the window is built, so the window finds and opens it
    // by itself. PutTablet() and Arrive() are not used here.
    auto device = SimulatedTablets::addDevice(path, identity);
    m_BusPaths.push_back(path.toStdString());

    MainWindow window;
    QTRY_COMPARE(window.remoteWidgets().size(), 1);
    // The same six bytes as the identity's address above, ending in f1. The queries are built from
    // them, so a query sent to another address would not match.
    const quint8 address[6] = {0, 0, 0, 0, 0, 0xf1};
    const auto hex = [](const DeviceReport& r) {
        return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(r.data()), int(r.size())).toHex());
    };
    const QStringList expected = {hex(DeviceCommand::sleepTimeQuery(address)), hex(DeviceCommand::stateQuery(address)),
                                  hex(DeviceCommand::displayBrightnessQuery(address))};
    // The page may appear before the commands have gone out, so the test waits up to five seconds
    // for the state query. One copy of the written commands is then taken, and the later checks
    // all use that copy.
    QTRY_VERIFY_WITH_TIMEOUT(SimulatedTablets::writtenHex(*device).contains(expected[1]), 5000);
    const QStringList written = SimulatedTablets::writtenHex(*device);
    for (const QString& query : expected)
        QVERIFY2(written.contains(query), qPrintable(query));
    // InitRemoteOLEDAndLed put the remote's configuration in force and labelled its keys.
    CTablet* tablet = nullptr;
    {
        // The lock is kept to this small block, as it is needed just for the slot lookup.
        std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
        tablet = TabletSlots::at(0);
    }
    QVERIFY(tablet);
    QVERIFY(tablet->m_pCurRemoteAppConfig.load() != nullptr);
    // indexOf() gives -1 for a command that was never written and 0 for the very first one. Asking
    // for more than 0 therefore proves both that the query was sent and that something went out
    // ahead of it.
    QVERIFY(written.indexOf(expected[0]) > 0); // after the start commands
}

void DevicePagesTest::penDataOfDeviceGoneIsNotTouched_data()
{
    QTest::addColumn<bool>("deleted");
    QTest::newRow("device still there: it becomes current") << false;
    QTest::newRow("device deleted before delivery") << true;
}

// The pen data signal carries the device as a plain pointer and is handled later, so the device
// can be gone by then. The window must find that out without following the pointer.
void DevicePagesTest::penDataOfDeviceGoneIsNotTouched()
{
    QFETCH(bool, deleted);
    MainWindow window;
    CTablet* first = PutTablet(window, 0, 16);
    Arrive(first, 16, 0x11);
    CTablet* second = PutTablet(window, 1, 16);
    Arrive(second, 16, 0x12);
    window.OnShowDriver(false);
    // The pen data route is joined while the window is in use, so the test waits for the window to
    // be active. Without the connection the signal below would reach nobody, and the deleted row
    // would pass for the wrong reason.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QVERIFY(window.penDataRoute()->IsConnected());
    window.form()->listWidget_left->setCurrentItem(window.largePenItem()); // follow the pen

    emit second->SentMultiData(second, MULTIDRDATA{}, false, 0, QStringLiteral("M000000000012"));
    // The deletion has to fall between the signal and Settle(). Earlier there would be no sender,
    // and later the data would already have been handled.
    if (deleted)
        DropTablet(1);
    Settle();
    // The row that keeps the device is the control: it shows that the data does arrive and does
    // switch the window to the second tablet. With the device deleted, the first one is current.
    QCOMPARE(window.currentTablet(), deleted ? first : second);
}

void DevicePagesTest::remoteValueOfDroppedRecordIsNotTouched_data()
{
    QTest::addColumn<bool>("dropped");
    QTest::newRow("record still listed") << false;
    QTest::newRow("record dropped before delivery") << true;
}

// The same danger as with pen data, one level down: the device and its page stay, but the remote
// record named in the queued value is destroyed before delivery.
void DevicePagesTest::remoteValueOfDroppedRecordIsNotTouched()
{
    QFETCH(bool, dropped);
    MainWindow window;
    CTablet* pod = PutTablet(window, 0, 32);
    Arrive(pod, 32, 0x21);
    RemoteWidget* page = window.remoteWidgets().first();
    REMOTEXMLDATA* record = FirstRemote(pod);
    QVERIFY(window.dataAction());
    emit window.dataAction()->PostRemoteOtherData(record, 8, 55, 0);
    if (dropped) {
        std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
        // TakeRemote() hands over ownership of the record, and reset() destroys it at once. The
        // key is copied into the argument before that. From here on the record pointer is stale,
        // though the queued value still carries it.
        TakeRemote(*pod->m_pXmlData, RecordText(record->key)).reset();
    }
    Settle();
    // A page that has had no reading yet answers -1, so -1 shows that the value was dropped. The
    // other row must reach 55.
    QCOMPARE(page->BatteryValue(), dropped ? -1 : 55);
}

// Pen data is wanted while the window is in use or the diagnostics are open; either one is enough.
// The steps go through hidden, active, minimized, minimized with diagnostics, hidden with
// diagnostics, and hidden without.
void DevicePagesTest::penDataRouteFollowsWindowAndDiagnostics()
{
    MainWindow window;
    DataAction* action = window.dataAction();
    QVERIFY(action);
    const auto receivers = [action] {
        return action->MultiDataWanted();
    };
    QVERIFY(!receivers()); // hidden
    window.OnShowDriver(false);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QVERIFY(receivers());
    window.showMinimized();
    // The change to minimized may come back from the window system as a later event, so this check
    // is repeated for a while. The diagnostics switch takes effect at once and is checked
    // directly.
    QTRY_VERIFY(!receivers());
    window.SetDiagnosticsOpen(true);
    QVERIFY(receivers());
    window.hide();
    QVERIFY(receivers());
    window.SetDiagnosticsOpen(false);
    QVERIFY(!receivers());
}

void DevicePagesTest::grabShowsDeviceItemsAndHomeCells()
{
    MainWindow window;
    CTablet* tablet = PutTablet(window, 0, 16);
    Arrive(tablet, 16, 0x31);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The remote arrives with the window shown: its cell is made then.
    QVERIFY(!window.form()->widget_home_4);
    CTablet* pod = PutTablet(window, 1, 32);
    Arrive(pod, 32, 0x32);
    // The window is drawn into an image whose origin is the window's top left corner, so a
    // position mapped to the window can be used to read a pixel.
    const QImage image = window.grab().toImage();

    // The left list: home, the tablet, the two pens, the remote.
    QListWidget* list = window.form()->listWidget_left;
    const QStringList rows = {"Home", "Tablet 31", "3-Button Pen", "Thin Pen", "Pod 32"};
    for (int i = 0; i < rows.size(); ++i) {
        // Going from row to rectangle and back to the item at its centre proves that the row is
        // laid out and takes up space. The text alone would also be right for a hidden item.
        const QRect rect = list->visualItemRect(list->item(i));
        QListWidgetItem* at = list->itemAt(rect.center());
        QVERIFY(at);
        QCOMPARE(at->text(), rows[i]);
    }

    // The home cells: four shown with their pictures, the fifth place (not made) is the
    // page's background.
    Ui::MainWindow* ui = window.form();
    // Collects the colours found in one cell place, sampling every sixth pixel: 20 lines of 24
    // points. The last point is (148, 124), which stays inside a cell of 154 by 175. Sampling is
    // enough here, as the checks ask how many colours there are and not what the picture is.
    const auto cellPixels = [&](const QPoint& place) {
        const QPoint origin = ui->tab_home->mapTo(&window, place);
        QSet<QRgb> colours;
        for (int y = 10; y < 130; y += 6)
            for (int x = 10; x < 150; x += 6)
                colours.insert(image.pixel(origin + QPoint(x, y)));
        return colours;
    };
    const QPoint fifthPlace(40, 410);
    QVERIFY(!ui->widget_home_5);
    const QSet<QRgb> empty = cellPixels(fifthPlace);
    // A single colour means bare background. It also proves that the sampling finds nothing where
    // no cell was made, which gives the counts below their meaning.
    QCOMPARE(empty.size(), 1);
    for (HomePenInfoWidget* cell : {ui->widget_home_1, ui->widget_home_2, ui->widget_home_3, ui->widget_home_4}) {
        const QSet<QRgb> colours = cellPixels(cell->pos());
        // A frame on a plain ground could account for two colours, so more than two is taken as a
        // sign that the picture was drawn.
        QVERIFY2(colours.size() > 2, qPrintable(cell->objectName()));
        QVERIFY(!colours.contains(*empty.begin()) || colours.size() > 2);
        // The cell frames' grey stands at each shown cell's top-left corner.
        QCOMPARE(QColor(image.pixel(cell->mapTo(&window, QPoint(2, 2)))), QColor(224, 224, 224));
    }
    QVERIFY(QColor(image.pixel(ui->tab_home->mapTo(&window, fifthPlace + QPoint(2, 2)))) != QColor(224, 224, 224));
}

void DevicePagesTest::pagesRestoreTheirDefaults()
{
    MainWindow window;
    CTablet* tablet = PutTablet(window, 0, 16);
    Arrive(tablet, 16, 0x41);
    CTablet* pod = PutTablet(window, 1, 32);
    Arrive(pod, 32, 0x42);
    TABLETXMLDATA* data = tablet->GetTabletXmlData();
    // Defaults and current values differ in each field checked below, so a field that was not
    // restored shows. Key 0 must go from 99 to 7, while key 3 must keep 98 and not take the
    // default 8.
    data->DefaultConfig.K[0].func.Actid = 7;
    data->DefaultConfig.K[3].func.Actid = 8;
    data->DefaultConfig.color = 2;
    data->DefaultConfig.colorbright = 1;
    data->DefaultConfig.TablePC = 0;
    data->CurrentConfig.K[0].func.Actid = 99;
    data->CurrentConfig.K[3].func.Actid = 98;
    data->CurrentConfig.color = 5;
    data->CurrentConfig.TablePC = 1;
    // Setting up the devices may have made store calls already. With the list emptied, the count
    // below covers the restore alone.
    m_Store.calls.clear();
    window.pentabletWidgets().first()->RestoreDefaults();
    QCOMPARE(data->CurrentConfig.K[0].func.Actid, qint16(7));
    QCOMPARE(data->CurrentConfig.K[3].func.Actid, qint16(98)); // only the first three keys
    QCOMPARE(data->CurrentConfig.color, qint16(2));
    QCOMPARE(data->CurrentConfig.colorbright, qint16(1));
    QCOMPARE(data->CurrentConfig.TablePC, quint8(0));
    QCOMPARE(m_Store.calls.filter(QStringLiteral("tabletkey")).size(), 1); // saved once
    // The save lock must be back at 0 when the restore is done.
    QCOMPARE(tablet->m_bSaveLock, quint8(0));

    // A remote without a profile takes its built-in defaults: set A alone enabled.
    REMOTEXMLDATA* remote = FirstRemote(pod);
    remote->DefaultK[0].func.Actid = 31;
    remote->DefaultWid = 2;
    remote->CurrentConfig.Set[1].enable = 1;
    remote->CurrentConfig.Set[2].Key[0].Actid = 77;
    remote->CurrentConfig.curID = 3;
    m_Store.calls.clear();
    RemoteWidget* page = window.remoteWidgets().first();
    page->RestoreAppDefault();
    QCOMPARE(remote->CurrentConfig.Set[0].enable, quint8(1));
    QCOMPARE(remote->CurrentConfig.Set[1].enable, quint8(0));
    // The default key reaches the third set as well, turning 77 into 31. The sets differ after the
    // restore in being enabled, not in whether they get the default keys.
    QCOMPARE(remote->CurrentConfig.Set[2].Key[0].Actid, qint16(31));
    QCOMPARE(remote->CurrentConfig.wid, qint16(2));
    QCOMPARE(remote->CurrentConfig.curID, qint16(0));
    // The device must use this remote's own configuration and not a copy, so that later changes to
    // the record take effect on it.
    QCOMPARE(pod->m_pCurRemoteAppConfig.load(), &remote->CurrentConfig);
    QCOMPARE(m_Store.calls.filter(QStringLiteral("remoteapp")).size(), 1);
}

// The Key Pod pages' side of the window (RemotePagesTest.cpp), in the same program.
int RunRemotePagesTest(const AppTestEnvironment& env, int argc, char** argv);

int main(int argc, char** argv)
{
    // Built before the application object and destroyed after it, so the test surroundings are in
    // place for the application's whole life.
    AppTestEnvironment env;
    QApplication app(argc, argv);
    int failed = 0;
    {
        DevicePagesTest test(env);
        // An empty result means that the command line asks for nothing from this class, and it is
        // then passed over. The inner block destroys the test object before the remote pages'
        // tests begin.
        QList<QByteArray> arguments = TestClasses::ArgumentsFor(test, argc, argv);
        QList<char*> pointers;
        for (QByteArray& argument : arguments)
            pointers.append(argument.data());
        if (!arguments.isEmpty())
            failed += QTest::qExec(&test, int(pointers.size()), pointers.data());
    }
    // Both runs return their number of failures, so the program ends with 0 only when neither had
    // one.
    return failed + RunRemotePagesTest(env, argc, argv);
}

#include "DevicePagesTest.moc"
