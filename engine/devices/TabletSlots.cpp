/*
 * Keeps the open tablets in a fixed array of slots and their display names in a separate
 * multi-map. The two are independent: storing or clearing a slot leaves the names alone, and
 * takeName() leaves the slots alone, so a closing device has to be removed from both. Neither
 * container deletes a tablet.
 */
#include "engine/devices/TabletSlots.h"

#include "engine/devices/CTablet.h"
#include "records/SubDevice.h"

#include <QMutexLocker>

CTablet* g_tablets[kTabletSlotCount] = {};
std::recursive_mutex g_TabletsMutex;
QMultiMap<QString, CTablet*> g_mapTabletNames;

int TabletSlots::firstFree()
{
    // The lock ends with this call; a caller that must keep the slot free until store() holds the
    // recursive mutex around both.
    QMutexLocker lock(&g_TabletsMutex);
    for (int slot = 0; slot < kTabletSlotCount; ++slot) {
        if (!g_tablets[slot])
            return slot;
    }
    return -1;
}

CTablet* TabletSlots::at(int slot)
{
    if (slot < 0 || slot >= kTabletSlotCount)
        return nullptr;
    return g_tablets[slot];
}

bool TabletSlots::holds(const CTablet* tablet)
{
    if (!tablet)
        return false;
    for (const CTablet* held : g_tablets) {
        if (held == tablet)
            return true;
    }
    return false;
}

int TabletSlots::firstPenDisplay()
{
    for (int slot = 0; slot < kTabletSlotCount; ++slot) {
        const CTablet* tablet = g_tablets[slot];
        if (tablet && DeviceType::isPenDisplay(tablet->m_DeviceAttributes.TabletType))
            return slot;
    }
    return -1;
}

bool TabletSlots::store(int slot, CTablet* tablet)
{
    if (slot < 0 || slot >= kTabletSlotCount)
        return false;
    QMutexLocker lock(&g_TabletsMutex);
    g_tablets[slot] = tablet;
    return true;
}

QString TabletSlots::takeName(CTablet* tablet)
{
    for (auto it = g_mapTabletNames.begin(); it != g_mapTabletNames.end(); ++it) {
        if (it.value() == tablet) {
            // The name is copied before the erase, which destroys the entry and its key.
            const QString name = it.key();
            g_mapTabletNames.erase(it);
            return name;
        }
    }
    return {};
}
