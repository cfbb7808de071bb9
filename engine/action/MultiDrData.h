#pragma once

// The decoded data of one event as the action thread (and a CTablet) hands it to the main
// window: the pen record the output takes (PENOUTDATA) plus the event's flags, the last
// express or remote key and the dial step. Plain data, passed by value through queued
// signals.

#include "engine/output/PenOutData.h"

#include <QMetaType>
#include <QtGlobal>

#include <type_traits>

// The pen part is the PENOUTDATA record itself, so that CAction::DoPenState hands the
// output a plain copy of it. Its flag fields (bEraserActive, bEraserSwitch, bRelative,
// bTabletPC, bChangeStatus, bPenScroll, mouseFunction) stay 0 here; only the copy handed to
// the output carries them.
struct MULTIDRDATA : PENOUTDATA {
    quint16 Flags;     // the event's EventFlag bits
    qint16 keyIndex;   // 0..19: key record of the last changed express or remote key
    quint8 keyDown;    // 1 when that key went down, 0 when it went up
    qint16 dial;       // dial 0 or 1 of a dial step
    qint16 dialDir;    // +1 or -1
};

static_assert(std::is_trivially_copyable_v<MULTIDRDATA>);
static_assert(std::is_standard_layout_v<PENOUTDATA>);

Q_DECLARE_METATYPE(MULTIDRDATA)
