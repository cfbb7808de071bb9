/*
 * Turns the mapping fields of a tablet record into rectangles for the settings pages and writes
 * changed fields back. The geometry functions work on their arguments alone and take no lock. Read
 * copies the fields out under g_MappingMutex, and the Write functions store new ones under the
 * same mutex, cut to 16 bits. For a preview LayoutDesktop comes first, as its result carries the
 * scale and origin that map and mapScaled need.
 */
#include "ui/mapping/MappingModel.h"

#include "engine/devices/ScreenTables.h"
#include "records/TabletRecords.h"

#include <QMutexLocker>

#include <cstdint>

namespace {

// The cast does not clamp: 40000 would be stored as -25536, so callers have to pass values within
// -32768..32767.
int16_t MappingField(int value)
{
    return static_cast<int16_t>(value);
}

// SX..SH; the caller holds g_MappingMutex.
void StoreScreenAreaLocked(TABLETXMLDATA& data, const QRect& area)
{
    data.SX = MappingField(area.x());
    data.SY = MappingField(area.y());
    data.SW = MappingField(area.width());
    data.SH = MappingField(area.height());
}

} // namespace

int MappingModel::ValidOrientation(int stored)
{
    return stored >= 0 && stored < kOrientations ? stored : 0;
}

QRect MappingModel::FullTabletRect(int width, int height, int orientation)
{
    const int turn = ValidOrientation(orientation);
    if (turn == 1 || turn == 3)
        return QRect(0, 0, height, width);
    return QRect(0, 0, width, height);
}

// For a 1920 x 1080 area on a 1000 x 500 tablet, 1.78 is below 2.0: the height stays 500, the
// width becomes int(888.9) = 888 and x is (1000 - 888) / 2 = 56. The result is placed from 0, not
// from tabletRect's corner, so tabletRect should start at (0, 0), as FullTabletRect returns it.
QRect MappingModel::AspectFit(const QRect& screenArea, const QRect& tabletRect)
{
    const int width = tabletRect.width();
    const int height = tabletRect.height();
    // No aspect to keep (a 0 x 0 portion), or no tablet to keep it in: the whole tablet.
    if (screenArea.width() <= 0 || screenArea.height() <= 0 || width <= 0 || height <= 0)
        return tabletRect;
    const float screenAspect = float(screenArea.width()) / float(screenArea.height());
    const float tabletAspect = float(width) / float(height);
    if (screenAspect < tabletAspect) {
        const int w = int(float(height) * screenAspect);
        return QRect((width - w) / 2, 0, w, height);
    }
    const int h = int(float(width) / screenAspect);
    return QRect(0, (height - h) / 2, width, h);
}

MappingModel::TabletArea MappingModel::TabletAreaIndex(const QRect& workArea, const QRect& tabletRect,
                                                       const QRect& screenArea)
{
    // The full tablet is tested first because both tests hold when screen and tablet have the same
    // aspect. The comparison is exact: an area one unit off the fit counts as DefinePortion.
    if (workArea == tabletRect)
        return FullTablet;
    if (workArea == AspectFit(screenArea, tabletRect))
        return ScreenRatio;
    return DefinePortion;
}

int MappingModel::PenDisplayOrientation(int monitorOrientation, bool lowLag)
{
    constexpr int kHalfTurnSteps = 2;
    // In C++ % keeps the sign, so kOrientations is added before the second modulo: -1 becomes 3.
    // With low lag on, 3 then becomes (3 + 2) % 4 = 1.
    const int turn = ((monitorOrientation % kOrientations) + kOrientations) % kOrientations;
    return lowLag ? (turn + kHalfTurnSteps) % kOrientations : turn;
}

QRect MappingModel::WorkAreaPreview(const QRect& workArea, const QRect& tabletRect, const QRect& pictureRect)
{
    const int width = tabletRect.width();
    const int height = tabletRect.height();
    if (width <= 0 || height <= 0)
        return QRect();
    // Multiplying before dividing keeps the fraction: 250 * 400 / 1000 is 100, while 250 / 1000
    // alone would already be 0.
    return QRect(pictureRect.left() + workArea.x() * pictureRect.width() / width,
                 pictureRect.top() + workArea.y() * pictureRect.height() / height,
                 workArea.width() * pictureRect.width() / width, workArea.height() * pictureRect.height() / height);
}

MappingModel::DesktopPreview MappingModel::LayoutDesktop(const QRect* screens, int monitorCount, const QRect& frame)
{
    DesktopPreview preview;
    // Entry 0 is read before any check, so the table needs at least that entry, whatever
    // monitorCount says.
    const QRect& desktop = screens[0];
    const float desktopWidth = float(desktop.width());
    const float desktopHeight = float(desktop.height());
    if (desktop.width() <= 0 || desktop.height() <= 0 || frame.width() <= 0 || frame.height() <= 0)
        return preview;
    // The larger ratio is taken so that both sides fit: 3840 x 1080 in a 480 x 300 frame gives
    // max(8, 3.6) = 8, a preview of 480 x 135 that starts int(82.5) = 82 below the frame's top.
    const float scale = qMax(desktopWidth / float(frame.width()), desktopHeight / float(frame.height()));
    const float width = desktopWidth / scale;
    const float height = desktopHeight / scale;
    preview.scale = scale;
    preview.x = int(float(frame.x()) + (float(frame.width()) - width) * 0.5f);
    preview.y = int(float(frame.y()) + (float(frame.height()) - height) * 0.5f);
    preview.rects[0] = QRect(preview.x, preview.y, int(width), int(height));
    const int count = qBound(0, monitorCount, kScreenEntries - 1);
    for (int i = 1; i <= count; ++i) {
        // Positions count from the desktop's corner, which is negative when a monitor lies left of
        // or above the primary one.
        const QRect& monitor = screens[i];
        preview.rects[i] = QRect(int(float(preview.x) + float(monitor.x() - desktop.x()) * width / desktopWidth),
                                 int(float(preview.y) + float(monitor.y() - desktop.y()) * height / desktopHeight),
                                 int(float(monitor.width()) * width / desktopWidth),
                                 int(float(monitor.height()) * height / desktopHeight));
    }
    return preview;
}

QRect MappingModel::DesktopPreview::map(const QRect& area, const QRect& desktop) const
{
    const QRect& p0 = rects[0];
    if (!isValid() || desktop.width() <= 0 || desktop.height() <= 0)
        return QRect();
    return QRect(p0.left() + (area.x() - desktop.x()) * p0.width() / desktop.width(),
                 p0.top() + (area.y() - desktop.y()) * p0.height() / desktop.height(),
                 area.width() * p0.width() / desktop.width(), area.height() * p0.height() / desktop.height());
}

QRect MappingModel::DesktopPreview::mapScaled(const QRect& area, const QRect& desktop) const
{
    if (!isValid() || desktop.width() <= 0 || desktop.height() <= 0)
        return QRect();
    // Works from the unrounded preview size, where map uses the truncated rects[0], so the two can
    // differ slightly for the same area.
    const float desktopWidth = float(desktop.width());
    const float desktopHeight = float(desktop.height());
    const float width = desktopWidth / scale;
    const float height = desktopHeight / scale;
    return QRect(int(float(x) + width * float(area.x() - desktop.x()) / desktopWidth),
                 int(float(y) + height * float(area.y() - desktop.y()) / desktopHeight),
                 int(float(area.width()) * width / desktopWidth), int(float(area.height()) * height / desktopHeight));
}

QRect MappingModel::FitScreenArea(const QRect& area, const QRect& monitor)
{
    // An area without a width or a height maps the pen onto a line: the whole monitor.
    const bool empty = area.width() <= 0 || area.height() <= 0;
    // An area that reaches outside is replaced, not shifted: x 1000 and width 1000 end at 2000 on
    // a monitor 1920 wide, so the whole monitor is returned.
    const bool outside = area.x() + area.width() > monitor.x() + monitor.width()
        || area.y() + area.height() > monitor.y() + monitor.height() || area.x() < monitor.x()
        || area.y() < monitor.y();
    QRect fitted = empty || outside ? monitor : area;
    fitted.setWidth(qMin(fitted.width(), monitor.width()));
    fitted.setHeight(qMin(fitted.height(), monitor.height()));
    return fitted;
}

MappingModel::Fields MappingModel::Read(const TABLETXMLDATA& data)
{
    QMutexLocker lock(&g_MappingMutex);
    Fields fields;
    fields.screenMappingId = data.ScreenMappingId;
    fields.screenArea = QRect(data.SX, data.SY, data.SW, data.SH);
    fields.workArea = QRect(data.TX, data.TY, data.TW, data.TH);
    fields.orientation = data.Orientation;
    return fields;
}

void MappingModel::WriteScreenArea(TABLETXMLDATA& data, const QRect& area)
{
    QMutexLocker lock(&g_MappingMutex);
    StoreScreenAreaLocked(data, area);
}

void MappingModel::WriteWorkArea(TABLETXMLDATA& data, const QRect& area)
{
    QMutexLocker lock(&g_MappingMutex);
    data.TX = MappingField(area.x());
    data.TY = MappingField(area.y());
    data.TW = MappingField(area.width());
    data.TH = MappingField(area.height());
}

void MappingModel::WriteScreenMappingId(TABLETXMLDATA& data, int id)
{
    QMutexLocker lock(&g_MappingMutex);
    data.ScreenMappingId = MappingField(id);
}

void MappingModel::WriteScreenMapping(TABLETXMLDATA& data, int id, const QRect& area)
{
    QMutexLocker lock(&g_MappingMutex);
    data.ScreenMappingId = MappingField(id);
    // WriteScreenArea would lock the mutex already held here, hence the helper. With one hold, a
    // reader that takes the lock can't pair the new id with the old area.
    StoreScreenAreaLocked(data, area);
}

void MappingModel::WriteOrientation(TABLETXMLDATA& data, int orientation)
{
    QMutexLocker lock(&g_MappingMutex);
    data.Orientation = MappingField(orientation);
}
