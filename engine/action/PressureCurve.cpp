/*
 * Turns raw pen pressure into output pressure through a quadratic Bezier curve. evaluate() solves
 * the curve's x equation for t and takes y at that t. prepare() stores the curve and fills the
 * table from evaluate(), and value() reads that table, or calls evaluate() when the maximum is too
 * large to be tabled.
 */
#include "engine/action/PressureCurve.h"

#include <cmath>
#include <cstring>

quint16 PressureCurve::evaluate(const PRESSBEZIER& curve, quint32 p, quint32 maxPressure)
{
    const double x = double(p) / double(maxPressure != 0 ? maxPressure : 1);
    const double p0 = curve.p0;
    const double px = curve.px;
    const double p2 = curve.p2;

    double y = 0.0;
    // x(t) = a*t*t - halfSlope*t + p0. With p0 = 0, px = 0.5, p2 = 1, a is 0 and halfSlope -1, so
    // x = 0.5 gives t = 0.5.
    const double a = p0 - 2 * px + p2;
    const double halfSlope = 2 * (p0 - px);
    if (a == 0 && halfSlope == 0) {
        // p0 = px = p2 names no curve: pass the pressure through.
        y = x;
    } else {
        double t;
        if (a == 0) {
            t = (p0 - x) / halfSlope;
        } else {
            double d = x * p0 - 2 * x * px + x * p2 - p0 * p2 + px * px;
            if (d < 0)
                d = 0;
            t = (std::sqrt(d) + p0 - px) / a;
        }
        if (!(t > 0)) // also NaN
            t = 0;
        if (t > 1)
            t = 1;
        // py is measured downward from the top, so the control point's height is 1 - py.
        const float rise = 1.0f - curve.py;
        y = 2 * t * (1 - t) * rise + t * t;
    }
    if (y > 1)
        y = 1;
    if (!(y > 0))
        return 0;
    return quint16(y * OutputMax);
}

void PressureCurve::reserve(quint32 maxPressure)
{
    // The limit is tested first, so maxPressure + 1 cannot wrap to 0.
    if (maxPressure > TableLimit || maxPressure + 1 <= m_Capacity)
        return;
    m_Table = std::make_unique<quint16[]>(maxPressure + 1);
    m_Capacity = maxPressure + 1;
    // The new array holds zeros; prepare() must run before the next value().
    m_bPrepared = false;
}

bool PressureCurve::isPrepared(const PRESSBEZIER& curve, quint32 maxPressure) const
{
    // A bytewise comparison: a curve differing only in representation, such as -0.0 for 0.0,
    // merely costs a rebuild.
    return m_bPrepared && m_MaxPressure == maxPressure
        && std::memcmp(&m_Curve, &curve, sizeof(PRESSBEZIER)) == 0;
}

void PressureCurve::prepare(const PRESSBEZIER& curve, quint32 maxPressure)
{
    if (isPrepared(curve, maxPressure))
        return;
    m_Curve = curve;
    m_MaxPressure = maxPressure;
    m_bPrepared = true;
    m_bTabled = maxPressure <= TableLimit;
    if (!m_bTabled)
        return;
    reserve(maxPressure);
    m_bPrepared = true; // reserve() forgets the table when it had to grow
    for (quint32 p = 0; p <= maxPressure; ++p)
        m_Table[p] = evaluate(curve, p, maxPressure);
}

quint16 PressureCurve::value(quint32 p) const
{
    if (m_bTabled && p <= m_MaxPressure)
        return m_Table[p];
    return evaluate(m_Curve, p, m_MaxPressure);
}
