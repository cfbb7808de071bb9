#pragma once

// What the system's HID class does on Windows with the virtual HID device's pointer reports,
// for the host: an absolute-pointer report (inner id 9) moves the pointer, a pen report
// (inner id 5, or 8 on a server edition) moves it while the pen is in range. Both carry X and
// Y as 0..32767 over the whole desktop; other reports do not move the pointer.

#include <QList>
#include <QPoint>
#include <QRect>

#include <cstddef>
#include <cstdint>

class HidClassPointer {
public:
    static constexpr int LogicalMaximum = 32767;

    // The position a report moves the pointer to, in 0..LogicalMaximum; false for a report
    // that does not move it (too short, another kind, a pen out of range).
    static bool Target(const std::uint8_t* report, std::size_t length, int* x, int* y);

    // The desktop pixel of a position: 0 is the desktop's left (top) pixel, LogicalMaximum
    // its right (bottom) one.
    static QPoint ToDesktop(int x, int y, const QRect& desktop);

    // A desktop pixel in the toolkit's coordinates: the monitor holding it in nativeMonitors
    // scaled onto the same entry of logicalMonitors; unchanged when no monitor holds it.
    static QPoint ToLogical(const QPoint& native, const QList<QRect>& nativeMonitors,
                            const QList<QRect>& logicalMonitors);
};
