/*
 * Plain geometry with no state: finds a screen, picks the window's position on it and filters drag
 * steps.
 */
#include "app/window/WindowPlacement.h"

#include <cstdlib>

int WindowPlacement::ScreenAt(const QRect* rects, int count, QPoint point, int start)
{
    // Entry 0 is skipped even when start is 0; rects needs count + 1 entries.
    for (int i = qMax(start, 1); i <= count; ++i) {
        if (rects[i].contains(point))
            return i;
    }
    return 0;
}

QPoint WindowPlacement::Position(QPoint saved, const QRect& screen, QSize window)
{
    const QPoint farCorner = saved + QPoint(window.width(), window.height());
    if (!saved.isNull() && screen.contains(saved) && screen.contains(farCorner))
        return saved;
    const QPoint centre = screen.center();
    return QPoint(centre.x() - window.width() / 2, centre.y() - window.height() / 2);
}

bool WindowPlacement::IsDragStep(QPoint delta)
{
    // (60, 40) sums to 100 and passes; (60, 41) does not.
    return !delta.isNull() && std::abs(delta.x()) + std::abs(delta.y()) <= MaxDragStep;
}
