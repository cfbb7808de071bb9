/*
 * Stateless arithmetic in two groups. Targets lays out the points that HitBox tests taps against
 * and that Compute later sets beside the taps, index by index, so both arrays must keep the tap
 * order. The click functions turn a press into an offset and an offset into the dot's place.
 */
#include "ui/mapping/CalibrationGeometry.h"

#include <cmath>

namespace CalibrationGeometry {

Points Targets(const QSize& screen)
{
    const int w = screen.width();
    const int h = screen.height();
    return {QPoint(kTargetInset, kTargetInset), QPoint(kTargetInset, h - kTargetInset),
            QPoint(w - kTargetInset, h - kTargetInset), QPoint(w - kTargetInset, kTargetInset), QPoint(w / 2, h / 2)};
}

QRect HitBox(const QPoint& screenTopLeft, const QPoint& target)
{
    const int half = kHitBoxSize / 2;
    // With the half of 60, a target at x 170 is hit from 110 to 229 inclusive.
    return QRect(screenTopLeft + target - QPoint(half, half), QSize(kHitBoxSize, kHitBoxSize));
}

float Sanitised(float value)
{
    // NaN fails both comparisons: it is tested for on its own.
    if (!std::isfinite(value) || value < kMinValue || value > kMaxValue)
        return 1.0f;
    return value;
}

Values Compute(const Points& t, const Points& g)
{
    // Adds two opposite edges, which the doubled divisor averages: widths of 1590 and 1570 against
    // targets 1580 apart give 3160 / 3160 = 1.0.
    const float tappedX = float((t[2].x() - t[1].x()) + (t[3].x() - t[0].x()));
    const float tappedY = float((t[2].y() - t[3].y()) + (t[1].y() - t[0].y()));
    Values values;
    values.fKX = Sanitised(tappedX / (2.0f * float(g[3].x() - g[0].x())));
    values.fKY = Sanitised(tappedY / (2.0f * float(g[1].y() - g[0].y())));
    values.fXLC = Sanitised(float(g[4].x()) / float(t[4].x()));
    values.fYLC = Sanitised(float(g[4].y()) / float(t[4].y()));
    return values;
}

bool InClickCircle(int dx, int dy)
{
    const float fx = float(dx);
    const float fy = float(dy);
    return std::sqrt(fx * fx + fy * fy) < float(kClickRadius);
}

QPoint ClickOffset(const QPoint& pressInSquare)
{
    return pressInSquare - QPoint(kClickRadius, kClickRadius);
}

QPoint DotPosition(int x, int y)
{
    return kDotOrigin + QPoint(x, y);
}

} // namespace CalibrationGeometry
