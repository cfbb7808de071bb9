#pragma once

// Where the system's HID class puts the pointer for the virtual HID device's pointer reports,
// whose X and Y are 0..32767 over the whole desktop (HidClassInput reads the reports).

#include "simulation/HidClassInput.h"

#include <QList>
#include <QPoint>
#include <QRect>

class HidClassPointer {
public:
    static constexpr int LogicalMaximum = HidClassInput::LogicalMaximum;

    // The desktop pixel of a position: 0 is the desktop's left (top) pixel, LogicalMaximum
    // its right (bottom) one.
    static QPoint ToDesktop(int x, int y, const QRect& desktop);

    // A desktop pixel in the toolkit's coordinates: the monitor holding it in nativeMonitors
    // scaled onto the same entry of logicalMonitors; unchanged when no monitor holds it.
    static QPoint ToLogical(const QPoint& native, const QList<QRect>& nativeMonitors,
                            const QList<QRect>& logicalMonitors);
};
