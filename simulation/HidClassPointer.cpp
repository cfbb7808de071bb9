#include "simulation/HidClassPointer.h"

#include "engine/output/PenOutData.h"

namespace {

constexpr std::size_t kIdOffset = 0;
constexpr std::size_t kBitsOffset = 1;
constexpr std::size_t kXOffset = 2;
constexpr std::size_t kYOffset = 4;
constexpr std::size_t kPositionEnd = 6;

int u16At(const std::uint8_t* bytes, std::size_t offset)
{
    return int(bytes[offset]) | (int(bytes[offset + 1]) << 8);
}

// Position along one axis of extent pixels starting at origin.
int scaled(int value, int origin, int extent)
{
    if (extent <= 0)
        return origin;
    const qint64 offset = qint64(qBound(0, value, HidClassPointer::LogicalMaximum)) * extent
        / HidClassPointer::LogicalMaximum;
    return origin + int(qMin<qint64>(offset, extent - 1));
}

} // namespace

bool HidClassPointer::Target(const std::uint8_t* report, std::size_t length, int* x, int* y)
{
    if (!report || length < kPositionEnd)
        return false;
    const std::uint8_t id = report[kIdOffset];
    const bool pen = id == kInnerReportPen || id == kInnerReportPenServer;
    if (!pen && id != kInnerReportAbsoluteMouse)
        return false;
    if (pen && (report[kBitsOffset] & kPenBitInRange) == 0)
        return false;
    *x = qMin(u16At(report, kXOffset), LogicalMaximum);
    *y = qMin(u16At(report, kYOffset), LogicalMaximum);
    return true;
}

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
        return QPoint(to.left() + int(qint64(native.x() - from.left()) * to.width() / from.width()),
                      to.top() + int(qint64(native.y() - from.top()) * to.height() / from.height()));
    }
    return native;
}
