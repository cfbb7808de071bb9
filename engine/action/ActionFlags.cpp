/*
 * Defines the action state shared across the process and two nested resets for it. The
 * relative-mode, last-remote and drag-scroll touch values are touched by neither reset.
 */
#include "engine/action/ActionFlags.h"

std::atomic<quint8> m_bEraser{0};
std::atomic<quint8> m_bChangeStatus{0};
std::atomic<quint8> g_bPressureHold{0};
std::atomic<quint8> g_bClickLock{0};
std::atomic<quint8> g_bPenScroll{0};
std::atomic<quint8> g_bDragScroll{0};
std::atomic<quint8> g_nMouseFunction{0};
std::atomic<quint8> g_bPenInRange{0};

std::atomic<REMOTEXMLDATA*> g_pLastRemote{nullptr};
std::atomic<qint32> g_nLastPenId{0};
std::atomic<quint8> g_bOutsideArea{0};

// Starts at -1, so that a mode never used differs from one just reset (0).
std::atomic<qint32> g_nRelState{RelativeState::Unused};
std::atomic<qint32> g_nRelAnchorX{0};
std::atomic<qint32> g_nRelAnchorY{0};
std::atomic<qint32> g_nRelRemainderX{0};
std::atomic<qint32> g_nRelRemainderY{0};

std::atomic<quint8> g_bSecondaryDownSent{0};
std::atomic<quint8> g_bDragScrollTouch{0};
std::atomic<quint8> g_bLastDragScroll{0};

void ClearHeldFunctionFlags()
{
    // Each store is atomic, but the group is not: another thread can see some flags cleared and
    // others still set.
    m_bEraser = 0;
    m_bChangeStatus = 0;
    g_bPressureHold = 0;
    g_bClickLock = 0;
    g_bPenScroll = 0;
    g_bDragScroll = 0;
    g_nMouseFunction = 0;
}

void ClearSharedActionFlags()
{
    ClearHeldFunctionFlags();
    g_bPenInRange = 0;
}
