#pragma once

#include <QMutex>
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
extern QMutex g_MappingMutex;

class ScreenTables {
public:
    // True when id names an entry in use: 0 (the desktop) to g_ScreenCount.
    // Call with g_MappingMutex held.
    static bool isScreenIndex(int id);
    // The native rectangle a screen mapping id stands for; an id that names no entry in
    // use stands for the whole desktop (entry 0). Call with g_MappingMutex held.
    static QRect nativeRectForMappingId(int id);
};
