// CAction: keystrokes, the mouse functions and the one way out for injected input
// (SendInputEx): SendInput, or the session agent's shared area.

#include "engine/action/CAction.h"

#include "engine/action/ActionCode.h"
#include "engine/action/ActionFlags.h"
#include "engine/action/ActionLog.h"
#include "engine/action/SaturatingCast.h"
#include "platform/SessionAgentNames.h"
#include "engine/devices/ScreenTables.h"
#include "records/SettingsRecords.h"
#include "platform/Clock.h"
#include "platform/InputInjector.h"
#include "platform/InputRecord.h"
#include "platform/MouseSettings.h"
#include "platform/ShareMapData.h"

#include <QMutexLocker>

#include <cstring>

namespace {

using platform::InputRecord;

constexpr quint32 kKeyDownPauseMs = 4;      // after each key of a combination going down
constexpr quint32 kPointerMovePauseMs = 2;  // after the pointer move to the pen
constexpr quint32 kDoubleClickPauseMs = 5;  // between the two clicks
constexpr double kAbsoluteRange = 65535.0;  // MOUSEEVENTF_ABSOLUTE coordinates
constexpr quint32 kHighByteMask = 0xFF00; // the scan code's second byte: an extended key

// The hand-off to the session agent.
constexpr quint32 kAgentMutexWaitMs = 200;  // wait for the area's mutex
constexpr quint32 kAgentSettleMs = 1;       // after each hand-off, so the agent takes it
constexpr quint32 kAgentBusyRetryMs = 1;    // the agent has not taken the last one yet
constexpr quint64 kAgentBusyLimitMs = 20;   // then the input goes by SendInput

struct ButtonFlags {
    quint32 down;
    quint32 up;
};

// The logical primary and secondary buttons follow the system's button swap.
ButtonFlags primaryButton()
{
    if (platform::MouseSettings::buttonsSwapped())
        return {platform::MouseEventRightDown, platform::MouseEventRightUp};
    return {platform::MouseEventLeftDown, platform::MouseEventLeftUp};
}

ButtonFlags secondaryButton()
{
    if (platform::MouseSettings::buttonsSwapped())
        return {platform::MouseEventLeftDown, platform::MouseEventLeftUp};
    return {platform::MouseEventRightDown, platform::MouseEventRightUp};
}

QRect primaryMonitor()
{
    QMutexLocker lock(&g_MappingMutex);
    if (g_PrimaryScreenIndex < 0 || g_PrimaryScreenIndex >= kScreenTableSize)
        return {};
    return g_NativeScreenRects[g_PrimaryScreenIndex];
}

} // namespace

// --- the way out -------------------------------------------------------------------------

void CAction::OpenSessionAgent()
{
    m_MapMutex = platform::NamedMutex::open(platform::SessionAgentNames::MutexName());
    if (!m_MapMutex.isValid())
        qCDebug(lcAction) << "OpenMutex m_MapMutex Failed.";
    m_hShareMap = platform::SharedMemory::open(platform::SessionAgentNames::AreaName(), sizeof(platform::SHAREMAPDATA));
    if (m_hShareMap.isValid()) {
        m_pShareData = static_cast<platform::SHAREMAPDATA*>(m_hShareMap.data());
        qCDebug(lcAction) << "OpenFileMapping SHAREMAPDATA Success.";
    }
    m_hKeyActionEvent = platform::NamedEvent::open(platform::SessionAgentNames::EventName());
}

bool CAction::IsHandOffOpen() const
{
    // Records written without the event to wake the agent would never be injected.
    return m_MapMutex.isValid() && m_pShareData && m_hKeyActionEvent.isValid();
}

quint32 CAction::SendInputEx(quint32 count, const platform::InputRecord* records, int size)
{
    if (IsHandOffOpen()) {
        // The area holds at most two records of the system's size.
        if (records && count >= 1 && count <= quint32(platform::kShareMapMaxInputs)
            && size == int(sizeof(InputRecord))) {
            if (HandOver(count, records))
                return count;
        } else {
            qCDebug(lcAction) << "SendInputEx: not for the session agent:" << count << "records of" << size;
        }
    }
    return platform::InputInjector::sendInput(count, records, size);
}

bool CAction::HandOver(quint32 count, const platform::InputRecord* records)
{
    // The area holds one injection, and the agent sets count back to 0 once it has copied
    // it: writing before that would overwrite an injection it has not taken yet.
    const quint64 start = platform::Clock::tickCount64();
    for (;;) {
        if (m_MapMutex.lock(kAgentMutexWaitMs) != platform::WaitResult::Signalled) {
            qCInfo(lcAction) << "SendInputEx: the session agent's area stays locked; the input goes by SendInput";
            return false;
        }
        if (m_pShareData->count == 0) {
            m_pShareData->count = qint32(count);
            std::memcpy(static_cast<void*>(m_pShareData->inputs), records, count * sizeof(InputRecord));
            m_pShareData->cbSize = qint32(sizeof(InputRecord));
            m_MapMutex.unlock();
            m_hKeyActionEvent.set();
            if (m_bAgentGone) {
                // The count went back to 0: an agent took the last one, or a new one started.
                m_bAgentGone = false;
                qCInfo(lcAction) << "SendInputEx: the session agent takes input again";
            }
            platform::Clock::sleepMs(kAgentSettleMs);
            return true;
        }
        m_MapMutex.unlock();
        // An agent that let one hand-off wait past the limit is gone (the service ended it, or
        // it hangs): the next ones go by SendInput at once, without waiting for it again, until
        // the area is free.
        if (m_bAgentGone)
            return false;
        if (platform::Clock::tickCount64() - start >= kAgentBusyLimitMs) {
            m_bAgentGone = true;
            qCInfo(lcAction) << "SendInputEx: the session agent has not taken the last input; input goes by "
                                "SendInput until it takes input again";
            return false;
        }
        platform::Clock::sleepMs(kAgentBusyRetryMs);
    }
}

// --- keys ----------------------------------------------------------------------------------

void CAction::SendKeyEvent(quint32 virtualKey, quint32 scanCode, bool pressed)
{
    switch (virtualKey) {
    case PseudoKey::WheelUp:
    case PseudoKey::WheelDown:
        if (pressed)
            SendMouseRecord(platform::MouseEventWheel, virtualKey == PseudoKey::WheelUp ? kWheelNotch : -kWheelNotch);
        return;
    case PseudoKey::MiddleButton:
        SendMouseButton(MouseFunction::Middle, pressed, false);
        return;
    default:
        break;
    }
    quint32 flags = (scanCode & kHighByteMask) ? quint32(platform::KeyEventExtendedKey) : 0u;
    if (!pressed)
        flags |= platform::KeyEventKeyUp;
    const InputRecord record = platform::makeKeyboardInput(quint16(virtualKey), quint16(scanCode & 0xFF), flags);
    SendInputEx(1, &record, sizeof record);
}

void CAction::SendKeyList(const KeyCombination& keys, bool pressed)
{
    if (pressed) {
        for (const KeyStroke& key : keys) {
            SendKeyEvent(key.virtualKey, key.scanCode, true);
            platform::Clock::sleepMs(kKeyDownPauseMs);
        }
    } else {
        for (auto key = keys.crbegin(); key != keys.crend(); ++key)
            SendKeyEvent(key->virtualKey, key->scanCode, false);
    }
}

// --- mouse ---------------------------------------------------------------------------------

void CAction::SendMouseRecord(quint32 flags, qint32 mouseData)
{
    const InputRecord record = platform::makeMouseInput(0, 0, flags, quint32(mouseData));
    SendInputEx(1, &record, sizeof record);
}

void CAction::MovePointerToPen(bool directly)
{
    InputRecord record = platform::makeMouseInput(0, 0, platform::MouseEventMove);
    const QRect primary = primaryMonitor();
    if (m_Data.screenX != 0 && primary.width() > 0 && primary.height() > 0) {
        record = platform::makeMouseInput(SaturatingCast<qint32>(m_LastX * kAbsoluteRange / primary.width()),
                                          SaturatingCast<qint32>(m_LastY * kAbsoluteRange / primary.height()),
                                          platform::MouseEventMove | platform::MouseEventAbsolute);
    }
    if (directly)
        platform::InputInjector::sendInput(1, &record, sizeof record);
    else
        SendInputEx(1, &record, sizeof record);
    platform::Clock::sleepMs(kPointerMovePauseMs);
}

void CAction::SendMouseButton(int function, bool pressed, bool extra)
{
    const bool tabletPc = m_pCurTabletAppConfig && m_pCurTabletAppConfig->TablePC;
    // While TablePC is on the button acts where the pen is: the pointer goes there first.
    auto moveFirst = [&] {
        if (tabletPc)
            MovePointerToPen();
    };

    switch (function) {
    case MouseFunction::Primary:
        if (pressed)
            moveFirst();
        SendMouseRecord(pressed ? primaryButton().down : primaryButton().up);
        break;
    case MouseFunction::Secondary:
        if (pressed) {
            g_nMouseFunction = kMouseFunctionSecondaryHeld;
            if (m_pCurTabletAppConfig && g_bPenInRange) {
                // The pen report carries the button (TablePC), or the pointer only moves to
                // the pen by SendInput itself.
                if (!tabletPc)
                    MovePointerToPen(true);
            } else {
                g_bSecondaryDownSent = 1;
                SendMouseRecord(secondaryButton().down);
            }
        } else {
            g_nMouseFunction = kMouseFunctionSecondaryReleased;
            if (g_bSecondaryDownSent) {
                g_bSecondaryDownSent = 0;
                SendMouseRecord(secondaryButton().up);
            } else {
                // A pen report carries the release.
                DoPenState(extra);
            }
        }
        break;
    case MouseFunction::Middle:
        if (pressed) {
            moveFirst();
            SendMouseRecord(platform::MouseEventMiddleDown);
            g_nMouseFunction = kMouseFunctionMiddleHeld;
        } else {
            SendMouseRecord(platform::MouseEventMiddleUp);
            g_nMouseFunction = kMouseFunctionNone;
        }
        break;
    case MouseFunction::DoubleClick:
        if (pressed) {
            moveFirst();
            const ButtonFlags primary = primaryButton();
            const InputRecord click[2] = {platform::makeMouseInput(0, 0, primary.down),
                                          platform::makeMouseInput(0, 0, primary.up)};
            SendInputEx(2, click, sizeof(InputRecord));
            platform::Clock::sleepMs(kDoubleClickPauseMs);
            SendInputEx(2, click, sizeof(InputRecord));
        }
        break;
    case MouseFunction::WheelUp:
    case MouseFunction::WheelDown:
        if (!pressed)
            SendMouseRecord(platform::MouseEventWheel, function == MouseFunction::WheelUp ? kWheelNotch : -kWheelNotch);
        break;
    case MouseFunction::ClickLock:
        if (!pressed) {
            const bool locked = !g_bClickLock;
            g_bClickLock = locked ? 1 : 0;
            SendMouseRecord(locked ? primaryButton().down : primaryButton().up);
        }
        break;
    case MouseFunction::PenScroll:
        if (pressed) {
            g_bPenScroll = 1;
            moveFirst();
        } else {
            g_bPenScroll = 0;
        }
        break;
    default:
        break;
    }
}
