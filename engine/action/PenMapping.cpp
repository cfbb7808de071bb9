#include "engine/action/PenMapping.h"

#include "engine/devices/DeviceAttributes.h"
#include "engine/action/SaturatingCast.h"
#include "engine/devices/DisplayTable.h"
#include "engine/devices/ScreenTables.h"
#include "records/SettingsRecords.h"

#include <QMutexLocker>

#include <bit>
#include <cmath>
#include <cstring>

static_assert(PenMapping::kScreenEntries == kScreenTableSize, "the copies hold the whole screen tables");

namespace {

QRect nativeRectAt(int index)
{
    return index >= 0 && index < kScreenTableSize ? g_NativeScreenRects[index] : QRect();
}

// The rectangle a screen mapping id stands for: a monitor's (or the desktop's, id 0) entry,
// or for a portion (the id after the last monitor) the record's own screen area.
QRect mappedRectFor(int id, int screenCount, const QRect& screenArea)
{
    if (screenCount > 0 && id == screenCount + 1)
        return screenArea;
    return nativeRectAt(id);
}

bool isTurned(int orientation)
{
    return orientation == 1 || orientation == 3;
}

// The pen display maps its whole surface onto its own monitor: its monitor is known, or
// it is the only monitor there is.
bool onOwnMonitor(const PenMappingInput& in)
{
    return in.penDisplayMonitor > 0 || (in.screenCount == 1 && in.penDisplayMonitor == 0);
}

AxisCalibration calibration(quint32 extent, float scale, float centreRatio)
{
    AxisCalibration axis;
    // A scale of 0 (or one that is not a number) would divide by zero: no correction.
    axis.scale = (scale != 0 && std::isfinite(scale)) ? scale : 1.0f;
    const float w = float(extent);
    axis.half = extent / 2;
    axis.centre = (centreRatio * w) * 0.5f;
    axis.threshold = w * 0.5f / axis.scale - axis.centre;
    return axis;
}

// A pen display's whole surface, extent * extent / size + 1 (in 64 bits: the extents of the
// pen displays are above 65535).
std::int64_t wholeSpan(quint32 extent, quint32 size)
{
    const std::uint64_t span = std::uint64_t(extent) * extent / size + 1;
    return std::int64_t(qMin<std::uint64_t>(span, std::uint64_t(1) << 62));
}

DeviceRect rectFromSize(std::int64_t left, std::int64_t top, std::int64_t width, std::int64_t height)
{
    return DeviceRect{left, top, left + width - 1, top + height - 1};
}

} // namespace

void PenMapping::copyDeviceInput(const DEVICEATTRIBUTES& a, float marginX, float marginY,
                                 PenMappingInput& in)
{
    in.tabletType = a.TabletType;
    in.maxX = a.MaxX;
    in.maxY = a.MaxY;
    in.lpi = a.LPI;
    in.width = a.Width;
    in.height = a.Height;
    in.marginX = marginX;
    in.marginY = marginY;
}

bool PenMapping::keptFor(const DEVICEATTRIBUTES& a, float marginX, float marginY) const
{
    const PenMappingInput& in = m_Input;
    return in.tabletType == a.TabletType && in.maxX == a.MaxX && in.maxY == a.MaxY && in.lpi == a.LPI
           && in.width == a.Width && in.height == a.Height
           && std::bit_cast<std::uint32_t>(in.marginX) == std::bit_cast<std::uint32_t>(marginX)
           && std::bit_cast<std::uint32_t>(in.marginY) == std::bit_cast<std::uint32_t>(marginY);
}

void PenMapping::copyInput(const TABLETXMLDATA& t, const DEVICEATTRIBUTES& a, float marginX,
                           float marginY, PenMappingInput& in) const
{
    copyDeviceInput(a, marginX, marginY, in);

    in.TX = t.TX;
    in.TY = t.TY;
    in.TW = t.TW;
    in.TH = t.TH;
    in.orientation = t.Orientation;
    in.screenMappingId = t.ScreenMappingId;
    in.SX = t.SX;
    in.SY = t.SY;
    in.SW = t.SW;
    in.SH = t.SH;
    in.fKX = t.fKX;
    in.fKY = t.fKY;
    in.fXLC = t.fXLC;
    in.fYLC = t.fYLC;
    in.displaySwitched = t.bDisplaySwitched;
    in.jingXiMode = t.bJingXiMode;
    for (int i = 0; i < 4; ++i)
        in.jingXiRect[i] = t.JingXiRect[i];
    in.penOffSet = t.PenOffSet;
    in.penOffSetX = t.PenOffSetX;
    in.penOffSetY = t.PenOffSetY;

    in.screenCount = g_ScreenCount;
    in.primaryIndex = g_PrimaryScreenIndex;
    in.penDisplayMonitor = g_DisplayTable[0].PenDisplayIndex;
    in.desktop = g_NativeScreenRects[0];
    in.mapped = mappedRectFor(t.ScreenMappingId, g_ScreenCount, QRect(t.SX, t.SY, t.SW, t.SH));
    in.penMonitor = nativeRectAt(g_DisplayTable[0].PenDisplayIndex);
    in.primary = nativeRectAt(g_PrimaryScreenIndex);
}

const PenTransform& PenMapping::update(const TABLETXMLDATA& tablet, const DEVICEATTRIBUTES& device,
                                       float marginX, float marginY)
{
    // Nothing under the lock changed since the last copy (the same generation), the same
    // record and the same device: the kept transform stands, and the lock is not taken.
    if (m_bComputed && m_pTablet == &tablet && m_Generation == g_MappingMutex.generation()
        && keptFor(device, marginX, marginY))
        return m_Transform;
    PenMappingInput input;
    std::memset(static_cast<void*>(&input), 0, sizeof input);
    {
        QMutexLocker lock(&g_MappingMutex);
        m_Generation = g_MappingMutex.generation();
        copyInput(tablet, device, marginX, marginY, input);
        if (input.penOffSet != 0) {
            m_MonitorCount = g_ScreenCount;
            for (int i = 0; i < kScreenTableSize; ++i) {
                m_Native[i] = g_NativeScreenRects[i];
                m_Logical[i] = g_LogicalScreenRects[i];
            }
        }
    }
    m_pTablet = &tablet;
    if (!m_bComputed || std::memcmp(&input, &m_Input, sizeof input) != 0) {
        std::memcpy(static_cast<void*>(&m_Input), &input, sizeof input);
        m_Transform = compute(m_Input);
        m_bComputed = true;
    }
    return m_Transform;
}

void PenMapping::forget()
{
    m_bComputed = false;
    m_pTablet = nullptr;
}

PenTransform PenMapping::compute(const PenMappingInput& in)
{
    PenTransform t;
    t.orientation = (in.orientation >= 0 && in.orientation <= 3) ? in.orientation : 0;
    t.penDisplay = in.tabletType == 48 || in.tabletType == 50;
    t.maxX = in.maxX;
    t.maxY = in.maxY;
    const bool turned = isTurned(t.orientation);
    t.EX = turned ? in.maxY : in.maxX;
    t.EY = turned ? in.maxX : in.maxY;
    // The work area is stored in the rotated frame: measure it against the rotated sizes.
    const quint32 ZX = turned ? in.height : in.width;
    const quint32 ZY = turned ? in.width : in.height;
    t.desktop = in.desktop;
    t.screenWidth = in.primary.width();
    t.screenHeight = in.primary.height();

    t.mappable = t.EX != 0 && t.EY != 0 && ZX != 0 && ZY != 0;
    if (!t.mappable)
        return t;

    // Work-area size in device units.
    const double spanX = (1.0 - 2.0 * double(in.marginX)) * in.TW * t.EX / ZX;
    const double spanY = (1.0 - 2.0 * double(in.marginY)) * in.TH * t.EY / ZY;
    t.AW = SaturatingCast<quint32>(spanX);
    t.AH = SaturatingCast<quint32>(spanY);

    // Pen-display calibration works on the work-area size before the whole-surface choice.
    t.calX = calibration(t.AW, in.fKX, in.fXLC);
    t.calY = calibration(t.AH, in.fKY, in.fYLC);

    // The work area R in device units.
    const float left = (float(in.TW) * in.marginX + float(in.TX)) * float(in.lpi) / 100;
    const float top = (float(in.TH) * in.marginY + float(in.TY)) * float(in.lpi) / 100;
    t.area = rectFromSize(SaturatingCast<qint32>(left), SaturatingCast<qint32>(top),
                          SaturatingCast<qint32>(spanX + 1.0), SaturatingCast<qint32>(spanY + 1.0));

    t.whole = rectFromSize(0, 0, wholeSpan(t.EX, ZX), wholeSpan(t.EY, ZY));
    t.wholeSurface = t.penDisplay && onOwnMonitor(in);
    if (t.wholeSurface && !in.displaySwitched) {
        t.area = t.whole;
        t.AW = t.EX;
        t.AH = t.EY;
    }

    // The target rectangle T on the desktop.
    const QRect screenArea(in.SX, in.SY, in.SW, in.SH);
    t.target = screenArea;
    t.targetOutside = screenArea;
    if (in.jingXiMode != 0) {
        t.target = QRect(in.jingXiRect[0], in.jingXiRect[1], in.jingXiRect[2], in.jingXiRect[3]);
        t.targetOutside = t.target;
    } else if (t.penDisplay) {
        if (!in.displaySwitched && onOwnMonitor(in)) {
            t.target = in.penMonitor;
            t.targetOutside = in.penMonitor;
        } else if (in.displaySwitched) {
            t.target = in.mapped;
            t.targetOutside = in.penMonitor;
        }
    }
    t.screenMappable = in.mapped.width() > 0 && in.desktop.width() > 0 && in.desktop.height() > 0;
    return t;
}

double PenMapping::offsetFactorAt(int x, int y) const
{
    int index = 0;
    const int last = qMin(m_MonitorCount, kScreenEntries - 1);
    for (int i = 1; i <= last; ++i) {
        if (m_Native[i].contains(x, y)) {
            index = i;
            break;
        }
    }
    const int logicalWidth = m_Logical[index].width();
    if (logicalWidth <= 0)
        return 1.0;
    return double(m_Native[index].width()) / double(logicalWidth);
}
