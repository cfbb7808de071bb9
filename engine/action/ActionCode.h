#pragma once

// The numbers of the function records: function groups (KEYFUNDATA::id), built-in functions
// (ActionCode, KEYFUNDATA::Actid, also the message ids of PostActionMsg), the mouse
// functions of the input injection and the pseudo keys of keystroke strings.

#include <QtGlobal>

namespace FunctionGroup {
inline constexpr int Keystroke = 2;   // function string "2|name|keys|codes"
inline constexpr int Modifier = 3;    // function string "3|names|codes"
inline constexpr int Application = 6; // run application (Actid 601, "6|1|name|path") or a built-in function
// Groups 1, 4, 5, 7 and 9 run the built-in function Actid; 0, 8 and above 9 do nothing.
inline bool runsActionCode(int group)
{
    return group == 1 || group == 4 || group == 5 || group == 7 || group == 9;
}
} // namespace FunctionGroup

namespace ActionCode {
inline constexpr int EraserSwitch = 7;
inline constexpr int AltKey = 8;
inline constexpr int PrimaryButton = 101;
inline constexpr int SecondaryButton = 102;
inline constexpr int MiddleButton = 103;
inline constexpr int DoubleClick = 104;
inline constexpr int ClickLock = 105;
inline constexpr int WheelUp = 110;
inline constexpr int WheelDown = 111;
inline constexpr int ZoomInKeys = 210;
inline constexpr int ZoomOutKeys = 211;
// 301..309: code n of a modifier function string runs ModifierBase + n.
inline constexpr int ModifierBase = 300;
inline constexpr int ModifierShift = 301;
inline constexpr int ModifierAlt = 302;
inline constexpr int ModifierCtrl = 303;
inline constexpr int ModifierSpace = 304;
inline constexpr int ModifierPrimaryButton = 305;
inline constexpr int ModifierSecondaryButton = 306;
inline constexpr int ModifierMiddleButton = 307;
inline constexpr int ModifierPenScroll = 308;
inline constexpr int ModifierClickLock = 309;
// Window-level functions (messages to the main window) and the device toggles.
inline constexpr int PrecisionMode = 401;
inline constexpr int DisplaySwitch = 402;
inline constexpr int PressureHold = 403;
inline constexpr int ShowSettings = 404;
inline constexpr int PressurePage = 405;
inline constexpr int RadialMenu = 406;
inline constexpr int PenMouseMode = 407;
inline constexpr int TabletPcToggle = 408;
inline constexpr int PenDisplayToggle = 409;
inline constexpr int NextDisplaySwitch = 412;
// Desktop shortcuts.
inline constexpr int Back = 501;
inline constexpr int Forward = 502;
inline constexpr int ScrollUp = 503;
inline constexpr int ScrollDown = 504;
inline constexpr int ZoomIn = 505;
inline constexpr int ZoomOut = 506;
inline constexpr int SwitchWindow = 507;
inline constexpr int ShowDesktop = 508;
inline constexpr int StartMenu = 509;
inline constexpr int NextDesktop = 510;
inline constexpr int PreviousDesktop = 511;
inline constexpr int SnapRight = 512;
inline constexpr int SnapLeft = 513;
inline constexpr int Tumble = 514;
inline constexpr int Undo = 515;
inline constexpr int Redo = 516;
inline constexpr int AppSpecific = 517;
inline constexpr int RunApplication = 601;
inline constexpr int Search = 602;
inline constexpr int ActionCenter = 603;
inline constexpr int Widgets = 604;
inline constexpr int FileExplorer = 605;
inline constexpr int OnScreenKeyboard = 606;
inline constexpr int MinimiseAll = 609;
// Device replies passed on to the main window.
inline constexpr int BatteryLevel = 801;
inline constexpr int BatteryCharging = 802;
inline constexpr int SleepTime = 803;
} // namespace ActionCode

// Mouse functions of CAction::SendMouseButton.
namespace MouseFunction {
inline constexpr int Primary = 1;
inline constexpr int Secondary = 2;
inline constexpr int Middle = 3;
inline constexpr int DoubleClick = 4;
inline constexpr int WheelUp = 5;
inline constexpr int WheelDown = 6;
inline constexpr int ClickLock = 7;
inline constexpr int PenScroll = 8;
} // namespace MouseFunction

// Virtual-key codes of keystroke strings that stand for mouse input.
namespace PseudoKey {
inline constexpr quint32 WheelUp = 0x1110;
inline constexpr quint32 WheelDown = 0x1111;
inline constexpr quint32 MiddleButton = 0x1113;
} // namespace PseudoKey

// One notch of the wheel (mouseData of MOUSEEVENTF_WHEEL).
inline constexpr qint32 kWheelNotch = 120;
