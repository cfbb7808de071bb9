#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where the settings window goes: the screen under a point, the remembered or centred
// position on it, and the steps of a drag by the title band. Screen tables are indexed
// 1..count (entry 0 is the desktop).
class WindowPlacement {
public:
    // A drag step moves the window only when |dx| + |dy| is at most this.
    static constexpr int MaxDragStep = 100;

    // The first screen from start up to count whose rectangle holds point; 0 when none.
    static int ScreenAt(const QRect* rects, int count, QPoint point, int start = 1);
    // The saved position when it is set (not (0, 0)) and the window fits on the screen from
    // there; else the window centred on the screen.
    static QPoint Position(QPoint saved, const QRect& screen, QSize window);
    // Whether a drag step by delta moves the window.
    static bool IsDragStep(QPoint delta);
};
