#pragma once

// Devices for the settings window's tests: CTablets put in their slots by hand (no interface
// opened) and watched by the window, with sub-devices added so that their connect messages
// arrive.

#include "app/MainWindow.h"
#include "engine/devices/CTablet.h"
#include "engine/devices/DeviceCommand.h"
#include "engine/devices/TabletSlots.h"

#include <QCoreApplication>

#include <cstring>
#include <mutex>

namespace WindowDevices {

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

// Lets queued messages arrive.
inline void Settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// A CTablet of the given type in a slot, watched by the window (no interface opened).
inline CTablet* PutTablet(MainWindow& window, int slot, int tabletType)
{
    auto* tablet = new CTablet;
    tablet->m_TabletIndex = slot;
    tablet->m_DeviceAttributes.TabletType = qint16(tabletType);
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
