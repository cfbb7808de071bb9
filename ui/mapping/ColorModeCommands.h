#pragma once

// The pen display's picture commands: which six parameter bytes (after 02 B5, sent by
// CTablet::SendDisplayCommand) each colour action takes, the colour modes' places in the
// page's colour list, and the command sequence of a stored user mode.
//
// Every value is brought into its action's range before it becomes a byte: a settings file
// may hold anything, and the display takes the byte as it comes.

#include <QDate>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

namespace ColorModeCommands {

using Params = std::array<quint8, 6>;

enum class Action {
    ApplyColorMode,         // value: the colour-mode id (below kFirstUserModeId)
    ApplyTemperature,       // value: the colour-temperature index
    ApplyRed,               // value: the gain
    ApplyGreen,
    ApplyBlue,
    ApplyGamma,             // value: gamma x 10
    ApplyBrightness,        // value: 0..100 (also the page's quick slider)
    ApplyContrast,          // value: 0..100 (also the page's quick slider)
    EndUserMode,
    PreviewTemperatureMode,
    PreviewTemperature,
    PreviewRgbMode,
    PreviewRed,
    PreviewGreen,
    PreviewBlue,
    PreviewGamma,
    PreviewBrightness,
    PreviewContrast,
    CancelPreview,
    CommitPreview,
    WakeWithPen,            // value: non-zero on, zero off
};

// Ranges of the user mode's values.
inline constexpr int kGainMax = 255;
inline constexpr int kLevelMax = 100;       // brightness and contrast
inline constexpr int kGammaTenthsMin = 11;  // gamma 1.1
inline constexpr int kGammaTenthsMax = 30;  // gamma 3.0
inline constexpr int kGammaTenthsDefault = 22;
inline constexpr int kTemperatureMin = 1;   // "5000K"
inline constexpr int kTemperatureMax = 6;   // "10000K"
inline constexpr int kTemperatureCount = kTemperatureMax - kTemperatureMin + 1;

// The colour modes' ids as the display and the APPLY buttons know them.
inline constexpr int kAdobeRgbId = 1;
inline constexpr int kCalibration1Id = 7;
inline constexpr int kCalibration2Id = 8;
inline constexpr int kFirstUserModeId = 10; // 10 and 11 are the user mode
inline constexpr int kUserModeId = 11;
inline constexpr int kStoredKindRgb = 1;    // ColorSetMode: 1 RGB gains, anything else temperature
inline constexpr int kKindTemperature = 0;

// The rows of the colour list.
inline constexpr int kListRowCount = 11;
inline constexpr int kPantoneRow = 6;
inline constexpr int kSeparatorRow = 7;

// The dialog's preview items (ModePreference::SetCustomRgb).
namespace Item {
inline constexpr int TemperatureMode = 120;
inline constexpr int Temperature = 121;
inline constexpr int RgbMode = 130;
inline constexpr int Red = 131;
inline constexpr int Green = 132;
inline constexpr int Blue = 133;
inline constexpr int Gamma = 200;
inline constexpr int Brightness = 300;
inline constexpr int Contrast = 400;
} // namespace Item

// The six parameter bytes of an action, its value brought into the action's range.
Params Command(Action action, int value = 0);

// The preview action of one of the dialog's items; none for any other number.
std::optional<Action> PreviewOfItem(int item);

// The list row of a colour-mode id (and so its sub-tab, its APPLIED marker
// "RgbAppliedBtnDis" + (row + 1) and m_curColorTab = row + 1); -1 outside 1..11.
int ListRow(int colorModeId);

// gamma x 10, truncated, for a gamma with at most one decimal that a float or a text holds
// (2.3 gives 23, not 22); not brought into range. A value that is not a finite number gives
// kGammaTenthsDefault.
int GammaTenths(double gamma);

// The user mode as a device's record keeps it.
struct UserMode {
    int red = 128;
    int green = 128;
    int blue = 128;
    int brightness = 50;
    int contrast = 50;
    float gamma = 2.2f;
    int temperature = 3;
    int kind = kKindTemperature;   // the record's ColorSetMode
};

// The commands that apply a stored user mode: the three gains for kind 1 (RGB), else the
// colour temperature; then gamma, brightness and contrast; then the end command. Without a
// record only the end command.
QList<Params> ApplyUserMode(const UserMode* stored);

// The date note of a calibration or a user mode: the language text "ColorNotes" (when empty,
// "Set on #1.") with its last "#1" replaced by date as yyyy-MM-dd.
QString DateNote(const QDate& date);

} // namespace ColorModeCommands
