/*
 * Stateless arithmetic that turns a preset id into a device rectangle and scales such a rectangle
 * onto a picture.
 */
#include "ui/mapping/VirtualControlArea.h"

#include "ui/mapping/MappingModel.h"

namespace VirtualControlArea {

namespace {

constexpr double kVcFactors[kPresetCount] = {0.25, 0.5, 0.75, 0.25, 0.25};
constexpr int kVcLowerLeft = 3;
constexpr int kVcLowerRight = 4;

} // namespace

bool IsPreset(int presetId)
{
    return presetId >= 0 && presetId < kPresetCount;
}

QRect Rect(int presetId, int width, int height, const QRect& storedArea)
{
    // Also keeps the index into kVcFactors in range.
    if (!IsPreset(presetId))
        return storedArea;
    // A device of 1000 x 600 gives (375, 225, 250, 150) for id 0 and (700, 400, 250, 150) for id
    // 4.
    const float w = float(double(width) * kVcFactors[presetId]);
    const float h = float(double(height) * kVcFactors[presetId]);
    double x = (float(width) - w) * 0.5;
    double y = (float(height) - h) * 0.5;
    if (presetId == kVcLowerLeft || presetId == kVcLowerRight) {
        x = presetId == kVcLowerLeft ? double(kCornerMargin) : double(float(width) - w - float(kCornerMargin));
        y = double(float(height) - h - float(kCornerMargin));
    }
    return QRect(int(x), int(y), int(w), int(h));
}

QRect OnPicture(const QRect& area, int width, int height, const QRect& pictureRect)
{
    // A size below 1 would leave nothing to scale by.
    if (width < 1 || height < 1)
        return QRect();
    return MappingModel::WorkAreaPreview(area, QRect(0, 0, width, height), pictureRect);
}

} // namespace VirtualControlArea
