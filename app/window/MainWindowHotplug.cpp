// The settings window's hot plug: devices arriving and going after start, resume from sleep
// (every device closed and opened again), the service events that tell the Windows service
// of arrivals, and the hand-over of a device's page to another connection that still
// reaches it.

#include "app/window/MainWindow.h"

#include "app/window/form/Ui_MainWindow.h"
#include "engine/action/CAction.h"
#include "engine/action/ForegroundApp.h"
#include "engine/devices/CTablet.h"
#include "engine/devices/DeviceDiscovery.h"
#include "engine/devices/ServiceEvents.h"
#include "engine/devices/TabletSlots.h"
#include "platform/NativeEvent.h"
#include "records/RecordText.h"
#include "records/SettingsRecords.h"
#include "ui/pen/PentabletWidget.h"
#include "ui/pen/QPrefenceItemWidget.h"
#include "ui/remote/RemoteWidget.h"

#include <QDebug>
#include <QListWidget>
#include <QTabWidget>

#include <mutex>

namespace {

using HotplugTabletsLock = std::lock_guard<std::recursive_mutex>;

// Paths are searched for these ids without regard to case, so the mixed case of the two constants
// has no effect on a match.
const QString kOtherVendorId = QStringLiteral("vid_056A");
const QString kOwnVendorId = QStringLiteral("vid_3b9e");
// Sub-devices of a connection looked at for a device that went through another one.
constexpr int kHandOverSubDevices = 2;

// Wraps the constant's data and size in a Latin-1 view, so the comparison makes no temporary
// string and does not depend on a terminator.
bool IsHidClass(const QString& interfaceClass)
{
    return interfaceClass.compare(QLatin1String(platform::kHidInterfaceClass.data(),
                                                qsizetype(platform::kHidInterfaceClass.size())),
                                  Qt::CaseInsensitive)
        == 0;
}

// Decides which of the two disconnect routines a device takes, and whether its settings record is
// freed with FreeTabletRecord.
bool IsPenDevice(int type)
{
    return DeviceType::isPenTablet(type) || DeviceType::isPenDisplay(type);
}

// Takes the lock itself and hands back a plain number, so callers hold no tablet pointer
// afterwards. An empty slot gives 0, the same as a tablet whose type is 0; a caller that must tell
// them apart has to ask TabletSlots, as ReloadDevices does.
int TypeOfSlot(int slot)
{
    HotplugTabletsLock lock(g_TabletsMutex);
    const CTablet* tablet = TabletSlots::at(slot);
    return tablet ? tablet->m_DeviceAttributes.TabletType : 0;
}

} // namespace

// --- arrival and removal ------------------------------------------------------------------

void MainWindow::OnDeviceArrival(const QString& interfaceClass, const QString& path)
{
    if (!IsHidClass(interfaceClass)) {
        qDebug() << "DBT_DEVICEARRIVAL of another interface class:" << interfaceClass << path;
        return;
    }
    // The other vendor's device, while none of this system's is open.
    if (path.contains(kOtherVendorId, Qt::CaseInsensitive)) {
        // The flag lets the event be set once: a second arrival with the flag up does nothing. It
        // comes down again when a device of this system has connected, at the end of this
        // function.
        if (g_mapTabletNames.isEmpty() && m_bWacomDriverInstalled && !g_bWacomConnectSignalled) {
            g_bWacomConnectSignalled = true;
            if (m_pServiceEvents)
                m_pServiceEvents->wacomConnect().set();
            qDebug() << "WacomDeivce Connect SetEvent";
        }
        return;
    }
    // Anything that is neither vendor's is dropped here without a log line, before the model table
    // is consulted.
    if (!path.contains(kOwnVendorId, Qt::CaseInsensitive))
        return;
    // The row found here is what OpenTablet needs to know the model; a negative row means the path
    // matches no known model and the device is left alone.
    const int row = DeviceDiscovery::MatchDeviceModel(path);
    if (row < 0)
        return;
    // Asked before the device is opened, so a full table leaves the device untouched.
    if (DeviceDiscovery::GetFreeTabletSlot() < 0) {
        qInfo() << "Function nativeEvent: no free slot, refused" << path;
        return;
    }
    // EnmuTabeltDevice creates the discovery, and Init calls that only after hid_init has
    // succeeded. Notifications are registered earlier in Init, so an arrival can find this pointer
    // still null.
    if (!m_pDeviceDiscovery) {
        qInfo() << "Function nativeEvent: devices are not enumerated (Init failed), ignored" << path;
        return;
    }
    const int slot = m_pDeviceDiscovery->OpenTablet(path, row);
    RefreshDiagnosisDevices();
    // The slot is tested first because OpenTablet may return a negative number, which must not be
    // used as an index. The type is then read back from the slot, since the opened tablet holds it
    // and the path does not.
    if (slot >= 0 && TypeOfSlot(slot) == DeviceType::Receiver)
        emit DongleConnect(true, slot);
    qInfo() << "Function nativeEvent:" << path << " connected";
    if (m_bWacomDriverInstalled) {
        // Rearms the other vendor's event: once this device is gone again, that vendor's next
        // arrival can be signalled.
        g_bWacomConnectSignalled = false;
        qDebug() << "Korvix Deivce Connect SetEvent";
        if (m_pServiceEvents)
            m_pServiceEvents->dravikConnect().set();
    }
}

void MainWindow::OnDeviceRemoval(const QString& interfaceClass, const QString& path)
{
    if (!IsHidClass(interfaceClass))
        return;
    qDebug() << "outmsg" << path;
    if (!path.contains(kOwnVendorId, Qt::CaseInsensitive))
        return;
    // One path may stand for several slots. The list is complete before the loop starts, so
    // emptying slots below does not disturb it.
    const QList<int> removedSlots = DeviceDiscovery::SlotsOfRemovedPath(path);
    for (int slot : removedSlots) {
        QString devicePath;
        bool receiver = false;
        {
            // Path and type are copied out under the lock because RemoveTabletObject deletes the
            // tablet, and both are still needed after it.
            HotplugTabletsLock lock(g_TabletsMutex);
            const CTablet* tablet = TabletSlots::at(slot);
            // A listed slot can be empty by now; it is passed over without a log line or a signal.
            if (!tablet)
                continue;
            devicePath = tablet->m_strFullDevicePath;
            receiver = tablet->m_DeviceAttributes.TabletType == DeviceType::Receiver;
        }
        RemoveTabletObject(slot);
        qInfo() << "Function nativeEvent:" << devicePath << " disconnected";
        // Emitted after the removal, so a receiver of the signal already finds the slot empty.
        if (receiver)
            emit DongleConnect(false, slot);
    }
}

// Works in a fixed order: the pages and records of each sub-device go while the tablet is still in
// its slot, then the slot is emptied, and the object is deleted last, outside the lock.
// onDeviceDisconnect finds the tablet through the slot, so emptying the slot first would leave its
// pages behind. An empty slot is a no-op.
void MainWindow::RemoveTabletObject(int slot)
{
    CTablet* tablet = nullptr;
    {
        // Each device behind the connection, from the front.
        HotplugTabletsLock lock(g_TabletsMutex);
        tablet = TabletSlots::at(slot);
        if (!tablet)
            return;
        // The device is taken off the list before its disconnect is handled, so the loop ends
        // whatever the handler does. With a pen and a remote in the list, the pen's page goes
        // first, then the remote's. The handlers lock the same mutex again, which works because it
        // is recursive.
        while (!tablet->m_SubDevices.isEmpty()) {
            const SUBDEVICE device = tablet->m_SubDevices.takeFirst();
            const QString mac = RecordText(device.Mac);
            // (GetTabletXmlData answers null once the list is empty: the root is asked.)
            if (IsPenDevice(device.Type) && tablet->m_pXmlData && tablet->m_pXmlData->TabletData) {
                // The page is deleted in this call, before the record it shows is freed on the
                // next line. In the reverse order the page would outlive its record.
                onDeviceDisconnect(slot, device.Type, mac);
                tablet->FreeTabletRecord();
            } else if (DeviceType::isRemoteLike(device.Type)) {
                onDeviceDisconnect(slot, device.Type, mac);
            }
        }
        // Called for its effect, not for the returned text: the tablet's name is taken out of the
        // name table while the pointer is still valid.
        DeviceNameOfTablet(tablet);
        TabletSlots::store(slot, nullptr);
        // Its release reports will never come: what its keys and buttons hold is let go.
        CAction::ReleaseEveryHeldFunction(slot);
        // Whatever records are left go with the device.
        ForgetRadialRecords(tablet);
    }
    // The destructor closes the device (joins its reader, which may wait for the lock).
    delete tablet;
    // onDeviceDisconnect already refreshed this list while the tablet was still in its slot; only
    // now does the refresh see the slot empty.
    RefreshDiagnosisDevices();
}

QString MainWindow::DeviceNameOfTablet(CTablet* tablet)
{
    return TabletSlots::takeName(tablet);
}

void MainWindow::ReloadDevices()
{
    // Goes by slot number and not by a list of tablets, since each pass may delete the object in
    // its slot.
    for (int slot = 0; slot < kTabletSlotCount; ++slot) {
        // Read before the removal, because afterwards the slot is empty and the type would come
        // back as 0.
        const int type = TypeOfSlot(slot);
        {
            HotplugTabletsLock lock(g_TabletsMutex);
            if (!TabletSlots::at(slot))
                continue;
        }
        RemoveTabletObject(slot);
        if (type == DeviceType::Receiver)
            emit DongleConnect(false, slot);
    }
    // Starts after the loop, so the enumeration finds every slot that was occupied freed. It
    // reuses the discovery object if there is one, so TabletCreated is not connected twice.
    EnmuTabeltDevice();
}

// Group 1 goes to every open tablet and gives 0. Group 2 is passed on only while a Display16 is
// open; the result is then 1 if at least one tablet answered 1, otherwise 0. Any other group
// changes nothing and gives 0.
int MainWindow::ChangeRemoteDefaultGroup(int group)
{
    // Collects the pointers under the lock and lets this lock go before the tablets are called.
    // The pointers are not owned: they hold only as long as no tablet is deleted meanwhile.
    const auto occupied = [] {
        QList<CTablet*> tablets;
        HotplugTabletsLock lock(g_TabletsMutex);
        for (int slot = 0; slot < kTabletSlotCount; ++slot) {
            if (CTablet* tablet = TabletSlots::at(slot))
                tablets.append(tablet);
        }
        return tablets;
    };
    const QList<CTablet*> tablets = occupied();
    if (group == 1) {
        for (CTablet* tablet : tablets)
            tablet->SetRemoteDefaultGroup(1);
        return 0;
    }
    if (group != 2)
        return 0;
    bool penDisplay16 = false;
    {
        HotplugTabletsLock lock(g_TabletsMutex);
        // One display is enough, whichever slot it is in; the group is then sent to all the
        // collected tablets, not just to that display.
        for (const CTablet* tablet : tablets)
            penDisplay16 = penDisplay16 || tablet->m_DeviceAttributes.TabletType == DeviceType::Display16;
    }
    if (!penDisplay16)
        return 0;
    int result = 0;
    for (CTablet* tablet : tablets) {
        // The call stands inside the condition on purpose: every tablet gets the group, also after
        // an earlier one has answered 1.
        if (tablet->SetRemoteDefaultGroup(2) == 1)
            result = 1;
    }
    return result;
}

// --- a device gone ------------------------------------------------------------------------

void MainWindow::onDeviceDisconnect(int TabletIndex, int type, QString mac)
{
    CTablet* lost = nullptr;
    {
        HotplugTabletsLock lock(g_TabletsMutex);
        // The tablet must still be in its slot here, which is why RemoveTabletObject empties the
        // slot only after its loop. For an empty slot nothing is done and nothing is emitted.
        lost = TabletSlots::at(TabletIndex);
    }
    if (!lost)
        return;
    RefreshDiagnosisDevices();
    if (DeviceType::isPenDisplay(type))
        emit VegaDisConnect();
    // A type that is neither a pen device nor like a remote ends here, with only the diagnosis
    // list refreshed.
    if (IsPenDevice(type))
        DisconnectPenDevice(TabletIndex, lost, type, mac);
    else if (DeviceType::isRemoteLike(type))
        DisconnectRemote(TabletIndex, lost, mac);
}

void MainWindow::DisconnectPenDevice(int slot, CTablet* lost, int type, const QString& mac)
{
    ui->btn_firmwareupdate->hide();
    ChangeRemoteDefaultGroup(1);

    // The page of the connection that lost the device.
    const int pageIndex = int(std::find_if(m_PentabletWidgetList.cbegin(), m_PentabletWidgetList.cend(),
                                           [lost](const PentabletWidget* page) { return page->GetTablet() == lost; })
                              - m_PentabletWidgetList.cbegin());
    // Stays null when the lost connection had no page, in which case the search index equals the
    // list size. The hand-over loop below relies on that null.
    CTablet* pageTablet = nullptr;
    if (pageIndex < m_PentabletWidgetList.size()) {
        PentabletWidget* page = m_PentabletWidgetList.takeAt(pageIndex);
        pageTablet = page->GetTablet();
        // Tabs and left-list rows run one ahead of the page list because entry 0 of both is not a
        // pen page, while the preference items run level with it. Page 0 thus has tab 1, row 1 and
        // preference item 0. All three must go together, or the remaining indexes no longer agree.
        ui->tabWidget->removeTab(pageIndex + 1);
        QListWidgetItem* item = ui->listWidget_left->item(pageIndex + 1);
        // The item is the key for the home cell and the page map, so both are cleared before
        // takeItem hands the item over to be deleted.
        RemoveCellByItem(item);
        m_ListItemPageMap.remove(item);
        ui->preference_items->RemoveItem(pageIndex);
        UpdatePenTabletTabs();
        // removeTab only detaches the widget, so the page has to be deleted here.
        delete page;
        delete ui->listWidget_left->takeItem(pageIndex + 1);
    }

    // Without a pen page, precision mode has no device left.
    if (m_PentabletWidgetList.isEmpty()) {
        CloseJingxiMode();
        // The current tablet is dropped before the hand-over, so a connection that still reaches
        // the device can become current below and switch the list entries on again.
        if (m_pCurTablet) {
            SetCurrentTablet(nullptr);
            UpdateDeviceListItems(false, short(type));
        }
    }

    // Hand-over to another connection that still reaches the device.
    const QByteArray key = mac.toLatin1();
    // Read once under the lock, as it cannot change during the loop. If the device was lost
    // through a receiver, the search for the same device is skipped, and no other connection takes
    // over its page.
    const bool lostByReceiver = [&] {
        HotplugTabletsLock lock(g_TabletsMutex);
        return lost->m_DeviceAttributes.TabletType == DeviceType::Receiver;
    }();
    for (int other = 0; other < kTabletSlotCount; ++other) {
        if (other == slot)
            continue;
        CTablet* tablet = nullptr;
        SUBDEVICE found{};
        bool same = false;
        {
            HotplugTabletsLock lock(g_TabletsMutex);
            tablet = TabletSlots::at(other);
            if (!tablet)
                continue;
            // Both type and address must match. Only the first two sub-devices are compared; the
            // entry is copied because it is used after the lock is released.
            for (qsizetype i = 0; !lostByReceiver && i < tablet->m_SubDevices.size() && i < kHandOverSubDevices; ++i) {
                const SUBDEVICE& sub = tablet->m_SubDevices[i];
                if (sub.Type == type && RecordText(sub.Mac).toLatin1() == key) {
                    found = sub;
                    same = true;
                    break;
                }
            }
        }
        // If other pen pages remain and the lost tablet was the current one, the first other
        // occupied slot takes its place, even if it does not reach the device. Without the test of
        // pageTablet, two null pointers would compare equal and count as a match.
        if (pageTablet && m_pCurTablet == pageTablet) {
            SetCurrentTablet(tablet);
            emit PenTabletChange();
        }
        if (!same)
            continue;
        // True when the lost page was the last one: the connection that still reaches the device
        // becomes current and the list entries come back.
        if (!m_pCurTablet) {
            SetCurrentTablet(tablet);
            UpdateDeviceListItems(true, short(type));
        }
        // The settings are loaded before the page is built, so the page has a record to show.
        tablet->LoadDeviceConfig(found);
        InsertTabletWidgetUI(other, short(type));
        if (m_pCurTablet == tablet)
            ui->preference_items->SetCurrentItem(0, true);
    }

    UpdateHomeCells();
    onTurnHomeClickedWidget(m_pHomeItem);
    update();
}

void MainWindow::DisconnectRemote(int slot, CTablet* lost, const QString& mac)
{
    // The record serves as the identity of the page below: pages are matched by this pointer, not
    // by address.
    REMOTEXMLDATA* record = nullptr;
    bool wiredRemote = false;
    {
        HotplugTabletsLock lock(g_TabletsMutex);
        if (lost->m_pXmlData)
            record = FindRemote(*lost->m_pXmlData, mac);
        wiredRemote = DeviceType::isRemoteLike(lost->m_DeviceAttributes.TabletType);
    }
    if (!record) {
        qDebug() << "Can not Find the mac delete remotexml\n";
        update();
        return;
    }
    qDebug() << "Find the mac delete remotexml\n";

    // The cached pointers are cleared before the record is destroyed, in the same locked section,
    // so no holder of the lock can meet a pointer to a freed record. TakeRemote removes the record
    // from the list and returns its owner; reset then destroys it.
    const auto freeRecord = [&] {
        HotplugTabletsLock lock(g_TabletsMutex);
        CAction::ForgetSettingsRecords();
        lost->m_pCurRemoteAppConfig = nullptr;
        TakeRemote(*lost->m_pXmlData, mac).reset();
    };
    const auto finish = [&] {
        UpdateHomeCells();
        onTurnHomeClickedWidget(m_pHomeItem);
        update();
    };

    RemoteWidget* page = nullptr;
    for (RemoteWidget* candidate : std::as_const(m_RemoteWidgetList)) {
        if (candidate->GetRemoteXmlData() == record)
            page = candidate;
    }
    if (!page) {
        // Without a page nothing on screen refers to the record, so it can go at once.
        freeRecord();
        finish();
        return;
    }

    // A cabled remote also reached through another connection: the page stays, with its
    // record, bound to that connection.
    if (wiredRemote) {
        HotplugTabletsLock lock(g_TabletsMutex);
        for (int other = 0; other < kTabletSlotCount; ++other) {
            CTablet* tablet = other == slot ? nullptr : TabletSlots::at(other);
            if (!tablet || !tablet->m_pXmlData)
                continue;
            REMOTEXMLDATA* found = FindRemote(*tablet->m_pXmlData, mac);
            if (!found)
                continue;
            // Clears the cached pointers first: one of the two records is about to be destroyed
            // and the other to change its tablet.
            CAction::ForgetSettingsRecords();
            lost->m_pCurRemoteAppConfig = nullptr;
            tablet->m_pCurRemoteAppConfig = nullptr;
            QList<REMOTEXMLDATA*>& list = tablet->m_pXmlData->RemoteList;
            // The position is noted so that the list keeps its order. With the list A, F, B and F
            // found at 1, taking F leaves A, B, and inserting the page's record at 1 gives A, R,
            // B.
            const qsizetype at = list.indexOf(found);
            TakeRemote(*tablet->m_pXmlData, mac).reset();
            list.insert(at, record);
            // The record now belongs to the other tablet. Left in the old list as well, it would
            // have two owners, and the old one is about to be deleted.
            lost->m_pXmlData->RemoteList.removeOne(record);
            page->SetTabletIndex(other);
            return;
        }
    }

    // The page goes.
    m_RemoteWidgetList.removeOne(page);
    // Looked up by value while the map still holds the page; the home cell, the map entry and the
    // list row are all found through this item.
    QListWidgetItem* item = m_ListItemPageMap.key(page);
    emit HideDialog();
    // The window leaves the page before its tab is removed, so the tab widget does not pick a
    // neighbour by itself.
    if (ui->tabWidget->currentWidget() == page)
        onTurnHomeClickedWidget(m_pHomeItem);
    RemoveCellByItem(item);
    m_ListItemPageMap.remove(item);
    delete ui->listWidget_left->takeItem(ui->listWidget_left->row(item));
    ui->tabWidget->removeTab(ui->tabWidget->indexOf(page));
    // Applies only when neither a pen tablet nor a remote page is left; with one of them present
    // the list stays in use.
    if (!m_pCurTablet && m_RemoteWidgetList.isEmpty()) {
        // The list is back as it was before any device came (the spacer included).
        m_pPreferencesItem->setHidden(true);
        m_pSeparatorItem->setHidden(true);
        ui->listWidget_left->setEnabled(false);
    }
    if (m_pCurRemoteWidget == page)
        m_pCurRemoteWidget = nullptr;
    // The page goes before its record, since it holds a plain pointer to it.
    delete page;
    freeRecord();
    finish();
}
