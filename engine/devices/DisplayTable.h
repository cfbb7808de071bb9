#pragma once

#include "engine/devices/ScreenTables.h"

#include <QtGlobal>

#include <cstring>

// One monitor's record in the display table. Record i (1..g_ScreenCount) describes monitor i
// of g_NativeScreenRects; record 0 the pen display (PenDisplayIndex, its device id as
// MonitorName) and, by SwitchEnabled, the "All Displays" entry.
struct DISPLAYDATA {
    qint16 PenDisplayIndex;     // record 0 only: the pen display's monitor, 0 = none
    quint8 DisplayOrientation;  // 0..3: 0, 90, 180, 270 degrees
    qint16 ScreenWidth;
    qint16 ScreenHeight;
    quint8 SwitchEnabled;       // takes part in display switching
    char MonitorName[128];
    quint8 Edid[256];
    quint8 DevMode[220];        // the system's display-mode record
};

// Written by the display enumeration under g_MappingMutex.
extern DISPLAYDATA g_DisplayTable[kScreenTableSize];

// The pen display's record (record 0) takes monitor index with that monitor's orientation,
// size and mode record, and takes part in display switching. Its MonitorName is kept.
inline void TakePenDisplayMonitor(DISPLAYDATA& pen, const DISPLAYDATA& monitor, int index)
{
    pen.PenDisplayIndex = qint16(index);
    pen.DisplayOrientation = monitor.DisplayOrientation;
    pen.ScreenWidth = monitor.ScreenWidth;
    pen.ScreenHeight = monitor.ScreenHeight;
    std::memcpy(pen.DevMode, monitor.DevMode, sizeof pen.DevMode);
    pen.SwitchEnabled = 1;
}

// Whether display record takes part in display switching; false for an index that names no
// record. Call with g_MappingMutex held.
inline bool DisplayRecordSwitches(int record)
{
    return record >= 0 && record < kScreenTableSize && g_DisplayTable[record].SwitchEnabled != 0;
}
