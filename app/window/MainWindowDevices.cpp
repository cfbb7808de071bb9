// The settings window's device pages: the connect flows of pen devices and remotes, their
// pages, left-list items, tabs and home cells, the pen data and remote replies the engine
// queues to the window, and the battery display.

#include "app/window/MainWindow.h"

#include "app/window/PenDataRoute.h"
#include "app/window/TrayBalloon.h"
#include "ui/dialogs/DiagnosisFunction.h"
#include "ui/dialogs/WireHPMessage.h"
#include "app/window/form/Ui_MainWindow.h"
#include "ui/home/HomePenInfoWidget.h"
#include "ui/language/LanguageText.h"
#include "app/startup/ProgramGlobals.h"
#include "app/startup/RegistrySettings.h"
#include "ui/widgets/BatteryWidget.h"
#include "engine/action/CAction.h"
#include "engine/action/DataAction.h"
#include "engine/action/ForegroundApp.h"
#include "engine/devices/CTablet.h"
#include "engine/devices/TabletSlots.h"
#include "engine/output/DebugPrint.h"
#include "records/RecordText.h"
#include "records/SettingsRecords.h"
#include "ui/pen/PentabletWidget.h"
#include "ui/pen/QPrefenceItemWidget.h"
#include "ui/remote/RemoteWidget.h"

#include <QDebug>
#include <QListWidget>
#include <QStackedWidget>
#include <QTabWidget>

#include <cstring>
#include <mutex>

namespace {

using DeviceTabletsLock = std::lock_guard<std::recursive_mutex>;

// Device pages beyond this many are not made.
constexpr int kMaxPenPages = 6;
// Device pages the preference entries stand for.
constexpr int kPreferencePages = 5;
// The remote pages need the form's first tabs.
constexpr int kRemoteTabsNeeded = 4;
// Each try that clashes adds one '#', so twenty tries settle the name as long as fewer than twenty
// remote pages are open.
constexpr int kDeviceUniqueNameTries = 20;
// Reply types of PostRemoteOtherData.
constexpr short kRemoteBattery = 8;
constexpr short kRemoteSleepTime = 1;
constexpr short kRemoteBrightness = 16;
// The first level that no longer counts as low: 19 without charging is low, 20 is not.
constexpr int kLowBatteryPercent = 20;
constexpr int kLowBatteryBalloonMs = 15000;
// Byte of TypeInfo whose bit kFirmwareCheckBit marks firmware that can be checked.
constexpr int kFirmwareInfoByte = 7;
constexpr quint8 kFirmwareCheckBit = 0x40;
// Both ends are inclusive. In onRemoteDeviceConnect, only a device type from 32 to 47 lets an
// arriving remote take over the page that already shows its key.
constexpr int kRemoteFirst = 32;
constexpr int kRemoteLast = 47;
// The codes of the remote pages' requests (onRemoteQStringAndIntSignal): 100 + slot rename,
// 200 + slot copy another remote's settings, 999 the application's display name.
constexpr int kRemoteRenameCode = 100;
// Rename codes run from 100 to 199 and copy codes from 200 to 299: 103 renames with slot 3, and
// 205 copies with slot 5.
constexpr int kRemoteCopyCode = 200;
// This lies outside the rename and copy ranges. It must not exceed RemoteWidget::kLowBatteryCode,
// because every code above that one is taken as a battery level first.
constexpr int kRemoteAppNameCode = 999;
const QString kWiredNoticeValue = QStringLiteral("notshowwiredconmessage");

// Whether a CTablet is still in a slot. Call with g_TabletsMutex held.
bool IsInSlot(const CTablet* tablet)
{
    // An empty slot reads as null, so without this test a null argument would match the first
    // empty slot.
    if (!tablet)
        return false;
    // Only addresses are compared and the argument is never dereferenced, so a pointer to a device
    // that has already gone can be tested here.
    for (int slot = 0; slot < kTabletSlotCount; ++slot) {
        if (TabletSlots::at(slot) == tablet)
            return true;
    }
    return false;
}

// The device whose RemoteList holds the record, or null. Call with g_TabletsMutex held.
CTablet* OwnerOfRemote(const REMOTEXMLDATA* remote)
{
    if (!remote)
        return nullptr;
    for (int slot = 0; slot < kTabletSlotCount; ++slot) {
        CTablet* tablet = TabletSlots::at(slot);
        // The list is searched by pointer and the record itself is not read. Callers rely on this
        // to test a record that may have been dropped before they touch its fields.
        if (tablet && tablet->m_pXmlData && tablet->m_pXmlData->RemoteList.contains(remote))
            return tablet;
    }
    return nullptr;
}

bool SameKey(const char (&a)[14], const char (&b)[14])
{
    // The comparison stops at the first zero byte or after 14 characters, so a key that fills its
    // array needs no terminator. Two empty keys count as equal.
    return std::strncmp(a, b, sizeof a) == 0;
}

bool IsPenDisplay(int type)
{
    return DeviceType::isPenDisplay(type);
}

// Where a device's page is made: in the tab widget's stack of pages, which is where it goes.
// Made elsewhere and moved in with its widgets, every one of them would be styled again.
QWidget* DevicePageStack(QTabWidget* tabs, QWidget* fallback)
{
    // This is the object name Qt gives the stack inside a QTabWidget. Searching direct children
    // only keeps a stacked widget within one of the pages from being found instead.
    auto* stack = tabs->findChild<QStackedWidget*>(QStringLiteral("qt_tabwidget_stackedwidget"),
                                                   Qt::FindDirectChildrenOnly);
    return stack ? static_cast<QWidget*>(stack) : fallback;
}

} // namespace

// --- set-up -------------------------------------------------------------------------------

void MainWindow::InitHomePage()
{
    // A cell is made when a device first needs it: a start without devices styles none of the
    // eight.
    static_assert(HomeCellList::kShownCells == Ui_MainWindow::kHomeCells);
    // The signals are connected in the maker, so a cell gets its click and rename connections when
    // it is made.
    m_HomeCellList.SetCellMaker([this](int index) {
        HomePenInfoWidget* cell = ui->homeCell(index);
        connect(cell, &HomePenInfoWidget::ItemClicked, this, &MainWindow::onTurnHomeClickedWidget);
        connect(cell, &HomePenInfoWidget::ItemRenameClicked, this, &MainWindow::onHomeItemClickedRenameButton);
        return cell;
    });
    ui->stacked_top->setCurrentIndex(0);
    // An absent registry value gives a null string, and the version built into the program is
    // shown instead.
    m_strDriverVersion = RegistrySettings(g_strDriverRegPath).value(QStringLiteral("version")).toString();
    if (m_strDriverVersion.isNull())
        m_strDriverVersion = QString::fromLatin1(kOwnDriverVersion);
    ui->lab_version->setText(m_strDriverVersion);
}

void MainWindow::WatchTablet(CTablet* tablet)
{
    // Queued: the pages are made once the opening or the link change has finished.
    connect(tablet, &CTablet::PenTabletDeviceConnect, this, &MainWindow::onPenTabletDeviceConnect,
            Qt::QueuedConnection);
    // The record pointer waits in the event queue with the signal, so onRemoteDeviceConnect checks
    // that a device still owns it before reading it. These connections are not unique ones:
    // calling WatchTablet twice for one tablet would run every slot twice.
    connect(tablet, &CTablet::RemoteDeviceConnect, this, &MainWindow::onRemoteDeviceConnect, Qt::QueuedConnection);
    // Emitted on the GUI thread when a device behind the connection goes.
    connect(tablet, &CTablet::DeviceDisconnect, this, &MainWindow::onDeviceDisconnect);
    // The route is made by whichever comes first, this method or SetDiagnosticsOpen, and both then
    // share the same object.
    if (!m_pPenDataRoute)
        m_pPenDataRoute = new PenDataRoute(this);
    m_pPenDataRoute->AddTablet(tablet);
    WatchTabletActions(tablet);
}

void MainWindow::SetDiagnosticsOpen(bool open)
{
    if (!m_pPenDataRoute)
        m_pPenDataRoute = new PenDataRoute(this);
    m_pPenDataRoute->SetDiagnosticsOpen(open);
}

// --- pen devices --------------------------------------------------------------------------

void MainWindow::onPenTabletDeviceConnect(int slot, short deviceType)
{
    RefreshDiagnosisDevices();
    DebugPrint("onPenTabletDeviceConnect\n");
    // Queued, so the reset runs in the event loop of the thread that m_pDataAction lives in, after
    // this call has returned there.
    if (m_pDataAction)
        QMetaObject::invokeMethod(m_pDataAction, "ResetActionState", Qt::QueuedConnection);

    // What the later steps need is copied under the lock, so that the modal notice and the page
    // building below do not hold the mutex.
    CTablet* tablet = nullptr;
    int tabletType = 0;
    bool noDescriptor = false;
    SUBDEVICE own{};
    bool hasOwn = false;
    {
        DeviceTabletsLock lock(g_TabletsMutex);
        tablet = TabletSlots::at(slot);
        if (!tablet)
            return; // gone before the message arrived
        tabletType = tablet->m_DeviceAttributes.TabletType;
        noDescriptor = tablet->m_bNoDescriptor != 0;
        // At most the first two sub-devices are looked at, and the first of the arriving type
        // wins. Without a match hasOwn stays false and the search for an existing page is skipped.
        for (qsizetype i = 0; i < tablet->m_SubDevices.size() && i < 2; ++i) {
            if (tablet->m_SubDevices[i].Type == deviceType) {
                own = tablet->m_SubDevices[i];
                hasOwn = true;
                break;
            }
        }
    }

    // A receiver without identity gets the wired-connection notice and no page.
    if ((tabletType == DeviceType::Receiver || deviceType == 0) && noDescriptor) {
        qInfo() << "TeradiciConnect Dongle Connect" << tabletType << noDescriptor << m_bNotShowWiredConMessage;
        if (m_bNotShowWiredConMessage)
            return;
        if (!m_pWireHPMessage) {
            // The notice has no toolkit parent: it goes with the window at the latest.
            m_pWireHPMessage = new WireHPMessage(this);
            // The dialog is also the context object of this connection. Deleting it after a
            // confirmed notice therefore drops the connection, and the window's destruction cannot
            // delete it a second time.
            connect(this, &QObject::destroyed, m_pWireHPMessage, [notice = m_pWireHPMessage] { delete notice; });
        }
        // Any result other than 1 stores nothing and keeps the dialog object, which the next such
        // connect shows again.
        if (m_pWireHPMessage->exec() != 1)
            return;
        // The registry is written only when the choice changed. A stored true means that the
        // notice stays away.
        if (m_pWireHPMessage->m_bDontShowAgain != m_bNotShowWiredConMessage) {
            m_bNotShowWiredConMessage = m_pWireHPMessage->m_bDontShowAgain;
            RegistrySettings(g_strDriverRegPath).setValue(kWiredNoticeValue, m_bNotShowWiredConMessage);
        }
        delete m_pWireHPMessage;
        m_pWireHPMessage = nullptr;
        return;
    }

    // The first device becomes current before the list is updated, because UpdateDeviceListItems
    // brings back the pen items only while m_pCurTablet is set. The device's own page follows
    // later, in InsertTabletWidgetUI.
    if (!m_pCurTablet) {
        SetCurrentTablet(tablet);
        JoinJingXiMode(tablet);
        UpdateDeviceListItems(true, deviceType);
        m_curPenTabIndex = -1;
    }

    // A page of a device with the same key.
    if (hasOwn) {
        int pageIndex = -1;
        bool pageOfReceiver = false;
        {
            // A page can outlive its device's place in the slots, so IsInSlot comes before any
            // read through the page's tablet pointer.
            DeviceTabletsLock lock(g_TabletsMutex);
            for (int i = 0; i < m_PentabletWidgetList.size() && pageIndex < 0; ++i) {
                CTablet* other = m_PentabletWidgetList[i]->GetTablet();
                if (!IsInSlot(other))
                    continue;
                for (qsizetype s = 0; s < other->m_SubDevices.size() && s < 2; ++s) {
                    if (SameKey(other->m_SubDevices[s].Mac, own.Mac)) {
                        pageIndex = i;
                        pageOfReceiver = other->m_DeviceAttributes.TabletType == DeviceType::Receiver;
                        break;
                    }
                }
            }
        }
        // A direct page stays whatever arrives, and a receiver's page stays when the newcomer is a
        // receiver too. Only a receiver's page met by a direct connection is replaced.
        if (pageIndex >= 0) {
            if (!pageOfReceiver || tabletType == DeviceType::Receiver)
                return; // the device already has its page
            // Shown through a receiver before, now on its own: the receiver's page goes.
            PentabletWidget* page = m_PentabletWidgetList[pageIndex];
            // The current device is moved to the new connection before the old page goes, so that
            // the window does not stay on the receiver.
            if (m_pCurTablet == page->GetTablet()) {
                SetCurrentTablet(tablet);
                m_curPenTabIndex = -1;
            }
            m_PentabletWidgetList.removeAt(pageIndex);
            // Page i stands at tab i + 1 and at row i + 1 of the left list, but at entry i of
            // preference_items. Page 2, for example, leaves tab 3, row 3 and entry 2.
            ui->tabWidget->removeTab(pageIndex + 1);
            QListWidgetItem* item = ui->listWidget_left->item(pageIndex + 1);
            // The home cell and the page map are both looked up by the list item, so they are
            // cleared while the item still exists.
            RemoveCellByItem(item);
            m_ListItemPageMap.remove(item);
            // takeItem hands the item over to the caller, which has to delete it.
            delete ui->listWidget_left->takeItem(pageIndex + 1);
            ui->preference_items->RemoveItem(pageIndex);
            UpdatePenTabletTabs();
            // removeTab only takes the page out of the tab widget without deleting it. It is
            // deleted last, once no list, map or tab refers to it.
            delete page;
        }
    }

    InsertTabletWidgetUI(slot, deviceType);
    if (tablet == m_pCurTablet)
        ui->preference_items->SetCurrentItem(0, true);

    // With a Display16 connected, every device in a slot gets remote default group 2.
    // onRemoteDeviceConnect does the same for a remote that arrives while a Display16 is there, so
    // the order of connecting does not matter.
    if (deviceType == DeviceType::Display16) {
        bool changed = false;
        for (int s = 0; s < kTabletSlotCount; ++s) {
            CTablet* t = nullptr;
            {
                DeviceTabletsLock lock(g_TabletsMutex);
                t = TabletSlots::at(s);
            }
            if (t && t->SetRemoteDefaultGroup(2))
                changed = true;
        }
        if (changed)
            UpdateUIForCurrentApp(true);
    }

    emit CheckShowChangeDriver();
}

void MainWindow::InsertTabletWidgetUI(int slot, short deviceType)
{
    CTablet* tablet = nullptr;
    QString name;
    QString model;
    bool hasRecord = false;
    bool queryThroughReceiver = false;
    SUBDEVICE sub{};
    quint8 firmwareInfo = 0;
    {
        DeviceTabletsLock lock(g_TabletsMutex);
        tablet = TabletSlots::at(slot);
        if (!tablet)
            return;
        // A device without a settings record gets no page, item or cell, but the refreshes further
        // down still run.
        if (TABLETXMLDATA* data = tablet->GetTabletXmlData()) {
            hasRecord = true;
            name = RecordText(data->name);
            // The flag is set only when FindSubDevice succeeds for the record's key, and
            // sub.Address is used below only under that flag.
            queryThroughReceiver = tablet->FindSubDevice(&sub, data->key) != 0;
        }
        model = RecordText(tablet->m_DeviceAttributes.ModelName);
        firmwareInfo = tablet->m_DeviceAttributes.TypeInfo[kFirmwareInfoByte];
    }

    // (No page beyond the sixth: it would stand unlisted in the window.)
    const int pageCount = int(m_PentabletWidgetList.size());
    if (pageCount < kMaxPenPages && hasRecord) {
        auto* page = new PentabletWidget(tablet, deviceType, DevicePageStack(ui->tabWidget, this));
        page->SetTabletIndex(slot);
        connect(page, &PentabletWidget::RenameApp, this, &MainWindow::onEditApplicationButtonClicked);
        connect(page, &PentabletWidget::RenamePenTablet, this, &MainWindow::onPushButtonEditDisplayNameClicked);

        auto* item = new QListWidgetItem(name);
        item->setToolTip(name);
        // The new page takes index pageCount in the page list and pageCount + 1 in the left list
        // and the tabs, which puts it ahead of the pen items and the remotes. These positions must
        // stay in step, since onPenTabletDeviceConnect removes a page by index.
        ui->listWidget_left->insertItem(pageCount + 1, item);
        const bool foreground = isActiveWindow();
        // An active window means the user is editing, so the application selected in it counts.
        // Otherwise the settings of the application in the foreground are applied below.
        page->SetCurrentApp(m_curAppPath, m_curAppIndex, foreground);
        m_HomeCellList.Insert(pageCount, MakeHomeCellData(deviceType, item, item->text(), HomeCellDevice, model));
        ui->tabWidget->insertTab(pageCount + 1, page, item->text());
        m_PentabletWidgetList.append(page);
        m_ListItemPageMap.insert(item, page);
        if (!foreground)
            ApplyAppConfig(ForegroundApp::current());
        else
            page->SendCornerLightColor();
        // The device list names the pages in their order: an entry only beside a page.
        if (!ui->preference_items->AddItem(deviceType))
            qWarning("Device list full: no entry for the device in slot %d", slot);
    }

    UpdateUIForCurrentApp(false);
    UpdatePreferencePage();
    UpdatePenTabletTabs();
    UpdatePenPage();
    // Precision mode open: the new device works in its area too.
    JoinJingXiMode(tablet);

    // A device reached through a receiver: its replies.
    if (queryThroughReceiver && !IsPenDisplay(deviceType)) {
        tablet->QueryArrivalReplies(sub.Address);
    }

    const bool alwaysChecked = DeviceType::isSmallTablet(deviceType);
    // Small tablets are checked regardless of this bit; medium tablets and pen displays need it. A
    // byte of 0x41 passes, since 0x41 & 0x40 is 0x40, while 0x3F gives 0 and does not.
    const bool checkable = (firmwareInfo & kFirmwareCheckBit) != 0
        && (DeviceType::isMediumTablet(deviceType) || IsPenDisplay(deviceType));
    if ((alwaysChecked || checkable) && m_pCurTablet) {
        if (checkable)
            qInfo("Support 0868 update");
        QString sign, version;
        {
            DeviceTabletsLock lock(g_TabletsMutex);
            if (IsInSlot(m_pCurTablet)) {
                sign = RecordText(m_pCurTablet->m_DeviceAttributes.IndexedString4);
                version = RecordText(m_pCurTablet->m_DeviceAttributes.IndexedString5);
            }
        }
        CheckFirmwareUpdate(sign, version);
    }

    UpdateHomeCells();
    m_bPenDeviceAdded = true;
    m_bStartupUpdateNotice = false;
}

void MainWindow::UpdateDeviceListItems(bool connected, short deviceType)
{
    QListWidget* list = ui->listWidget_left;
    if (connected) {
        if (m_pCurTablet) {
            for (auto [item, kind] : {std::pair{m_pLargePenItem, HomeCellLargePen}, {m_pThinPenItem, HomeCellThinPen}}) {
                // Remote items stand directly above the separator, so subtracting their number
                // lands above the first remote. With the separator at row 5 and two remotes, the
                // large pen goes to row 3. The separator is then at row 6, and the thin pen goes
                // to row 4.
                if (!item->listWidget())
                    list->insertItem(list->row(m_pSeparatorItem) - int(m_RemoteWidgetList.size()), item);
                m_HomeCellList.Insert(int(m_PentabletWidgetList.size()),
                                      MakeHomeCellData(deviceType, item, QString(), kind, QString()));
            }
            // setHidden has an effect only on an item that is in a list, so it follows the
            // insertion above.
            for (QListWidgetItem* item : {m_pLargePenItem, m_pThinPenItem, m_pPreferencesItem, m_pSeparatorItem})
                item->setHidden(false);
            list->setEnabled(true);
            list->setCurrentItem(m_pHomeItem);
            // Setting the current item in code is not a click, so the handler that changes the
            // page is called directly.
            onClickListItem(m_pHomeItem);
        }
        UpdatePreferencePage();
        return;
    }
    ui->preference_items->ClearItems();
    emit PenTabletChange();
    // The pen items lose their home cells here but stay in the list and are only hidden. The next
    // connect then finds them in place and inserts just the cells again.
    for (QListWidgetItem* item : {m_pLargePenItem, m_pThinPenItem}) {
        if (item->listWidget())
            RemoveCellByItem(item);
    }
    for (QListWidgetItem* item : {m_pLargePenItem, m_pThinPenItem, m_pPreferencesItem})
        item->setHidden(true);
    // Remaining remotes still need the separator and a usable list, so both are given up only when
    // no remote page is left.
    if (m_RemoteWidgetList.isEmpty()) {
        m_pSeparatorItem->setHidden(true);
        list->setEnabled(false);
    }
    list->setCurrentRow(0);
    onClickListItem(list->item(0));
}

void MainWindow::ReceivMultiData(CTablet* tablet, MULTIDRDATA data, bool isEraserData, int curPenID, QString)
{
    if (m_pDiagnosis)
        m_pDiagnosis->ShowPenData(data);
    else
        emit PenMovePos();
    // An open pressure dialog takes the data for itself, and drawing in it never changes the
    // current device.
    if (m_pPenPressureDialog) {
        ShowPressureData(data, isEraserData, curPenID);
        return;
    }
    if (!isVisible() || isMinimized() || !isActiveWindow())
        return;
    // Pen data of another device makes it current while a pen page is shown.
    if (tablet == m_pCurTablet) {
        // The flag allows a single switch. Data from the current device uses it up, as does the
        // switch below, so two pens in turn cannot flip the page back and forth.
        m_bFollowPenDevice = false;
        return;
    }
    if (!m_bFollowPenDevice)
        return;
    {
        // The device may have gone since the data was queued: only a device in a slot is used.
        DeviceTabletsLock lock(g_TabletsMutex);
        // When the device has gone the flag stays set, so data from another device can still cause
        // the switch.
        if (!IsInSlot(tablet) || !tablet->GetTabletXmlData())
            return;
    }
    m_bFollowPenDevice = false;
    SetCurrentTablet(tablet);
    // Only the first five pages have a preference entry to select. A device on the sixth page
    // becomes current without a selection here.
    for (int i = 0; i < m_PentabletWidgetList.size() && i < kPreferencePages; ++i) {
        if (m_PentabletWidgetList[i]->GetTablet() == tablet) {
            ui->preference_items->SetCurrentItem(i, true);
            break;
        }
    }
}

void MainWindow::UpdateTabletBatteryDisplay(int percent, int charging, int slot)
{
    CTablet* tablet = nullptr;
    {
        DeviceTabletsLock lock(g_TabletsMutex);
        tablet = TabletSlots::at(slot);
    }
    for (PentabletWidget* page : std::as_const(m_PentabletWidgetList)) {
        if (tablet && page->GetTablet() == tablet) {
            page->SetBatteryValue(percent, charging);
            UpdateHomeCellBattery(m_ListItemPageMap.key(page), charging == BatteryWidget::kCharging, percent);
            break;
        }
    }
    // Charging or reaching 20 ends the low spell. Levels of 19, 18, 20 and 19 without charging
    // give a balloon at the first 19, none at 18, and another at the last 19.
    if (charging == BatteryWidget::kCharging || percent >= kLowBatteryPercent) {
        m_bLowBatteryShown = false;
        return;
    }
    // Once per low spell.
    if (!m_bLowBatteryShown && m_pTrayIcon && !isVisible())
        ShowLowBatteryMessage(LanguageText(QStringLiteral("MainWindow.PenTablet"), QStringLiteral("Pen Tablet")),
                              percent);
    // Set even when the window was visible and no balloon came up, so hiding the window later in
    // the same spell does not bring one.
    m_bLowBatteryShown = true;
}

void MainWindow::ShowLowBatteryMessage(QString title, int percent)
{
    // Tested again here because remote low-battery codes arrive through
    // onRemoteQStringAndIntSignal, which makes no such check.
    if (!m_pTrayIcon || isVisible())
        return;
    // The text reads like "Low Battery:15%".
    const QString text = LanguageText(QStringLiteral("MainWindow.LowBattery"), QStringLiteral("Low Battery"))
        + QLatin1Char(':') + QString::number(percent) + QLatin1Char('%');
    TrayBalloon::Show(m_pTrayIcon, title, text, QSystemTrayIcon::Warning, kLowBatteryBalloonMs);
}

// --- remotes ------------------------------------------------------------------------------

RemoteWidget* MainWindow::RemotePageOfKey(const QByteArray& key) const
{
    DeviceTabletsLock lock(g_TabletsMutex);
    for (RemoteWidget* page : m_RemoteWidgetList) {
        REMOTEXMLDATA* record = page->GetRemoteXmlData();
        // A page may hold a record that its device has dropped, so the owner test must come before
        // the key is read.
        if (OwnerOfRemote(record) && RecordText(record->key).toLatin1() == key)
            return page;
    }
    return nullptr;
}

void MainWindow::onRemoteDeviceConnect(int slot, short deviceType, tagRemote_XMLData* remote)
{
    RefreshDiagnosisDevices();
    if (!remote)
        return;
    CTablet* tablet = nullptr;
    QByteArray key;
    // The address is copied while the record is known to be valid, because the query at the end
    // runs after the lock has been released.
    quint8 address[sizeof remote->address] = {};
    bool penDisplay16 = false;
    {
        DeviceTabletsLock lock(g_TabletsMutex);
        tablet = TabletSlots::at(slot);
        // Queued: the record must still belong to the slot's device.
        if (!tablet || OwnerOfRemote(remote) != tablet) {
            qInfo() << "onRemoteDeviceConnect: the remote of slot" << slot << "is gone";
            return;
        }
        key = RecordText(remote->key).toLatin1();
        std::memcpy(address, remote->address, sizeof address);
        for (int s = 0; s < kTabletSlotCount; ++s) {
            if (CTablet* t = TabletSlots::at(s); t && t->m_DeviceAttributes.TabletType == DeviceType::Display16)
                penDisplay16 = true;
        }
    }
    if (penDisplay16) {
        for (int s = 0; s < kTabletSlotCount; ++s) {
            CTablet* t = nullptr;
            {
                DeviceTabletsLock lock(g_TabletsMutex);
                t = TabletSlots::at(s);
            }
            if (t)
                t->SetRemoteDefaultGroup(2);
        }
    }
    // There are three outcomes. A known key with a remote type moves the existing page to this
    // connection, an unknown key gets a new page, and a known key with another type changes no
    // page. The replies are queried in all three.
    RemoteWidget* page = RemotePageOfKey(key);
    if (page && deviceType >= kRemoteFirst && deviceType <= kRemoteLast) {
        // The remote arrives through another connection: its page keeps its record, and the
        // two connections swap records.
        {
            DeviceTabletsLock lock(g_TabletsMutex);
            REMOTEXMLDATA* pageRecord = page->GetRemoteXmlData();
            CTablet* old = OwnerOfRemote(pageRecord);
            // If the page already shows the arriving record, both have the same owner and nothing
            // is swapped.
            if (old && old != tablet) {
                // The arriving record and the page's trade places. A receiver may hold its
                // other remote's record beside the arriving one: that one stays where it is.
                QList<REMOTEXMLDATA*>& newList = tablet->m_pXmlData->RemoteList;
                QList<REMOTEXMLDATA*>& oldList = old->m_pXmlData->RemoteList;
                // With the arriving record R, the page's record P and another remote B, lists [B,
                // R] and [P] become [B, P] and [R]. Each record still has exactly one owner, and
                // the page's pointer to P stays valid.
                newList[newList.indexOf(remote)] = pageRecord;
                oldList[oldList.indexOf(pageRecord)] = remote;
                // No CAction keeps a pointer into the records that moved.
                CAction::ForgetSettingsRecords();
                // Reset along with the swap, so that neither connection goes on using an
                // application config from the record it has given up.
                old->m_pCurRemoteAppConfig = nullptr;
                tablet->m_pCurRemoteAppConfig = nullptr;
            }
        }
        page->SetTabletIndex(slot);
        if (isActiveWindow())
            page->ApplyAppConfigToRemote();
        else
            ApplyAppConfig(ForegroundApp::current());
    } else if (!page) {
        tablet->InitRemoteOLEDAndLed(remote);
        // Passing false for select keeps the page the user is looking at when a remote arrives.
        InsertRemoteWidgetUI(remote, false, slot);
        UpdateUIForCurrentApp(true);
        UpdateHomeCells();
    }
    tablet->QueryArrivalReplies(address);
}

void MainWindow::InsertRemoteWidgetUI(tagRemote_XMLData* remote, bool select, int slot)
{
    // A name of its own among the remote pages.
    QString name;
    int type = 0;
    {
        DeviceTabletsLock lock(g_TabletsMutex);
        name = RecordText(remote->name);
        type = remote->type;
    }
    if (name.isEmpty())
        name = LanguageText(QStringLiteral("Setting.item4"), QStringLiteral("My Key Pod"));
    // With "My Key Pod" and "My Key Pod#" already open, a third remote of that name becomes "My
    // Key Pod##".
    for (int attempt = 0; attempt < kDeviceUniqueNameTries; ++attempt) {
        bool clash = false;
        for (RemoteWidget* other : std::as_const(m_RemoteWidgetList)) {
            if (other->DeviceDisplayName() == name)
                clash = true;
        }
        if (!clash) {
            // The name goes into the record only once it is unique, so the record, tab, list item
            // and home cell agree.
            DeviceTabletsLock lock(g_TabletsMutex);
            SetRecordText(remote->name, name);
            break;
        }
        name += QLatin1Char('#');
    }
    // With fewer than four tabs the page is made as a hidden child of the window and gets no tab,
    // list item or cell. RemotePageOfKey does not find such a page, as it is not in
    // m_RemoteWidgetList.
    const bool listed = ui->tabWidget->count() >= kRemoteTabsNeeded;
    auto* page = new RemoteWidget(remote, listed ? DevicePageStack(ui->tabWidget, this) : this);
    page->SetTabletIndex(slot);
    page->SetDeviceDisplayName(name);
    connect(page, &RemoteWidget::QStringAndIntSignals, this, &MainWindow::onRemoteQStringAndIntSignal);
    connect(page, &RemoteWidget::CopyAndPasteFun, this, &MainWindow::onRemoteCopyAndPasteFun);
    if (!listed) {
        page->hide();
        return;
    }
    ui->tabWidget->addTab(page, name);
    m_RemoteWidgetList.append(page);
    auto* item = new QListWidgetItem(name);
    item->setToolTip(name);
    // Inserting at the separator's row puts the item right above it, below the earlier remotes.
    // UpdateDeviceListItems counts back from the separator and depends on this.
    ui->listWidget_left->insertItem(ui->listWidget_left->row(m_pSeparatorItem), item);
    m_ListItemPageMap.insert(item, page);
    m_HomeCellList.Append(MakeHomeCellData(type, item, name, HomeCellDevice, QString()));
    // UpdateDeviceListItems hides the separator and disables the list when the last pen device
    // goes with no remote left, so the first remote has to undo both.
    m_pSeparatorItem->setHidden(false);
    ui->listWidget_left->setEnabled(true);
    if (select) {
        ui->listWidget_left->setCurrentItem(item);
        onClickListItem(item);
    }
    if (!isActiveWindow())
        ApplyAppConfig(ForegroundApp::current());
    else
        page->ApplyAppConfigToRemote();
}

void MainWindow::ReceiveRemoteOtherData(tagRemote_XMLData* remote, short type, int value, int charging)
{
    QByteArray key;
    {
        // The record may have been dropped since the value was queued: only a listed one is read.
        DeviceTabletsLock lock(g_TabletsMutex);
        if (!OwnerOfRemote(remote))
            return;
        // The page is looked up by key, so the record pointer is not needed after the lock is
        // released.
        key = RecordText(remote->key).toLatin1();
    }
    qInfo() << key << value << "ReceivRemoteBatteryValue";
    RemoteWidget* page = RemotePageOfKey(key);
    if (!page)
        return;
    // The meaning of value depends on the type: a battery percentage, a sleep time or a
    // brightness. Other types are ignored.
    switch (type) {
    case kRemoteBattery:
        page->SetBatteryValue(value, charging);
        UpdateHomeCellBattery(m_ListItemPageMap.key(page), charging == BatteryWidget::kCharging, value);
        break;
    case kRemoteSleepTime:
        // Only a reply whose charging argument is 0 changes the sleep time; any other is dropped.
        if (charging == 0)
            page->SetSleepTime(ushort(value));
        break;
    case kRemoteBrightness:
        page->SetOLEDBrightness(short(value));
        break;
    default:
        break;
    }
}

void MainWindow::onRemoteQStringAndIntSignal(QString text, int code, tagRemote_XMLData* remote)
{
    // Low battery: the level rides above RemoteWidget::kLowBatteryCode; level 0 shows nothing.
    if (code > RemoteWidget::kLowBatteryCode)
        ShowLowBatteryMessage(text, code - RemoteWidget::kLowBatteryCode);
    else if (code == kRemoteAppNameCode)
        SetCurAppDisplayName(text);
    else if (code >= kRemoteRenameCode && code < kRemoteCopyCode)
        RenameRemoteDevice(text, code - kRemoteRenameCode, remote);
    else if (code >= kRemoteCopyCode && code < kRemoteCopyCode + kRemoteRenameCode)
        CopyRemoteSettings(text, code - kRemoteCopyCode, remote);
}

// --- home cells ---------------------------------------------------------------------------

HOMECELLDATA MainWindow::MakeHomeCellData(int deviceType, QListWidgetItem* owner, QString name, int penKind,
                                          QString model)
{
    // The list item serves as the cell's identity: later battery, name and removal calls find the
    // cell by it. Device pages pass HomeCellDevice as the kind, and the two pen items pass their
    // own.
    return HomeCellList::MakeHomeCellData(deviceType, owner, name, penKind, model);
}

void MainWindow::UpdateHomeCells()
{
    m_HomeCellList.UpdateHomeCells();
}

int MainWindow::RemoveCellByItem(QListWidgetItem* owner)
{
    // Call this before the list item is deleted, since the item is what the cell is found by.
    return m_HomeCellList.RemoveCellByItem(owner);
}

void MainWindow::UpdateHomeCellBattery(QListWidgetItem* owner, bool charging, int percent)
{
    // Callers get the owner from m_ListItemPageMap.key(page), which is null for a page without a
    // list item.
    m_HomeCellList.UpdateHomeCellBattery(owner, charging, percent);
}

void MainWindow::UpdateHomeCellName(QListWidgetItem* owner, QString name)
{
    m_HomeCellList.UpdateHomeCellName(owner, name);
}

void MainWindow::onTurnHomeClickedWidget(QListWidgetItem* item)
{
    if (!item)
        return;
    // A click on a home cell ends in the same handler as a click on the left list, with the list
    // selection moved along so that both agree.
    ui->listWidget_left->setCurrentItem(item);
    onClickListItem(item);
}
