/*
 * Holds the screen rectangles, their count and the primary index, and replaces them from new
 * monitor lists. Both setters sort and join a local copy first and take g_MappingMutex only to
 * publish it. Entry 0 is the union, the entries from 1 on the monitors by position. The count, the
 * primary index and the display records follow the native list alone.
 */
#include "engine/devices/ScreenTables.h"

#include "engine/devices/DisplayTable.h"

#include <QMutexLocker>

#include <cstring>
#include <utility>

QRect g_NativeScreenRects[kScreenTableSize];
QRect g_LogicalScreenRects[kScreenTableSize];
int g_ScreenCount = 0;
int g_PrimaryScreenIndex = 0;
MappingMutex g_MappingMutex;

bool ScreenTables::isScreenIndex(int id)
{
    // The clamp keeps the index inside the arrays whatever the count; 0 passes even without
    // monitors.
    const int last = qBound(0, g_ScreenCount, kScreenTableSize - 1);
    return id >= 0 && id <= last;
}

bool ScreenTables::isMappingId(int id, int screenCount, bool hasArea)
{
    const int last = qBound(0, screenCount, kScreenTableSize - 1);
    if (id >= 0 && id <= last)
        return true;
    // With 2 monitors, 0 to 2 are valid in any case and 3 only with an area; without monitors 1 is
    // refused.
    return screenCount > 0 && id == screenCount + 1 && hasArea;
}

QRect ScreenTables::nativeRectForMappingId(int id)
{
    // The area id, one past the count, names no entry and so gets the union.
    return isScreenIndex(id) ? g_NativeScreenRects[id] : g_NativeScreenRects[0];
}

QRect ScreenTables::unionWithOrigin(const QRect* rects, int count)
{
    // Starting from 0 keeps the origin inside: a lone 1920 wide monitor at x 1920 gives 0 to 3839,
    // not 1920 to 3839.
    int left = 0, top = 0, right = 0, bottom = 0;
    for (int i = 1; i <= count; ++i) {
        left = qMin(left, rects[i].left());
        top = qMin(top, rects[i].top());
        right = qMax(right, rects[i].right());
        bottom = qMax(bottom, rects[i].bottom());
    }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

void ScreenTables::sortByPosition(QRect* rects, int count, int* order)
{
    // order[i] ends as the earlier index of the rectangle now at i: x values 1920, 0 give order[1]
    // = 2 and order[2] = 1.
    for (int i = 0; i < kScreenTableSize; ++i)
        order[i] = i;
    for (int i = 1; i <= count; ++i) {
        for (int j = i + 1; j <= count; ++j) {
            const bool further = rects[j].x() < rects[i].x()
                || (rects[j].x() == rects[i].x() && rects[j].y() < rects[i].y());
            if (further) {
                std::swap(rects[i], rects[j]);
                std::swap(order[i], order[j]);
            }
        }
    }
}

namespace {

int TakeCount(qsizetype size)
{
    return int(qMin<qsizetype>(size, kScreenTableSize - 1));
}

} // namespace

void ScreenTables::SetNativeScreens(const QList<QRect>& monitors)
{
    // Monitors past the table's end are dropped in list order, before the sort.
    const int count = TakeCount(monitors.size());
    QRect rects[kScreenTableSize];
    for (int i = 1; i <= count; ++i)
        rects[i] = monitors[i - 1];
    int order[kScreenTableSize];
    sortByPosition(rects, count, order);
    rects[0] = count > 0 ? unionWithOrigin(rects, count) : QRect();

    QMutexLocker lock(&g_MappingMutex);
    const int penDisplay = g_DisplayTable[0].PenDisplayIndex;
    // Starts at 1, so the pen display's record is kept.
    for (int i = 1; i < kScreenTableSize; ++i)
        std::memset(static_cast<void*>(&g_DisplayTable[i]), 0, sizeof(DISPLAYDATA));
    g_PrimaryScreenIndex = 0;
    for (int i = 1; i <= count; ++i) {
        DISPLAYDATA& record = g_DisplayTable[i];
        // The field is 16 bits signed; a larger width would not fit.
        record.ScreenWidth = qint16(qBound(0, rects[i].width(), 0x7FFF));
        record.ScreenHeight = qint16(qBound(0, rects[i].height(), 0x7FFF));
        record.SwitchEnabled = 1;
        // The primary monitor has its corner at the origin; the index stays 0 when no monitor
        // does.
        if (rects[i].topLeft() == QPoint(0, 0) && g_PrimaryScreenIndex == 0)
            g_PrimaryScreenIndex = i;
    }
    // Monitor recognition sets the pen display; an index beyond the monitors is dropped.
    if (penDisplay > count)
        g_DisplayTable[0].PenDisplayIndex = 0;
    for (int i = 0; i < kScreenTableSize; ++i)
        g_NativeScreenRects[i] = rects[i];
    g_ScreenCount = count;
}

void ScreenTables::SetLogicalScreens(const QList<QRect>& screens)
{
    const int count = TakeCount(screens.size());
    QRect rects[kScreenTableSize];
    for (int i = 1; i <= count; ++i)
        rects[i] = screens[i - 1];
    int order[kScreenTableSize];
    sortByPosition(rects, count, order);
    rects[0] = count > 0 ? unionWithOrigin(rects, count) : QRect();
    QMutexLocker lock(&g_MappingMutex);
    // Copies every entry, so those of a longer earlier list become null rectangles.
    for (int i = 0; i < kScreenTableSize; ++i)
        g_LogicalScreenRects[i] = rects[i];
}
