// CAction: the built-in functions (ActionCode) and those that act on the devices' settings.

#include "engine/action/CAction.h"

#include "engine/action/ActionCode.h"
#include "engine/action/ActionFlags.h"
#include "engine/action/ActionLog.h"
#include "engine/action/ForegroundApp.h"
#include "engine/action/SaturatingCast.h"
#include "engine/devices/CTablet.h"
#include "engine/devices/ScreenTables.h"
#include "engine/devices/TabletSlots.h"
#include "records/SettingsRecords.h"
#include "platform/Clock.h"
#include "platform/InputInjector.h"
#include "platform/InputRecord.h"
#include "platform/Launcher.h"

#include <QMutexLocker>

#include <array>
#include <mutex>

namespace {

// Carries out built-in functions: a numeric code plus a press or release becomes injected input, a
// flag, a settings toggle or a posted message. ExecuteActionCode searches the key table, then the
// mouse table, then its switch, and the first match ends the search. Keys and buttons leave
// through SendKeyEvent and SendMouseButton. The toggles change tablet records under
// g_TabletsMutex, and those that also post a message do so after releasing it. A press needs its
// matching release, which lifts the keys, clears the flags and reuses the application remembered
// at the press.
struct Key {
    quint8 virtualKey;
    quint8 scanCode;
};

constexpr Key kCtrl{0xA2, 0x1D};
constexpr Key kAlt{0xA4, 0x38};
constexpr Key kShift{0xA0, 0x2A};
constexpr Key kWin{0x5B, 0x5B};
constexpr Key kSpace{0x20, 0x39};
constexpr Key kTab{0x09, 0x0F};
constexpr Key kEnter{0x0D, 0x1C};
constexpr Key kLeft{0x25, 0x4B};
constexpr Key kRight{0x27, 0x4D};
constexpr Key kNumPlus{0x6B, 0x4E};
constexpr Key kNumMinus{0x6D, 0x4A};

// Functions that are keys: all of them go down (or up) in the order listed, on the press
// and on the release alike.
struct KeyCodeRow {
    int code;
    // Only the first count entries of keys are sent; the rest are zero-filled and must stay
    // outside the count.
    int count;
    std::array<Key, 3> keys;
};

// A code listed here never reaches the mouse table or the switch, because ExecuteActionCode
// returns after the first matching row.
constexpr KeyCodeRow kKeyCodes[] = {
    {ActionCode::AltKey, 1, {kAlt}},
    {ActionCode::ZoomInKeys, 2, {kCtrl, kNumPlus}},
    {ActionCode::ZoomOutKeys, 2, {kCtrl, kNumMinus}},
    {ActionCode::ModifierShift, 1, {kShift}},
    {ActionCode::ModifierAlt, 1, {kAlt}},
    {ActionCode::ModifierCtrl, 1, {kCtrl}},
    {ActionCode::ModifierSpace, 1, {kSpace}},
    {ActionCode::Back, 2, {kAlt, kLeft}},
    {ActionCode::Forward, 2, {kAlt, kRight}},
    {ActionCode::ZoomIn, 2, {kCtrl, kNumPlus}},
    {ActionCode::ZoomOut, 2, {kCtrl, kNumMinus}},
    {ActionCode::SwitchWindow, 3, {kCtrl, kAlt, kTab}},
    {ActionCode::ShowDesktop, 2, {kWin, Key{0x44, 0x20}}},
    {ActionCode::StartMenu, 1, {kWin}},
    {ActionCode::NextDesktop, 3, {kCtrl, kWin, kRight}},
    {ActionCode::PreviousDesktop, 3, {kCtrl, kWin, kLeft}},
    {ActionCode::SnapRight, 2, {kWin, kRight}},
    {ActionCode::SnapLeft, 2, {kWin, kLeft}},
    {ActionCode::Undo, 2, {kCtrl, Key{0x5A, 0x2C}}},
    {ActionCode::Redo, 2, {kCtrl, Key{0x59, 0x15}}},
    {ActionCode::Search, 2, {kWin, Key{0x53, 0x1F}}},
    {ActionCode::ActionCenter, 2, {kWin, Key{0x41, 0x1E}}},
    {ActionCode::Widgets, 2, {kWin, Key{0x57, 0x11}}},
    {ActionCode::FileExplorer, 2, {kWin, Key{0x45, 0x12}}},
    {ActionCode::MinimiseAll, 2, {kWin, Key{0x44, 0x20}}},
};

// Functions that are mouse functions.
struct MouseCodeRow {
    int code;
    int function;
    // Lets the caller's extra value through to SendMouseButton, which uses it only on a secondary
    // release that goes out by DoPenState.
    bool withExtra;
};

// The edge that acts is decided in SendMouseButton: a double click fires on the press, the wheel
// and the click lock on the release.
constexpr MouseCodeRow kMouseCodes[] = {
    {ActionCode::PrimaryButton, MouseFunction::Primary, true},
    {ActionCode::SecondaryButton, MouseFunction::Secondary, true},
    {ActionCode::MiddleButton, MouseFunction::Middle, true},
    {ActionCode::DoubleClick, MouseFunction::DoubleClick, true},
    {ActionCode::ClickLock, MouseFunction::ClickLock, false},
    {ActionCode::WheelUp, MouseFunction::WheelUp, false},
    {ActionCode::WheelDown, MouseFunction::WheelDown, false},
    {ActionCode::ModifierPrimaryButton, MouseFunction::Primary, false},
    {ActionCode::ModifierSecondaryButton, MouseFunction::Secondary, false},
    {ActionCode::ModifierMiddleButton, MouseFunction::Middle, false},
    {ActionCode::ModifierPenScroll, MouseFunction::PenScroll, false},
    {ActionCode::ModifierClickLock, MouseFunction::ClickLock, false},
};

// The pan of ActionCode 517 by application: the first row naming the application decides.
// A row without a mouse function is drag-scroll.
struct PanRow {
    std::array<const char*, 7> names; // any of them (unused entries null)
    const char* alsoNeeds;            // and this one too, when set
    bool withKey;
    Key key;
    int mouseFunction;                // 0: drag-scroll
};

// Order matters for the two Adobe rows. A path with both "Adobe" and "lightroom" stops at the
// first and drag-scrolls; any other Adobe path fails alsoNeeds there and falls to the second,
// Space with the primary button.
constexpr PanRow kPanRows[] = {
    {{"Adobe"}, "lightroom", false, {}, 0},
    {{"Adobe", "CLIP STUDIO", "Toonboom", "Affinity", "Corel Painter", "Krita", "Sketchbook"}, nullptr, true, kSpace,
     MouseFunction::Primary},
    {{"Zbrush"}, nullptr, true, kAlt, MouseFunction::Secondary},
    {{"Rhino"}, nullptr, true, kShift, MouseFunction::Secondary},
    {{"Blender"}, nullptr, true, kShift, MouseFunction::Middle},
    {{"maya", "AutoDesk"}, nullptr, true, kAlt, MouseFunction::Middle},
};

constexpr quint32 kCodesPointerMovePauseMs = 2;
constexpr quint32 kFusionShiftPauseMs = 3;
constexpr double kCodesAbsoluteRange = 65535.0;

// An application name in a path: ignoring case, and not at its very start.
bool pathNames(const QString& path, const char* name)
{
    // Starting at index 1, "C:/Blender/app.exe" matches at 3, while a name at index 0 is passed
    // over. Folder names count as much as the file's name, and an empty path matches nothing.
    return path.indexOf(QLatin1String(name), 1, Qt::CaseInsensitive) >= 0;
}

const PanRow* panRowFor(const QString& path)
{
    for (const PanRow& row : kPanRows) {
        // A row whose second name is missing is dropped before its own names are tried, so a later
        // row can still take the path.
        if (row.alsoNeeds && !pathNames(path, row.alsoNeeds))
            continue;
        for (const char* name : row.names) {
            if (name && pathNames(path, name))
                return &row;
        }
    }
    return nullptr;
}

void toggle(quint8& flag)
{
    // Any nonzero value counts as on and becomes 0, so the result is strictly 0 or 1.
    flag = flag ? 0 : 1;
}

// The tablet settings of a slot's device, or null. Call with g_TabletsMutex held.
TABLETXMLDATA* tabletSettingsAt(int slot)
{
    CTablet* tablet = TabletSlots::at(slot);
    return tablet ? tablet->GetTabletXmlData() : nullptr;
}

// The display switch is a mapping field: the GUI thread writes it under g_MappingMutex and
// the pen's mapping copies it under the same lock.
void toggleDisplaySwitched(TABLETXMLDATA* t)
{
    if (!t)
        return;
    // Both callers already hold g_TabletsMutex, so the lock order is g_TabletsMutex, then
    // g_MappingMutex. Code taking them the other way round could deadlock with this.
    QMutexLocker lock(&g_MappingMutex);
    toggle(t->bDisplaySwitched);
}

} // namespace

// Handles one edge per call. SendCodeList adds ActionCode::ModifierBase to its codes before
// calling, while ParseCustomFunction passes the record's code as it is. allDevices matters only to
// some cases of the switch; the two tables ignore it.
void CAction::ExecuteActionCode(int code, bool pressed, bool allDevices, quint32 extra)
{
    for (const KeyCodeRow& row : kKeyCodes) {
        if (row.code != code)
            continue;
        for (int i = 0; i < row.count; ++i)
            SendKeyEvent(row.keys[i].virtualKey, row.keys[i].scanCode, pressed);
        // This runs after the loop has released Ctrl, Alt and Tab, so Enter arrives without
        // modifiers.
        if (code == ActionCode::SwitchWindow && !pressed) {
            // The switcher stays open after Ctrl+Alt+Tab: Enter picks the window.
            SendKeyEvent(kEnter.virtualKey, kEnter.scanCode, true);
            SendKeyEvent(kEnter.virtualKey, kEnter.scanCode, false);
        }
        return;
    }
    for (const MouseCodeRow& row : kMouseCodes) {
        if (row.code == code) {
            SendMouseButton(row.function, pressed, row.withExtra && extra != 0);
            return;
        }
    }

    switch (code) {
    case ActionCode::EraserSwitch:
        m_bEraser = pressed ? 1 : 0;
        m_bChangeStatus = 1;
        break;
    case ActionCode::PrecisionMode:
    case ActionCode::RadialMenu:
        // Only the press posts; a message on the release too would ask for the same thing twice
        // per click.
        if (pressed) {
            qCDebug(lcAction) << "FineMode";
            emit PostActionMsg(m_TabletIndex, code, 0);
        }
        break;
    case ActionCode::DisplaySwitch:
        if (pressed)
            emit PostActionMsg(m_TabletIndex, code, allDevices ? 1 : 0);
        break;
    case ActionCode::PressureHold:
        // Follows the button, so the hold lasts exactly from press to release.
        g_bPressureHold = pressed ? 1 : 0;
        break;
    case ActionCode::ShowSettings:
    case ActionCode::PressurePage:
        ShowWindowPage(code, pressed);
        break;
    case ActionCode::PenMouseMode:
        if (pressed)
            TogglePenMouseMode(allDevices);
        break;
    case ActionCode::TabletPcToggle:
        if (pressed)
            ToggleTabletPc(allDevices);
        break;
    case ActionCode::PenDisplayToggle:
        // Takes both edges but drops the release itself, unlike the neighbouring toggles, which
        // are filtered here.
        ToggleDisplayTablet(pressed, allDevices);
        break;
    case ActionCode::NextDisplaySwitch:
        if (pressed) {
            if (allDevices)
                PostForFirstPenDisplay(code);
            else
                emit PostActionMsg(m_TabletIndex, code, 0);
        }
        break;
    case ActionCode::ScrollUp:
        // A pseudo key, not a real one: SendKeyEvent turns it into one wheel notch on the press
        // and ignores the release.
        SendKeyEvent(PseudoKey::WheelUp, 0, pressed);
        break;
    case ActionCode::ScrollDown:
        SendKeyEvent(PseudoKey::WheelDown, 0, pressed);
        break;
    case ActionCode::Tumble:
        DoTumbleAction(pressed);
        break;
    case ActionCode::AppSpecific:
        DoAppSpecificAction(pressed);
        break;
    case ActionCode::OnScreenKeyboard:
        OpenOnScreenKeyboard(pressed);
        break;
    default:
        break; // codes not listed do nothing
    }
}

void CAction::ShowWindowPage(int code, bool pressed)
{
    qCDebug(lcAction) << (code == ActionCode::ShowSettings ? "ShowDriver No Implement" : "ShowPressureModifyUI");
    // From a pen button with TablePC on, the pointer goes to the pen first, so that the page
    // opens on the pen's monitor.
    if (m_Data.buttonState == 1 && m_pCurTabletAppConfig && m_pCurTabletAppConfig->TablePC && m_Data.screenX != 0) {
        // Copied under the lock so that width and height belong to the same rectangle. It stays
        // empty when the index is out of range, and the size test below then skips the move and
        // the division.
        QRect primary;
        {
            QMutexLocker lock(&g_MappingMutex);
            if (g_PrimaryScreenIndex >= 0 && g_PrimaryScreenIndex < kScreenTableSize)
                primary = g_NativeScreenRects[g_PrimaryScreenIndex];
        }
        if (primary.width() > 0 && primary.height() > 0) {
            // Scales pixels to the absolute range over the primary monitor: x = 640 on a width of
            // 1920 gives 640 * 65535 / 1920 = 21845.
            const platform::InputRecord move = platform::makeMouseInput(
                SaturatingCast<qint32>(m_Data.screenX * kCodesAbsoluteRange / primary.width()),
                SaturatingCast<qint32>(m_Data.screenY * kCodesAbsoluteRange / primary.height()),
                platform::MouseEventMove | platform::MouseEventAbsolute);
            SendInputEx(1, &move, sizeof move);
            platform::Clock::sleepMs(kCodesPointerMovePauseMs);
        }
    }
    if (pressed)
        emit PostActionMsg(m_TabletIndex, code, 1);
}

void CAction::TogglePenMouseMode(bool allDevices)
{
    // Held to the end of the method, because the settings pointers belong to devices in the slots.
    std::lock_guard tablets(g_TabletsMutex);
    if (!allDevices) {
        TABLETXMLDATA* t = tabletSettingsAt(m_TabletIndex);
        if (!t)
            return;
        // Pen ID 1 selects the thin pen's setting; every other ID selects the large pen's.
        if (m_bFromPenButton) {
            // From a pen button: that pen only.
            toggle(curPenID == 1 ? t->ThinPen_RelativeCoords : t->LargePen_RelativeCoords);
        } else {
            // Each pen flips from its own value, so pens that differ still differ afterwards: 1
            // and 0 become 0 and 1.
            toggle(t->LargePen_RelativeCoords);
            toggle(t->ThinPen_RelativeCoords);
        }
        return;
    }
    // Every device, in whichever slot: a device that went leaves its slot empty.
    for (int slot = 0; slot < kTabletSlotCount; ++slot) {
        if (TABLETXMLDATA* t = tabletSettingsAt(slot)) {
            toggle(t->LargePen_RelativeCoords);
            toggle(t->ThinPen_RelativeCoords);
        }
    }
}

void CAction::ToggleTabletPc(bool allDevices)
{
    {
        // The inner block ends this lock before the message is emitted, so a directly connected
        // slot can take the mutex itself.
        std::lock_guard tablets(g_TabletsMutex);
        if (!allDevices) {
            if (m_pCurTabletAppConfig)
                toggle(m_pCurTabletAppConfig->TablePC);
        } else {
            // The remote's application (when it has one) chooses the set on every device.
            const QString application = m_pCurRemoteAppConfig ? RecordText(m_pCurRemoteAppConfig->path) : QString();
            for (int slot = 0; slot < kTabletSlotCount; ++slot) {
                TABLETXMLDATA* t = tabletSettingsAt(slot);
                if (!t)
                    continue;
                // Without an application the device's current set is toggled. With one, a device
                // that has no set for it is left unchanged.
                TABLETAPPCONFIG* config = application.isEmpty() ? &t->CurrentConfig : FindAppConfig(*t, application);
                if (config)
                    toggle(config->TablePC);
            }
        }
    }
    // Posted even when no set was found to toggle. The last argument is the pen ID here, not the
    // all-devices mark that other codes send.
    emit PostActionMsg(m_TabletIndex, ActionCode::TabletPcToggle, curPenID);
}

void CAction::ToggleDisplayTablet(bool pressed, bool allDevices)
{
    if (!pressed)
        return;
    int slot = m_TabletIndex;
    int data = 0;
    {
        std::lock_guard tablets(g_TabletsMutex);
        if (!allDevices) {
            CTablet* own = TabletSlots::at(slot);
            // A device that is not a pen display keeps its setting, but the message below is still
            // posted for its slot.
            if (own && DeviceType::isPenDisplay(own->m_DeviceAttributes.TabletType))
                toggleDisplaySwitched(own->GetTabletXmlData());
        } else {
            // For all devices, only the first pen display is switched, and the message then names
            // its slot instead of this object's own.
            slot = TabletSlots::firstPenDisplay();
            if (slot < 0)
                return; // no pen display: nothing at all
            toggleDisplaySwitched(tabletSettingsAt(slot));
            data = 1;
        }
    }
    emit PostActionMsg(slot, ActionCode::PenDisplayToggle, data);
}

void CAction::PostForFirstPenDisplay(int code)
{
    int slot = -1;
    {
        std::lock_guard tablets(g_TabletsMutex);
        slot = TabletSlots::firstPenDisplay();
    }
    // A negative slot means there is no pen display, and nothing is posted. The search was done
    // under the lock, the emit comes after it.
    if (slot >= 0)
        emit PostActionMsg(slot, code, 1);
}

// The foreground application is read only on the press and kept for the release. If the user
// changes windows in between, the release still lifts the keys and buttons that the press put
// down.
QString CAction::HeldApplication(QString& kept, bool pressed)
{
    if (pressed)
        kept = ForegroundApp::current();
    return kept;
}

void CAction::DoAppSpecificAction(bool pressed)
{
    const QString path = HeldApplication(m_strAppSpecificApp, pressed);
    const PanRow* row = panRowFor(path);
    // An unknown application and a row with function 0 both drag-scroll: the flag is set on the
    // press and cleared on the release, and no input is sent.
    if (!row || row->mouseFunction == 0) {
        if (!row)
            qCDebug(lcAction) << "Tumble other Alt";
        g_bDragScroll = pressed ? 1 : 0;
        return;
    }
    // The key goes down before the button and, on the release, also comes up first.
    if (row->withKey)
        SendKeyEvent(row->key.virtualKey, row->key.scanCode, pressed);
    SendMouseButton(row->mouseFunction, pressed, false);
}

void CAction::DoTumbleAction(bool pressed)
{
    // Kept apart from the application-specific function's member, so that holding both at once
    // does not mix up their applications.
    const QString path = HeldApplication(m_strTumbleApp, pressed);
    if (pathNames(path, "zbrush")) {
        qCDebug(lcAction) << "Tumble zbrush";
        SendMouseButton(MouseFunction::Secondary, pressed, false);
    } else if (pathNames(path, "Fusion360")) {
        qCDebug(lcAction) << "Tumble Fusion360";
        SendKeyEvent(kShift.virtualKey, kShift.scanCode, pressed);
        // Gives the Shift change time to arrive before the middle button changes, on the press and
        // the release alike.
        platform::Clock::sleepMs(kFusionShiftPauseMs);
        SendMouseButton(MouseFunction::Middle, pressed, false);
    } else {
        qCDebug(lcAction) << "Tumble other Alt";
        SendMouseButton(MouseFunction::PenScroll, pressed, false);
    }
}

void OpenOnScreenKeyboard(bool pressed)
{
    if (!pressed)
        return;
    const platform::LaunchResult result = platform::Launcher::openOnScreenKeyboard();
    // A failed launch is only logged; the caller gets no result.
    if (!result.ok)
        qCInfo(lcAction) << "On-screen keyboard:" << result.error.c_str();
}
