// CAction: the coordinate, tilt, relative-mode and pressure pipeline of one pen report.

#include "engine/action/CAction.h"

#include "engine/action/ActionFlags.h"
#include "engine/action/ActionLog.h"
#include "engine/devices/DeviceAttributes.h"
#include "engine/action/SaturatingCast.h"
#include "engine/output/PenOutData.h"
#include "records/SettingsRecords.h"

#include <cmath>

namespace {

constexpr quint8 kStatusTip = 0x01;
constexpr quint8 kStatusEraserBit = 0x40;
constexpr int kTiltLimit = 60;
// The unit of q in relativeSteps; MapRelative then scales it by speed * 0.25, so at speed 1.0 one
// output step takes four units, 76 device units.
constexpr qint32 kRelativeUnit = 19; // device units per relative count

// tilt * factor in degrees, clamped to -60..60 before it is narrowed to a byte.
qint8 tiltDegrees(int tilt, float factor)
{
    const float value = float(tilt) * factor;
    // Only NaN differs from itself. It has to go first, because it would pass both limit tests and
    // its conversion to int is undefined.
    if (!(value == value))
        return 0;
    if (value >= float(kTiltLimit))
        return kTiltLimit;
    if (value <= float(-kTiltLimit))
        return -kTiltLimit;
    // The fraction is cut off towards zero: tilt 25 with factor 0.5 is 12.5 and gives 12, and
    // -12.5 gives -12.
    return qint8(int(value));
}

// A pen display's calibration of one axis.
quint32 calibrate(quint32 v, const AxisCalibration& c)
{
    // A value at or below the threshold gives 0, and the negated form sends a NaN threshold the
    // same way.
    if (!(float(v) > c.threshold))
        return 0;
    // The difference is signed 64-bit, so a value below half goes negative instead of wrapping: v
    // 100, half 300, scale 2 and centre 500 give -200 / 2 + 500 = 400.
    const float shifted = float(std::int64_t(v) - std::int64_t(c.half));
    return SaturatingCast<quint32>(shifted / c.scale + c.centre);
}

std::int64_t clampInto(std::int64_t v, std::int64_t low, std::int64_t high)
{
    if (v > high)
        v = high;
    // The low bound comes last and so wins when the range is inverted: v 5 with low 0 and high -1
    // gives 0.
    if (v < low)
        v = low;
    return v;
}

double clampInto(double v, int low, int high)
{
    if (v > high)
        v = high;
    if (v < low)
        v = low;
    return v;
}

// One axis of relative mode: turns the movement since the anchor into whole steps.
qint32 relativeSteps(quint32 coordinate, std::atomic<qint32>& anchor, std::atomic<qint32>& remainder,
                     double speed)
{
    // Movement since the anchor plus what the last step left over. With coordinate 180, anchor
    // 100, remainder 0 and speed 1.0, a is 80 and q is 4, which scales to one step; the remainder
    // becomes 4 and the anchor 180. While the scaled result is still 0 the anchor stays, so slow
    // movement adds up over several reports instead of being lost.
    const qint32 a = qint32(std::int64_t(coordinate) - anchor.load() + remainder.load());
    const qint32 q = a / kRelativeUnit;
    if (SaturatingCast<int>(std::fabs(q * speed * 0.25)) > 0) {
        remainder = a - kRelativeUnit * q;
        anchor = qint32(coordinate);
    }
    return q;
}

} // namespace

bool CAction::MapPenCoordinates(EVENTDATA* e, const DEVICEATTRIBUTES* a, TABLETXMLDATA* t)
{
    if (!e || !a || !t)
        return false;
    const PenTransform& m = m_Mapping.update(*t, *a, m_fMarginX, m_fMarginY);
    const quint8 s = e->Status;

    // Identity and tilt are brought up to date before the mappable test, so range, eraser and tilt
    // state follow the pen even when this returns false. ApplyPressure later picks its curve by
    // the identity set here.
    UpdatePenIdentity(s);
    ApplyTilt(*e, *t, m.orientation);
    if (!m.mappable)
        return false;

    // Rotation. A raw position beyond the extent counts as the edge it passed.
    quint32 x = qMin(e->X, m.maxX);
    quint32 y = qMin(e->Y, m.maxY);
    // The coordinates were limited to maxX and maxY above, so these unsigned subtractions cannot
    // wrap. With maxX 100 and maxY 60, the point (10, 20) becomes (40, 10) in case 1, (90, 40) in
    // case 2 and (20, 90) in case 3.
    switch (m.orientation) {
    case 1: {
        const quint32 turned = m.maxY - y;
        y = x;
        x = turned;
        break;
    }
    case 2:
        x = m.maxX - x;
        y = m.maxY - y;
        break;
    case 3: {
        const quint32 turned = y;
        y = m.maxX - x;
        x = turned;
        break;
    }
    default:
        break;
    }

    // Calibration works on the turned axes, so it has to follow the rotation.
    if (m.penDisplay) {
        x = calibrate(x, m.calX);
        y = calibrate(y, m.calY);
    }

    // Work area onto the extents.
    DeviceRect area = m.area;
    quint32 aw = m.AW;
    quint32 ah = m.AH;
    std::int64_t px = x;
    std::int64_t py = y;
    if (area.contains(px, py)) {
        g_bOutsideArea.store(0, std::memory_order_relaxed);
    } else {
        // With wholeSurface a point outside the area is mapped from the whole surface, and the
        // flag makes MapAbsolute use targetOutside. Otherwise the point is held at the edge of the
        // area.
        if (m.wholeSurface) {
            area = m.whole;
            aw = m.EX;
            ah = m.EY;
            g_bOutsideArea.store(1, std::memory_order_relaxed);
        }
        px = clampInto(px, area.left, area.right);
        py = clampInto(py, area.top, area.bottom);
    }
    // Both are divisors below.
    if (aw == 0 || ah == 0)
        return false;
    const std::uint64_t dx = std::uint64_t(qBound<std::int64_t>(0, px - area.left, aw));
    const std::uint64_t dy = std::uint64_t(qBound<std::int64_t>(0, py - area.top, ah));
    // The product is formed in 64 bits before the division, which keeps precision: EX 20000, aw
    // 10000 and dx 2500 give 5000.
    x = quint32(m.EX * dx / aw);
    y = quint32(m.EY * dy / ah);

    if (PenRelative(*t) || g_bPenScroll) {
        MapRelative(*t, x, y, s);
    } else if (!MapAbsolute(m, x, y, s)) {
        return false;
    }
    ApplyPressure(*e, *a, *t);
    return true;
}

void CAction::UpdatePenIdentity(quint8 s)
{
    // A leaving status does not identify the pen itself, so it takes over the identity stored by
    // the previous report.
    if (s < 0x80)
        curPenID = 1;
    else if (s == kPenStatusLeaving)
        curPenID = g_nLastPenId == 1 ? 1 : 0;
    else
        curPenID = 0;
    g_nLastPenId.store(curPenID, std::memory_order_relaxed);

    if (s == kPenStatusLeaving) {
        g_bPenInRange.store(0, std::memory_order_relaxed);
        // A press still held back by ApplyTipHoldBack ends with the pen's departure; kept, it
        // would be delivered by the first report with pressure after the pen returns.
        m_bTipHeldBack = 0;
    } else {
        g_bPenInRange.store(1, std::memory_order_relaxed);
    }

    if ((s & kStatusEraserBit) && s != kPenStatusLeaving) {
        isEraserData = 1;
        const PENXMLDATA* pen = CurrentPen();
        // Needs a current pen whose first button record has function id 7. Without this flag
        // DoPenState sends only the primary-up action for the eraser end on its mouse path.
        m_bEraserActive = pen && pen->PenBtn[0].func.id == 7;
    } else {
        isEraserData = 0;
        m_bEraserActive = 0;
    }
    m_Data.bEraserEnd = isEraserData;
}

void CAction::ApplyTilt(const EVENTDATA& e, const TABLETXMLDATA& t, int orientation)
{
    if (PenTiltOff(t)) {
        m_Data.tiltX = 0;
        m_Data.tiltY = 0;
        return;
    }
    int tx = e.TiltX;
    int ty = e.TiltY;
    // Tilt turns the same way as the position, but about zero, so a mirrored axis changes sign:
    // (10, 20) becomes (-20, 10) in case 1.
    if (tx != 0 || ty != 0) {
        const int ox = tx;
        switch (orientation) {
        case 1:
            tx = -ty;
            ty = ox;
            break;
        case 2:
            tx = -tx;
            ty = -ty;
            break;
        case 3:
            tx = ty;
            ty = -ox;
            break;
        default:
            break;
        }
    }
    const PENXMLDATA* pen = CurrentPen();
    const float factor = pen ? pen->Tilt : 1.0f;
    m_Data.tiltX = tiltDegrees(tx, factor);
    m_Data.tiltY = tiltDegrees(ty, factor);
}

bool CAction::MapAbsolute(const PenTransform& m, quint32 x, quint32 y, quint8 s)
{
    if (!m.screenMappable)
        return false;
    // The flag was settled for this report by the work area step in MapPenCoordinates, which must
    // run first.
    const QRect& target = g_bOutsideArea ? m.targetOutside : m.target;
    const double sx = double(std::int64_t(target.width()) * x) / double(m.EX);
    const double sy = double(std::int64_t(target.height()) * y) / double(m.EY);

    // Measured from the desktop's corner, which can be negative: desktop left -1920, target left 0
    // and sx 480 give 2400.
    double px = target.left() + sx - m.desktop.left();
    double py = target.top() + sy - m.desktop.top();
    const PenMappingInput& in = m_Mapping.input();
    if (in.penOffSet != 0) {
        // One factor, taken at the position before the offset, serves both axes.
        const double factor = m_Mapping.offsetFactorAt(SaturatingCast<int>(px), SaturatingCast<int>(py));
        px += in.penOffSetX * factor;
        py += in.penOffSetY * factor;
    }

    const double desktopWidth = m.desktop.width();
    const double desktopHeight = m.desktop.height();
    // The desktop width maps to 32767: px 2400 of 3840 gives about 20479. The limit catches an
    // offset that pushes the point past the far edge.
    m_Data.reportX = qMin<quint32>(SaturatingCast<quint32>(px * 32767 / desktopWidth), 32767);
    m_Data.reportY = qMin<quint32>(SaturatingCast<quint32>(py * 32767 / desktopHeight), 32767);
    m_Data.wintabX = SaturatingCast<quint32>(px * 44800 / desktopWidth);
    m_Data.wintabY = SaturatingCast<quint32>(py * 29600 / desktopHeight);

    // QRect::right() is the last pixel inside, so x equal to EX on a 1920 wide target at 0 gives
    // 1919, not 1920.
    m_Data.screenX = clampInto(target.left() + sx, target.left(), target.right());
    m_Data.screenY = clampInto(target.top() + sy, target.top(), target.bottom());
    m_Data.screenWidth = m.screenWidth;
    m_Data.screenHeight = m.screenHeight;

    if (s & kStatusTip)
        SendWheel(SaturatingCast<int>(m_Data.screenX - m_LastX), SaturatingCast<int>(m_Data.screenY - m_LastY));
    // Updated by hovering reports too, and only after SendWheel took its difference, so a new
    // touch scrolls from the last hover position and not from the previous touch.
    m_LastX = m_Data.screenX;
    m_LastY = m_Data.screenY;
    return true;
}

void CAction::MapRelative(const TABLETXMLDATA& t, quint32 x, quint32 y, quint8 s)
{
    // Overrides the value UpdatePenIdentity stored for this report.
    g_bPenInRange.store(0, std::memory_order_relaxed);
    double speed = 1.0;
    if (g_bPenScroll)
        speed = 0.2;
    else if (PenRelative(t))
        speed = PenRelativeSpeed(t);

    // The first report after Unused or LeftRange counts as Reset and the one after it as Hovering.
    // TipDown is left as it is, which lets the tip branch below tell a touch-down from a continued
    // drag.
    const qint32 before = g_nRelState;
    qint32 p = before;
    if (before == RelativeState::Unused || before == RelativeState::LeftRange)
        p = RelativeState::Reset;
    else if (before == RelativeState::Reset)
        p = RelativeState::Hovering;
    g_nRelState = p;

    bool reset = false;
    bool suppress = false;
    if (s == kPenStatusLeaving) {
        g_nRelState = RelativeState::LeftRange;
        reset = true;
    } else if (s & kStatusTip) {
        suppress = p == RelativeState::Hovering; // the touch-down report moves nothing
        g_nRelState = RelativeState::TipDown;
    } else if (p == RelativeState::Reset) {
        reset = true;
    } else {
        g_nRelState = RelativeState::Hovering;
    }

    // Anchoring at the current position makes the next report measure from here, so the pointer
    // does not jump to where the pen re-entered.
    if (reset) {
        g_nRelAnchorX = qint32(x);
        g_nRelAnchorY = qint32(y);
        g_nRelRemainderX = 0;
        g_nRelRemainderY = 0;
        m_Data.relX = 0;
        m_Data.relY = 0;
        qCDebug(lcAction) << "penStatus == 0)  第一次进入";
        return;
    }

    // Runs even when the step is suppressed, because a large enough movement must still advance
    // the anchor; otherwise the touch-down's movement would show up in the next report.
    qint32 qx = relativeSteps(x, g_nRelAnchorX, g_nRelRemainderX, speed);
    qint32 qy = relativeSteps(y, g_nRelAnchorY, g_nRelRemainderY, speed);
    if (suppress) {
        qx = 0;
        qy = 0;
    }
    const int stepX = SaturatingCast<int>(qx * speed * 0.25);
    const int stepY = SaturatingCast<int>(qy * speed * 0.25);
    if (s & kStatusTip)
        SendWheel(stepX, stepY);
    m_Data.relX = qint16(stepX);
    m_Data.relY = qint16(stepY);
    qCDebug(lcAction) << "RelativeXY" << m_Data.relX << m_Data.relY;
}

void CAction::ApplyPressure(const EVENTDATA& e, const DEVICEATTRIBUTES& a, const TABLETXMLDATA& t)
{
    const quint32 p = e.Pressure;
    const bool tipClickOff = PenTipClickOff(t);
    quint16 output = 0;
    // Without pressure the held value falls back to half the maximum, so a hold that begins before
    // the touch reports 4095 for a maximum of 8191. During a hold the last curve output is kept.
    if (p == 0) {
        if (!g_bPressureHold)
            m_nHeldPressure = quint16(a.MaxPressure / 2);
    } else if (t.DisablePressure != 0) {
        output = quint16(a.MaxPressure);
    } else if (tipClickOff) {
        // DisablePressure is tested earlier, so with both settings on the pressure is the maximum
        // while the tip bit is still cleared below.
        output = 0;
    } else if (g_bPressureHold) {
        output = m_nHeldPressure;
    } else {
        // Each pairing of pen identity and pen end has its own curve, which prepare() sets up
        // before value() is read.
        PressureCurve& curve = m_PressureCurves[curPenID == 1 ? 1 : 0][isEraserData ? 1 : 0];
        const PENXMLDATA* pen = CurrentPen();
        const PRESSBEZIER& bezier = pen ? (isEraserData ? pen->Erase : pen->Pen) : PressurePresets[3];
        curve.prepare(bezier, a.MaxPressure);
        output = curve.value(p);
        m_nHeldPressure = output;
    }
    m_Data.pressure = output;
    // The tip bit follows the output and not the raw pressure: a touch the curve maps to 0 is
    // reported as hovering.
    m_Data.status = (output != 0 && !tipClickOff) ? e.Status : quint8(e.Status & ~kStatusTip);
}
