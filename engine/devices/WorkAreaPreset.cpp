/*
 * Turns a preset number into a rectangle inside the tablet's active area, after swapping the sides
 * for a quarter-turn orientation.
 */
#include "engine/devices/WorkAreaPreset.h"

#include <utility>

namespace {
constexpr int kCornerMargin = 50;

int percentOf(int value, int percent) { return value * percent / 100; }
} // namespace

bool WorkAreaPreset::compute(int preset, int width, int height, int orientation, WorkArea& area)
{
    if (preset < 0 || preset >= kFirstCustom)
        return false;
    if (orientation == 1 || orientation == 3)
        std::swap(width, height);

    const int percent = preset == 1 ? 50 : preset == 2 ? 75 : 25;
    WorkArea result;
    result.width = percentOf(width, percent);
    result.height = percentOf(height, percent);
    switch (preset) {
    case 3:
        result.x = kCornerMargin;
        // y grows downwards. For preset 3 on 1000 x 600, the size is 250 x 150, x is 50 and y is
        // 600 - 150 - 50 = 400.
        result.y = height - result.height - kCornerMargin;
        break;
    case 4:
        result.x = width - result.width - kCornerMargin;
        result.y = height - result.height - kCornerMargin;
        break;
    default:
        result.x = (width - result.width) / 2;
        result.y = (height - result.height) / 2;
        break;
    }
    area = result;
    return true;
}
