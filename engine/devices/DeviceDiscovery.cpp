/*
 * Walks the present HID interfaces, matches each path to a model row and opens the matches as
 * tablets. OpenTablet reserves a slot under g_TabletsMutex, announces the new object, opens it
 * with the lock released, and then either lists it by name or gives the slot back. Removal works
 * the other way, from a device path to the slots that hold it.
 */
#include "engine/devices/DeviceDiscovery.h"

#include "engine/devices/CTablet.h"
#include "engine/devices/DeviceModelTable.h"
#include "records/RecordText.h"
#include "engine/devices/TabletSlots.h"

#include "platform/HidEnumerator.h"

#include <QDebug>
#include <QMutexLocker>

#include <vector>

DeviceDiscovery::DeviceDiscovery(QObject* parent)
    : QObject(parent)
{
}

int DeviceDiscovery::EnmuTabeltDevice()
{
    std::vector<platform::HidInterface> interfaces;
    if (platform::HidEnumerator::list(interfaces) != platform::HidEnumStatus::Ok) {
        qInfo() << "Function EnmuTabeltDevice Error:INVALID_HANDLE_VALUE\n";
        return 0;
    }
    for (const platform::HidInterface& entry : interfaces) {
        if (entry.detailError != 0) {
            qInfo() << "Function EnmuTabeltDevice SetupDiGetInterfaceDeviceDetail Error:" << entry.detailError;
            // One unreadable interface is skipped; the rest are still tried.
            continue;
        }
        const QString path = QString::fromStdString(entry.path);
        // Runs before the model table is consulted, so a row with another vendor id would never be
        // reached from here.
        if (!path.contains("vid_3b9e", Qt::CaseInsensitive))
            continue;
        const int row = MatchDeviceModel(path);
        if (row >= 0)
            OpenTablet(path, row);
        qInfo() << "Function EnmuTabeltDevice:" << path << row;
    }
    return 0;
}

int DeviceDiscovery::MatchDeviceModel(const QString& path)
{
    // The leading :: picks the free function; without it this method would call itself.
    return ::MatchDeviceModel(path);
}

int DeviceDiscovery::GetFreeTabletSlot()
{
    return TabletSlots::firstFree();
}

int DeviceDiscovery::OpenTablet(const QString& path, int row)
{
    const DEVICEMODEL* model = DeviceModelRow(row);
    if (!model)
        return -1;
    CTablet* tablet = nullptr;
    int slot = -1;
    {
        // Taking the slot and storing the device is one step, so that no other opening can
        // take the same slot in between.
        QMutexLocker lock(&g_TabletsMutex);
        slot = GetFreeTabletSlot();
        if (slot < 0) {
            qInfo() << "No free tablet slot for" << path;
            return -1;
        }
        tablet = new CTablet;
        tablet->m_TabletIndex = slot;
        TabletSlots::store(slot, tablet);
    }
    // Receivers get the pointer before the outcome is known: if opening fails, the object is
    // deleted below and TabletOpened does not follow.
    emit TabletCreated(tablet);

    if (!tablet->OpenDevice(path.toLocal8Bit().constData(), model)) {
        // The slot is emptied before the delete so that it never holds a dangling pointer.
        TabletSlots::store(slot, nullptr);
        delete tablet;
        return -1;
    }
    g_mapTabletNames.insert(RecordText(tablet->m_DeviceAttributes.CustomName), tablet);
    emit TabletOpened(tablet);
    return slot;
}

QList<int> DeviceDiscovery::SlotsOfRemovedPath(const QString& removedPath)
{
    QList<int> found;
    if (removedPath.isEmpty())
        return found;
    QMutexLocker lock(&g_TabletsMutex);
    for (int slot = 0; slot < kTabletSlotCount; ++slot) {
        const CTablet* tablet = g_tablets[slot];
        if (tablet
            && tablet->m_strFullDevicePath.compare(removedPath, Qt::CaseInsensitive) == 0)
            found.append(slot);
    }
    return found;
}
