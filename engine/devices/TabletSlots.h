#pragma once

#include <QMultiMap>
#include <QString>

#include <mutex>

class CTablet;

// The five tablet slots. A new device takes the first free slot; the slot index travels in
// every event and message of the engine. Every change of a slot, and every use of a slot's
// CTablet by the action thread, happens under g_TabletsMutex.
inline constexpr int kTabletSlotCount = 5;

extern CTablet* g_tablets[kTabletSlotCount];
// A standard recursive mutex (lock with QMutexLocker or std::lock_guard): the thread
// sanitizer follows it, while QRecursiveMutex locks inside the uninstrumented Qt library.
extern std::recursive_mutex g_TabletsMutex;

// Device display name (CustomName) to CTablet, one entry per open device; empty when none
// of the system's devices is open. Two devices of one model share a name, so it is a
// multi-map. GUI thread only.
extern QMultiMap<QString, CTablet*> g_mapTabletNames;

class TabletSlots {
public:
    // Index of the first free slot, or -1 when all five are taken.
    static int firstFree();
    // The slot's device, or null for a free slot or an index outside 0-4.
    // Call with g_TabletsMutex held.
    static CTablet* at(int slot);
    // Whether the device is in one of the slots (false for null): a device kept across an
    // event loop is used again only when it still is. Call with g_TabletsMutex held.
    static bool holds(const CTablet* tablet);
    // The first slot whose device is a pen display, or -1 when none. Every slot is looked at:
    // a device that goes leaves its slot empty and those after it keep theirs. Call with
    // g_TabletsMutex held.
    static int firstPenDisplay();
    // Stores a device in a slot (or clears it with null) under g_TabletsMutex; false for an
    // index outside 0-4.
    static bool store(int slot, CTablet* tablet);
    // Takes the entry of a device out of g_mapTabletNames and returns its name (empty when
    // the device is not listed).
    static QString takeName(CTablet* tablet);
};
