#include "engine/devices/ScreenTables.h"

QRect g_NativeScreenRects[kScreenTableSize];
QRect g_LogicalScreenRects[kScreenTableSize];
int g_ScreenCount = 0;
int g_PrimaryScreenIndex = 0;
QMutex g_MappingMutex;

bool ScreenTables::isScreenIndex(int id)
{
    const int last = qBound(0, g_ScreenCount, kScreenTableSize - 1);
    return id >= 0 && id <= last;
}

QRect ScreenTables::nativeRectForMappingId(int id)
{
    return isScreenIndex(id) ? g_NativeScreenRects[id] : g_NativeScreenRects[0];
}
