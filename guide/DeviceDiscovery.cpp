/*
 * Keeps the slots of g_tablets in step with the HID interfaces that are present. A full scan
 * empties the slots and opens the supported interfaces again; once watching has started, arrival
 * and removal events add or drop devices one by one. An interface must carry the vendor text,
 * match a row of the model table and find a free slot before it is opened. Signals of the opened
 * objects are passed on or handled here, and losing a pen device or a known remote ends in
 * DeviceCaseChanged.
 */
#include "guide/DeviceDiscovery.h"

#include "guide/CTablet.h"
#include "guide/DeviceModelTable.h"
#include "guide/TabletSlots.h"
#include "platform/DeviceNotification.h"
#include "platform/HidEnumerator.h"
#include "platform/NativeEvent.h"
#include "platform/SimulatedHidBus.h"
#include "platform/SystemNotifications.h"

#include <QDebug>
#include <QMetaObject>

#include <cstring>
#include <vector>

namespace guide {
namespace {

const QString kGuideOwnVendor = QStringLiteral("vid_3b9e");

bool IsGuideHidClass(const std::string& interfaceClass)
{
    return QString::fromStdString(interfaceClass)
               .compare(QLatin1String(platform::kHidInterfaceClass.data(),
                                      qsizetype(platform::kHidInterfaceClass.size())),
                        Qt::CaseInsensitive)
        == 0;
}

} // namespace

DeviceDiscovery::DeviceDiscovery(QObject* parent)
    : QObject(parent)
{
}

DeviceDiscovery::~DeviceDiscovery()
{
    // The listeners hold a pointer to this object, so they must be cleared before it goes. The
    // flag keeps an object that did not start watching from clearing listeners set elsewhere.
    if (m_bWatching) {
        platform::SimulatedHidBus::instance().setListener({});
        platform::SystemNotifications::setListener({});
    }
}

bool DeviceDiscovery::EnmuTabeltDevice()
{
    // The slots are emptied before the listing, so a failed listing leaves no device open.
    // CloseDevice runs while the slot is filled and the signals are connected, so a
    // DeviceDisconnect sent during the close is still handled.
    for (int slot = 0; slot < kTabletSlotCount; ++slot) {
        CTablet* tablet = g_tablets[slot];
        if (!tablet)
            continue;
        tablet->CloseDevice();
        disconnect(tablet, nullptr, this, nullptr);
        g_tablets[slot] = nullptr;
        delete tablet;
    }
    std::vector<platform::HidInterface> interfaces;
    if (platform::HidEnumerator::list(interfaces) != platform::HidEnumStatus::Ok) {
        qInfo() << "Function EnmuTabeltDevice Error:INVALID_HANDLE_VALUE\n";
        return false;
    }
    bool opened = false;
    for (const platform::HidInterface& entry : interfaces) {
        if (entry.detailError != 0) {
            qInfo() << "Function EnmuTabeltDevice SetupDiGetInterfaceDeviceDetail Error:" << entry.detailError;
            continue;
        }
        const QString path = QString::fromStdString(entry.path);
        qDebug().noquote() << "Function EnmuTabeltDevice:" << path;
        if (!path.contains(kGuideOwnVendor, Qt::CaseInsensitive))
            continue;
        const int row = MatchDeviceModel(path);
        if (row < 0)
            continue;
        if (GetFreeTabletSlot() < 0) {
            qInfo().noquote() << "Function EnmuTabeltDevice: no free slot for" << path;
            continue;
        }
        if (OpenTablet(path, row))
            opened = true;
        // Depends on the model row alone, whether or not the opening succeeded.
        if (IsPenDisplayRow(row))
            m_bPenDisplayFound = true;
        qInfo().noquote() << "Function nativeEvent:" << path << " connected";
    }
    return opened;
}

int DeviceDiscovery::MatchDeviceModel(const QString& path)
{
    // The first matching row wins, so the order of the table decides when a path contains more
    // than one pattern. The result is an index into DeviceModelTable.
    for (int row = 0; row < kDeviceModelCount; ++row) {
        if (path.contains(DeviceModelPattern(DeviceModelTable[row]), Qt::CaseInsensitive))
            return row;
    }
    return -1;
}

int DeviceDiscovery::GetFreeTabletSlot()
{
    for (int slot = 0; slot < kTabletSlotCount; ++slot) {
        if (!g_tablets[slot])
            return slot;
    }
    return -1;
}

CTablet* DeviceDiscovery::OpenTablet(const QString& path, int row)
{
    const int slot = GetFreeTabletSlot();
    if (slot < 0)
        return nullptr;
    auto* tablet = new CTablet;
    tablet->m_TabletIndex = slot;
    // The slot is filled before OpenDevice because onDeviceDisconnect ignores an index whose slot
    // is empty. If the opening fails, the slot is cleared again before the object is deleted.
    g_tablets[slot] = tablet;
    // Connected before the opening, so that the devices found while it opens are reported.
    connect(tablet, &CTablet::PenTabletDeviceConnect, this, &DeviceDiscovery::PenTabletDeviceConnect);
    connect(tablet, &CTablet::RemoteDeviceConnect, this, &DeviceDiscovery::RemoteDeviceConnect);
    connect(tablet, &CTablet::DeviceDisconnect, this, &DeviceDiscovery::onDeviceDisconnect);
    if (m_DeviceObjectSetup)
        m_DeviceObjectSetup(*tablet);
    if (!tablet->OpenDevice(path.toLocal8Bit().constData(), &DeviceModelTable[row])) {
        g_tablets[slot] = nullptr;
        delete tablet;
        return nullptr;
    }
    return tablet;
}

void DeviceDiscovery::WatchDeviceEvents(platform::WindowHandle window)
{
    std::uint32_t error = 0;
    if (!platform::DeviceNotification::registerWindow(window, platform::DeviceInterfaceClass::Hid, &error))
        qInfo() << "Function  RegisterDeviceNotification Error:" << error;
    // The bus and the desktop report on their own threads: the event is handled on this
    // object's (the listeners go before the object does).
    const auto post = [this](const platform::NativeEvent& event) {
        // The event is copied into the queued call, since the listener's reference need not
        // outlive the callback. With this object as context, Qt drops calls still queued when it
        // is destroyed.
        QMetaObject::invokeMethod(this, [this, event] { HandleNativeEvent(event); }, Qt::QueuedConnection);
    };
    platform::SimulatedHidBus::instance().setListener(post);
    platform::SystemNotifications::setListener(post);
    m_bWatching = true;
}

void DeviceDiscovery::HandleNativeEvent(const platform::NativeEvent& event)
{
    using Kind = platform::NativeEvent::Kind;
    if (event.kind != Kind::DeviceArrival && event.kind != Kind::DeviceRemoval)
        return;
    if (!IsGuideHidClass(event.interfaceClass))
        return;
    const QString path = QString::fromStdString(event.path);
    if (event.kind == Kind::DeviceArrival)
        OnDeviceArrival(path);
    else
        OnDeviceRemoval(path);
}

void DeviceDiscovery::OnDeviceArrival(const QString& path)
{
    if (!path.contains(kGuideOwnVendor, Qt::CaseInsensitive))
        return;
    const int row = MatchDeviceModel(path);
    if (row < 0) {
        qDebug().noquote() << "Function nativeEvent: not a supported interface" << path;
        return;
    }
    if (GetFreeTabletSlot() < 0) {
        qInfo().noquote() << "Function nativeEvent: no free slot for" << path;
        return;
    }
    OpenTablet(path, row);
    qInfo().noquote() << "Function nativeEvent:" << path << " connected";
}

void DeviceDiscovery::OnDeviceRemoval(const QString& path)
{
    qDebug().noquote() << "outmsg" << path;
    if (!path.contains(kGuideOwnVendor, Qt::CaseInsensitive))
        return;
    // The loop does not stop at a match: each slot opened with this path is removed.
    for (int slot = 0; slot < kTabletSlotCount; ++slot) {
        // The whole path, as the system gave it at the opening.
        const CTablet* tablet = g_tablets[slot];
        if (tablet && tablet->m_DeviceAttributes.DevicePath.compare(path, Qt::CaseInsensitive) == 0)
            RemoveTabletObject(slot);
    }
}

// The slot must be filled on entry and stay so during the loop, or onDeviceDisconnect would return
// early. Each subdevice is taken out as a copy, so its type and key remain usable after the list
// shrinks.
void DeviceDiscovery::RemoveTabletObject(int slot)
{
    CTablet* tablet = g_tablets[slot];
    while (!tablet->m_SubDevices.isEmpty()) {
        const SUBDEVICE device = tablet->m_SubDevices.takeFirst();
        const QString mac = QString::fromLatin1(device.Mac, int(strnlen(device.Mac, sizeof device.Mac)));
        if (DeviceType::IsPenDevice(device.Type)) {
            // The record is freed before the report, so receivers of DeviceCaseChanged run after
            // the release. A pen device without a record is not reported.
            if (tablet->m_pXmlData->pTabletData) {
                tablet->FreeTabletRecord();
                onDeviceDisconnect(slot, device.Type, mac);
            }
        } else if (DeviceType::IsRemote(device.Type)) {
            onDeviceDisconnect(slot, device.Type, mac);
        }
    }
    // Disconnected before the close, so that a signal sent while closing does not report the same
    // loss again.
    disconnect(tablet, nullptr, this, nullptr);
    tablet->CloseDevice();
    g_tablets[slot] = nullptr;
    delete tablet;
}

void DeviceDiscovery::onDeviceDisconnect(int index, int type, QString mac)
{
    if (index < 0 || index >= kTabletSlotCount || !g_tablets[index])
        return;
    // For a pen device this just announces the change; RemoveTabletObject frees the record itself
    // before calling here.
    if (DeviceType::IsPenDevice(type)) {
        emit DeviceCaseChanged();
        return;
    }
    if (!DeviceType::IsRemote(type))
        return;
    auto& remotes = g_tablets[index]->m_pXmlData->RemoteList;
    const QByteArray key = mac.toLatin1();
    for (auto it = remotes.begin(); it != remotes.end(); ++it) {
        if (std::strncmp((*it)->DevKey, key.constData(), sizeof (*it)->DevKey) == 0) {
            qDebug() << "Find the mac delete remotexml\n";
            // Erasing invalidates the iterator, hence the return straight after. The signal
            // follows the erase so that receivers see the list without this remote; an unknown key
            // gives no signal.
            remotes.erase(it);
            emit DeviceCaseChanged();
            return;
        }
    }
    qDebug() << "Can not Find the mac delete remotexml\n";
}

} // namespace guide
