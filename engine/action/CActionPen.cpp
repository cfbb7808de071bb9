// CAction: the tip hold-back, the hand-over of a prepared pen event to the output, and the
// drag-scroll wheel.

#include "engine/action/CAction.h"

#include "engine/action/ActionFlags.h"
#include "engine/action/ActionLog.h"
#include "engine/output/CPentabletDriver.h"
#include "engine/output/PenOutData.h"
#include "records/SettingsRecords.h"
#include "platform/InputInjector.h"
#include "platform/InputRecord.h"
#include "platform/MouseSettings.h"

namespace {

constexpr quint8 kTipBit = 0x01;
constexpr int kMouseActionMove = 2;
constexpr int kMouseActionPrimaryUp = 0;
constexpr qint32 kDragScrollHorizontalStep = 30;

} // namespace

void CAction::ApplyTipHoldBack()
{
    const bool tipChanged = m_Data.buttonChange & kTipBit;
    if (m_Data.pressure == 0 && tipChanged && m_Data.buttonState == 1) {
        // The tip went down without pressure: hold the press back.
        m_Data.buttonChange &= quint8(~kTipBit);
        m_Data.buttonState = 0;
        m_bTipHeldBack = 1;
    } else if (m_Data.pressure == 0 && tipChanged && m_Data.buttonState == 0 && m_bTipHeldBack) {
        // The held-back tip went up again: neither press nor release goes on.
        m_Data.buttonChange &= quint8(~kTipBit);
        m_Data.buttonState = 0;
        m_bTipHeldBack = 0;
    } else if (m_Data.pressure != 0 && m_bTipHeldBack) {
        // The first report with pressure delivers the held-back press.
        m_Data.buttonChange |= kTipBit;
        m_Data.buttonState = 1;
        m_bTipHeldBack = 0;
    }
}

void CAction::DoPenState(bool relativeMode)
{
    if (!m_pCurTabletAppConfig)
        return;
    PENOUTDATA out = m_Data;
    out.bEraserEnd = isEraserData;
    out.bEraserActive = m_bEraserActive;
    out.bEraserSwitch = m_bEraser;
    out.bRelative = relativeMode ? 1 : 0;
    out.bTabletPC = m_pCurTabletAppConfig->TablePC;
    out.bChangeStatus = m_bChangeStatus;
    out.bPenScroll = g_bPenScroll;
    out.mouseFunction = g_nMouseFunction;

    // A leaving report goes out once.
    if (out.status == kPenStatusLeaving && m_LastStatus == kPenStatusLeaving)
        return;
    m_LastStatus = out.status;

    const bool swapped = platform::MouseSettings::buttonsSwapped();
    if (m_bOldWindows && !m_pCurTabletAppConfig->TablePC) {
        int action = kMouseActionPrimaryUp;
        if (!isEraserData || m_bEraserActive)
            action = (out.buttonChange & kTipBit) ? out.buttonState : kMouseActionMove;
        // A leaving report's position is not where the pen was: the pointer stays put.
        if (out.status == kPenStatusLeaving && action == kMouseActionMove)
            return;
        CPentabletDriver::SendMouseInput(action, int(out.screenX), int(out.screenY), out.screenWidth,
                                         out.screenHeight, swapped);
        return;
    }

    const bool dragScroll = g_bDragScroll != 0;
    if (out.buttonChange == kTipBit && out.buttonState == 1) {
        // The pen arrives at the touch point before it touches. While drag-scroll is held no
        // pen report goes out, this one included.
        if (!dragScroll) {
            PENOUTDATA arrive = out;
            arrive.status &= quint8(~kTipBit);
            arrive.buttonChange = 0;
            arrive.buttonState = 0;
            arrive.pressure = 0;
            // The arrival moves nothing in relative mode: the step goes with the touch.
            arrive.relX = relativeMode ? 0 : arrive.relX;
            arrive.relY = relativeMode ? 0 : arrive.relY;
            CPentabletDriver::SendPenData(arrive);
        } else {
            g_bDragScrollTouch = 1;
        }
    } else if (out.buttonChange == kTipBit) {
        g_bDragScrollTouch = 0;
    }

    if (dragScroll && !g_bLastDragScroll)
        CPentabletDriver::SendMouseInput(kMouseActionMove, int(out.screenX), int(out.screenY),
                                         out.screenWidth, out.screenHeight, swapped);
    g_bLastDragScroll.store(dragScroll ? 1 : 0, std::memory_order_relaxed);

    if (g_bDragScrollTouch)
        out.status &= 0xF0;

    if (!dragScroll) {
        out.buttonChange &= kTipBit;
        CPentabletDriver::SendPenData(out);
    }

    quint8 secondaryReleased = kMouseFunctionSecondaryReleased;
    if (g_nMouseFunction.load(std::memory_order_relaxed) == secondaryReleased)
        g_nMouseFunction.compare_exchange_strong(secondaryReleased, kMouseFunctionNone);

    if (m_bChangeStatus) {
        qCDebug(lcAction) << "m_bChangeStatus" << m_bChangeStatus.load() << "m_bEraser" << m_bEraser.load();
        m_bChangeStatus = 0;
    }
}

void CAction::SendWheel(int dx, int dy)
{
    if (!g_bDragScroll)
        return;
    if (dx != 0) {
        const qint32 step = dx > 0 ? -kDragScrollHorizontalStep : kDragScrollHorizontalStep;
        const platform::InputRecord record =
            platform::makeMouseInput(0, 0, platform::MouseEventHWheel, quint32(step));
        SendInputEx(1, &record, sizeof(record));
    }
    if (dy != 0) {
        const platform::InputRecord record =
            platform::makeMouseInput(0, 0, platform::MouseEventWheel, quint32(qint32(dy)));
        SendInputEx(1, &record, sizeof(record));
    }
}
