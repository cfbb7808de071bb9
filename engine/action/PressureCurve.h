#pragma once

// The pressure curve of a pen end: a quadratic Bezier curve (records/PressBezier.h) from raw
// pressure 0..maxPressure to output pressure 0..8191.
//
// Value() is a table look-up; the table is rebuilt by prepare() when the curve or the
// maximum changes, from evaluate(), so a look-up gives exactly what evaluate() gives.

#include "records/PressBezier.h"

#include <QtGlobal>

#include <memory>

class PressureCurve {
public:
    static constexpr quint16 OutputMax = 8191;
    // Larger maximum pressures are evaluated per report instead of tabled.
    static constexpr quint32 TableLimit = 65535;

    // The curve's output for raw pressure p of a device whose highest pressure is
    // maxPressure (0 is taken as 1). A degenerate curve (p0 = px = p2) is linear.
    static quint16 evaluate(const PRESSBEZIER& curve, quint32 p, quint32 maxPressure);

    // Makes room for the table of a maximum pressure, so that a later prepare() for it does
    // not allocate.
    void reserve(quint32 maxPressure);
    // Selects the curve and maximum; rebuilds the table only when either changed.
    void prepare(const PRESSBEZIER& curve, quint32 maxPressure);
    // The prepared curve's output for raw pressure p.
    quint16 value(quint32 p) const;

private:
    bool isPrepared(const PRESSBEZIER& curve, quint32 maxPressure) const;

    PRESSBEZIER m_Curve{};
    quint32 m_MaxPressure = 0;
    bool m_bPrepared = false;
    bool m_bTabled = false;
    std::unique_ptr<quint16[]> m_Table;
    quint32 m_Capacity = 0; // entries
};
