#pragma once

// The arithmetic of the pen display's two pointer corrections, without widgets:
//
// Screen calibration. Five targets on the calibrated screen, tapped in order: top left,
// bottom left, bottom right, top right, centre; the corners kTargetInset pixels from the
// edges, the centre at the integer half of the size. A tap counts inside the kHitBoxSize
// square centred on the current target (global coordinates). From the five taps T and the
// targets G, in single precision:
//   fKX  = ((T2.x - T1.x) + (T3.x - T0.x)) / (2 (G3.x - G0.x))   x scale
//   fKY  = ((T2.y - T3.y) + (T1.y - T0.y)) / (2 (G1.y - G0.y))   y scale
//   fXLC = G4.x / T4.x                                          x centre ratio
//   fYLC = G4.y / T4.y                                          y centre ratio
// A value below 0, above 2 or not finite (a division by zero: a screen so small that the
// targets coincide, a centre tap on the screen's first row or column) is 1.0, no correction.
//
// Cursor offset. A press in the 90-pixel click square counts when it lies strictly inside the
// circle of radius kClickRadius around the square's centre (distance in single precision); the
// offset is the press's distance from that centre.

#include <QPoint>
#include <QRect>
#include <QSize>

#include <array>

namespace CalibrationGeometry {

constexpr int kTargetCount = 5;
constexpr int kTargetInset = 170;
constexpr int kHitBoxSize = 120;
constexpr float kMinValue = 0.0f;
constexpr float kMaxValue = 2.0f;

// The four stored calibration values; 1.0 each is no correction.
struct Values {
    float fKX = 1.0f;
    float fKY = 1.0f;
    float fXLC = 1.0f;
    float fYLC = 1.0f;
    friend bool operator==(const Values&, const Values&) = default;
};

using Points = std::array<QPoint, kTargetCount>;

// The targets of a screen of this size, in overlay pixels, in tap order.
Points Targets(const QSize& screen);
// The hit box of a target (overlay pixels) on a screen whose top-left is screenTopLeft, in
// global coordinates.
QRect HitBox(const QPoint& screenTopLeft, const QPoint& target);
// A computed value as stored: itself within 0..2, otherwise 1.0.
float Sanitised(float value);
// The four values from the five taps and targets, each sanitised.
Values Compute(const Points& taps, const Points& targets);

// Cursor offset: the click square's side and the circle's radius and centre in it.
constexpr int kClickRadius = 45;
// The red dot's top-left in the grey panel at zero offset (its centre is the circle's centre).
constexpr QPoint kDotOrigin(185, 137);
// Whether an offset lies strictly inside the click circle.
bool InClickCircle(int dx, int dy);
// The offset a press at this point of the click square stands for.
QPoint ClickOffset(const QPoint& pressInSquare);
// The red dot's top-left in the panel for an offset.
QPoint DotPosition(int x, int y);

} // namespace CalibrationGeometry
