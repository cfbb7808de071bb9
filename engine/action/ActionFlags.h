#pragma once

// State shared by every CAction of the process (the action thread's, each CTablet's and the
// radial menu's). All of it is atomic: several threads run CAction code at once.

#include <QtGlobal>

#include <atomic>

struct tagRemote_XMLData;
typedef tagRemote_XMLData REMOTEXMLDATA;

// The eight flags every CAction constructor (and CAction::ResetState) clears.
extern std::atomic<quint8> m_bEraser;          // a pen button with the eraser switch (7) is held
extern std::atomic<quint8> m_bChangeStatus;    // the eraser switch changed since the last pen report
extern std::atomic<quint8> g_bPressureHold;    // the pressure-hold function (403) is held
extern std::atomic<quint8> g_bClickLock;       // mouse function 7 holds the primary button down
extern std::atomic<quint8> g_bPenScroll;       // mouse function 8: pen movement becomes wheel steps
extern std::atomic<quint8> g_bDragScroll;      // a drag-scroll function (517) is held
extern std::atomic<quint8> g_nMouseFunction;   // kMouseFunction* of engine/output/PenOutData.h
extern std::atomic<quint8> g_bPenInRange;      // the last absolute pen report was in range

extern std::atomic<REMOTEXMLDATA*> g_pLastRemote; // remote of the previous remote event
extern std::atomic<qint32> g_nLastPenId;          // pen id of the last in-range pen report
extern std::atomic<quint8> g_bOutsideArea;        // the last pen-display position left its work area

// Relative (mouse) mode of the pens.
namespace RelativeState {
inline constexpr qint32 Unused = -1;     // never used since start
inline constexpr qint32 Reset = 0;       // anchor set, no step yet
inline constexpr qint32 Hovering = 1;
inline constexpr qint32 LeftRange = 2;
inline constexpr qint32 TipDown = 3;
} // namespace RelativeState

extern std::atomic<qint32> g_nRelState;       // RelativeState, initially Unused
extern std::atomic<qint32> g_nRelAnchorX;     // device units
extern std::atomic<qint32> g_nRelAnchorY;
extern std::atomic<qint32> g_nRelRemainderX;  // device units not yet turned into a step
extern std::atomic<qint32> g_nRelRemainderY;

extern std::atomic<quint8> g_bSecondaryDownSent; // the secondary button went down by SendInput
extern std::atomic<quint8> g_bDragScrollTouch;   // the tip touched down while drag-scroll was held
extern std::atomic<quint8> g_bLastDragScroll;    // g_bDragScroll at the previous pen output

// Clears the flags of held functions (m_bEraser .. g_nMouseFunction).
void ClearHeldFunctionFlags();
// Clears the eight flags above the line: the held-function flags and g_bPenInRange.
void ClearSharedActionFlags();
