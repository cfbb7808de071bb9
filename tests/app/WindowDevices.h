#pragma once

// Devices for the settings window's tests: CTablets put in their slots by hand (no interface
// opened) and watched by the window, with sub-devices added so that their connect messages
// arrive, and a settings store that names the records it loads.

#include "app/window/MainWindow.h"
#include "engine/devices/CTablet.h"
#include "engine/devices/DeviceCommand.h"
#include "engine/devices/TabletSlots.h"
#include "platform/DisplayDevices.h"
#include "records/RecordText.h"
#include "tests/engine/devices/SimulatedTablets.h"

#include <QCoreApplication>

#include <cstring>
#include <memory>
#include <mutex>
#include <string>

namespace WindowDevices {

// The fake store, with names and keys in the records it loads.
class NamingStore : public SimulatedTablets::FakeStore {
public:
    NamingStore() { makeRemoteRecords = true; }
    int LoadDeviceConfig(DEVICEXMLDATA* root, const SUBDEVICE& device) override
    {
        const int result = FakeStore::LoadDeviceConfig(root, device);
        const QString id = RecordText(device.Mac).right(2);
        if (DeviceType::isRemote(device.Type) && !root->RemoteList.isEmpty()) {
            REMOTEXMLDATA* remote = root->RemoteList.last();
            SetRecordText(remote->name, QStringLiteral("Pod ") + id);
            std::memcpy(remote->address, device.Address, sizeof remote->address);
            remote->type = device.Type;
        } else if (TABLETXMLDATA* tablet = root->TabletData) {
            SetRecordText(tablet->name, QStringLiteral("Tablet ") + id);
            SetRecordText(tablet->key, device.Mac);
        }
        return result;
    }
};

inline SUBDEVICE Sub(int type, quint8 id)
{
    SUBDEVICE sub{};
    sub.bLinked = 1;
    sub.Type = quint8(type);
    const quint8 address[6] = {0x00, 0x00, 0x00, 0x00, 0x00, id};
    std::memcpy(sub.Address, address, sizeof address);
    FormatDeviceKey(sub.Address, sub.Mac);
    return sub;
}

// A pen device on the simulated bus at interface instance `instance`, which a window opens
// when it is made: a receiver, pen display or pen tablet by its product id, a pen display with
// a display's descriptor.
inline std::shared_ptr<platform::SimulatedHidDevice> PlugPenDevice(int type, const QByteArray& address, int instance,
                                                                   std::string* busPath)
{
    const bool display = DeviceType::isPenDisplay(type);
    const quint16 product = type == DeviceType::Receiver ? 0x520B : display ? 0x520A : 0x5201;
    const QString path = SimulatedTablets::interfacePath(product, 2, instance);
    SimulatedTablets::Identity identity;
    identity.type = quint8(type);
    identity.address = address;
    if (display)
        identity.descriptor = SimulatedTablets::descriptor(60000, 34000, 8191, 5080);
    *busPath = path.toStdString();
    return SimulatedTablets::addDevice(path, identity);
}

// Lets queued messages arrive.
inline void Settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// A CTablet of the given type in a slot, as if opened at path, watched by the window (no
// interface opened).
inline CTablet* PutTablet(MainWindow& window, int slot, int tabletType, const QString& path = QString())
{
    auto* tablet = new CTablet;
    tablet->m_TabletIndex = slot;
    tablet->m_DeviceAttributes.TabletType = qint16(tabletType);
    tablet->m_strFullDevicePath = path;
    TabletSlots::store(slot, tablet);
    window.WatchTablet(tablet);
    return tablet;
}

// Adds a device behind the tablet and lets the queued connect message arrive.
inline void Arrive(CTablet* tablet, int type, quint8 id)
{
    tablet->AddSubDevice(Sub(type, id));
    Settle();
}

inline CTablet* InSlot(int slot)
{
    std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
    return TabletSlots::at(slot);
}

// Empties every slot and the list of names, as the window does when it goes.
inline void DropAll()
{
    for (int slot = 0; slot < kTabletSlotCount; ++slot) {
        CTablet* tablet = InSlot(slot);
        if (!tablet)
            continue;
        TabletSlots::store(slot, nullptr);
        TabletSlots::takeName(tablet);
        delete tablet;
    }
    g_mapTabletNames.clear();
}

// A scripted display adapter (DisplayList::SetScriptedAdaptersForTesting) at a desktop
// rectangle, primary at the origin, with a name of its own. Without a monitor id the adapter
// has no monitor record.
inline platform::DisplayAdapter ScriptedAdapter(int x, int y, int width, int height,
                                                const std::string& monitorId = {}, int orientation = 0)
{
    static int number = 0;
    platform::DisplayAdapter adapter;
    adapter.x = x;
    adapter.y = y;
    adapter.width = width;
    adapter.height = height;
    adapter.primary = x == 0 && y == 0;
    adapter.adapterName = "\\\\.\\DISPLAY" + std::to_string(++number);
    adapter.monitorId = monitorId;
    adapter.orientation = orientation;
    return adapter;
}

inline void DropTablet(int slot)
{
    CTablet* tablet = nullptr;
    {
        std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
        tablet = TabletSlots::at(slot);
    }
    TabletSlots::store(slot, nullptr);
    delete tablet;
}

} // namespace WindowDevices
