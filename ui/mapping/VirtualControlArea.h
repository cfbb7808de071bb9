#pragma once

// The pen display's virtual-control area: the part of the display that controls the other
// monitors while its pen is switched to them, chosen by the TabletPannel id. Ids 0 to 4 are
// presets of the device's size W x H (hundredths of an inch, not turned): 25, 50 and 75 %
// centred, and 25 % in the lower left and lower right corners, kCornerMargin from the edges;
// 5 and above stand for the stored work area. The preset's sides are W and H times the factor
// (double products kept as floats), its corner computed from those, every value truncated
// toward zero at the end.

#include <QRect>

namespace VirtualControlArea {

constexpr int kPresetCount = 5;
constexpr int kFirstCustom = 5;
constexpr int kCornerMargin = 50;

// Whether the id names one of the presets.
bool IsPreset(int presetId);
// The preset's rectangle for a device of width x height; storedArea (TX, TY, TW, TH) for any
// other id.
QRect Rect(int presetId, int width, int height, const QRect& storedArea);
// Where an area of the device lies on the picture rectangle: integer products, truncating
// division. Empty when the device has no size (a device without strings).
QRect OnPicture(const QRect& area, int width, int height, const QRect& pictureRect);

} // namespace VirtualControlArea
