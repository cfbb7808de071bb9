#pragma once

#include "engine/devices/MappingMutex.h"

#include <QList>
#include <QRect>

// The screen tables: entry 0 is the desktop (the union of all monitors), entries
// 1..g_ScreenCount the monitors sorted by x then y; entries above g_ScreenCount are empty.
// They are replaced only under g_MappingMutex, which also guards the mapping fields of
// the tablet settings.
inline constexpr int kScreenTableSize = 10;

extern QRect g_NativeScreenRects[kScreenTableSize];
extern QRect g_LogicalScreenRects[kScreenTableSize];
extern int g_ScreenCount;
extern int g_PrimaryScreenIndex;
extern MappingMutex g_MappingMutex;

class ScreenTables {
public:
    // True when id names an entry in use: 0 (the desktop) to g_ScreenCount.
    // Call with g_MappingMutex held.
    static bool isScreenIndex(int id);
    // True when a mapping id can be mapped with screenCount monitors: a screen in use (0 the
    // desktop, 1 to screenCount a monitor), or the portion after the last monitor
    // (screenCount + 1), which maps onto its own area and so needs one (hasArea). Any other id
    // names an entry of the tables with no size, onto which the pen cannot be mapped.
    static bool isMappingId(int id, int screenCount, bool hasArea);
    // The native rectangle a screen mapping id stands for; an id that names no entry in
    // use stands for the whole desktop (entry 0). Call with g_MappingMutex held.
    static QRect nativeRectForMappingId(int id);

    // The monitors as the display list gives them (desktop pixels): at most nine are taken,
    // sorted by x and, for equal x, by y (equal positions keep their order); entry 0 is
    // their union with the origin; g_PrimaryScreenIndex is the monitor starting at (0, 0)
    // (0 when none does); records 1..count of g_DisplayTable are made afresh for them
    // (size, switching on); record 0's PenDisplayIndex is kept when it still names a
    // monitor. Entries above the count are cleared. Takes g_MappingMutex.
    static void SetNativeScreens(const QList<QRect>& monitors);
    // The toolkit's screens (logical coordinates) into g_LogicalScreenRects, sorted and
    // with their union in entry 0 as above. Takes g_MappingMutex.
    static void SetLogicalScreens(const QList<QRect>& screens);

    // The union of entries 1..count with the origin.
    static QRect unionWithOrigin(const QRect* rects, int count);
    // Exchange sort of entries 1..count by x, then y. order[i] gets the index entry i had
    // before the sort (order must hold kScreenTableSize entries).
    static void sortByPosition(QRect* rects, int count, int* order);
};
