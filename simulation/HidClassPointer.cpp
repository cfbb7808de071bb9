/*
 * Maps report positions to desktop pixels, and desktop pixels to the toolkit's coordinates, with
 * integer arithmetic and no state.
 */
#include "simulation/HidClassPointer.h"

namespace {

// Position along one axis of extent pixels starting at origin.
int scaled(int value, int origin, int extent)
{
    if (extent <= 0)
        return origin;
    // Widened to 64 bits before multiplying. With origin 0 and extent 1920, 16384 gives 960, while
    // 32767 gives 1920, one past the edge, hence the cap at 1919.
    const qint64 offset = qint64(qBound(0, value, HidClassPointer::LogicalMaximum)) * extent
        / HidClassPointer::LogicalMaximum;
    return origin + int(qMin<qint64>(offset, extent - 1));
}

} // namespace

QPoint HidClassPointer::ToDesktop(int x, int y, const QRect& desktop)
{
    return QPoint(scaled(x, desktop.left(), desktop.width()), scaled(y, desktop.top(), desktop.height()));
}

QPoint HidClassPointer::ToLogical(const QPoint& native, const QList<QRect>& nativeMonitors,
                                  const QList<QRect>& logicalMonitors)
{
    const qsizetype count = qMin(nativeMonitors.size(), logicalMonitors.size());
    for (qsizetype i = 0; i < count; ++i) {
        const QRect& from = nativeMonitors[i];
        const QRect& to = logicalMonitors[i];
        if (!from.contains(native) || from.isEmpty())
            continue;
        // A monitor 3840 wide shown as 1920 wide turns an offset of 1000 into 500.
        return QPoint(to.left() + int(qint64(native.x() - from.left()) * to.width() / from.width()),
                      to.top() + int(qint64(native.y() - from.top()) * to.height() / from.height()));
    }
    return native;
}
