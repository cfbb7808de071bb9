/*
 * Gives the settings store its view of the display table and screen count. Each call takes
 * g_MappingMutex for itself, so two calls in a row may see different tables.
 */
#include "engine/devices/DisplayTableSwitchView.h"

#include "engine/devices/DisplayTable.h"

#include <QMutexLocker>

DISPLAYDATA g_DisplayTable[kScreenTableSize] = {};

namespace {
bool IsRecord(int record)
{
    return record >= 0 && record < kScreenTableSize;
}
} // namespace

int DisplayTableSwitchView::ScreenCount() const
{
    QMutexLocker lock(&g_MappingMutex);
    return g_ScreenCount;
}

int DisplayTableSwitchView::PenDisplayIndex() const
{
    QMutexLocker lock(&g_MappingMutex);
    return g_DisplayTable[0].PenDisplayIndex;
}

bool DisplayTableSwitchView::SwitchEnabled(int record) const
{
    QMutexLocker lock(&g_MappingMutex);
    return DisplayRecordSwitches(record);
}

void DisplayTableSwitchView::SetSwitchEnabled(int record, bool enabled)
{
    QMutexLocker lock(&g_MappingMutex);
    // The bound is the array's size, not g_ScreenCount; an index outside it is ignored.
    if (IsRecord(record))
        g_DisplayTable[record].SwitchEnabled = enabled ? 1 : 0;
}
