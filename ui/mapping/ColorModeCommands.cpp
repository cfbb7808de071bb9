/*
 * Turns colour actions into six-byte display commands without keeping any state between calls.
 * Command is where the bytes are put together: PreviewOfItem finds the Action to give it for a
 * dialog item, and ApplyUserMode strings its results into an ordered list closed by the end
 * command. ListRow and DateNote serve what the page shows and build no bytes.
 */
#include "ui/mapping/ColorModeCommands.h"

#include "ui/language/LanguageText.h"

#include <algorithm>
#include <cmath>

namespace ColorModeCommands {

namespace {

// p1: what the command does.
constexpr quint8 kApply = 1;
constexpr quint8 kPreview = 2;
constexpr quint8 kEnd = 0;
// p2: the setting.
constexpr quint8 kColour = 1;
constexpr quint8 kGamma = 2;
constexpr quint8 kBrightness = 3;
constexpr quint8 kContrast = 4;
constexpr quint8 kWakeWithPen = 5;
constexpr quint8 kCancel = 0x12;
constexpr quint8 kCommit = 0x13;
constexpr quint8 kEndOfUserMode = 0xF0;
// p3 of a colour: a preset, a colour temperature or RGB gains; of wake with pen its kind.
constexpr quint8 kPreset = 1;
constexpr quint8 kTemperature = 2;
constexpr quint8 kGains = 3;
constexpr quint8 kWakeKind = 2;
// p4 of a gain; 0xFF stands for "the mode alone, no value".
constexpr quint8 kGain = 1;
constexpr quint8 kModeOnly = 0xFF;
constexpr quint8 kRed = 1;
constexpr quint8 kGreen = 2;
constexpr quint8 kBlue = 3;
constexpr quint8 kWakeOn = 1;
constexpr quint8 kWakeOff = 2;

// A truncated gamma may lie this far below its tenth through the float it was kept in.
constexpr double kGammaTenthSlack = 1e-4;
// Far beyond any gamma: a larger one is taken as this before it becomes an int.
constexpr double kGammaLimit = 1000.0;

quint8 Clamped(int value, int low, int high)
{
    // Clamping comes before the narrowing to a byte: a gain of 300 becomes 255, where a bare cast
    // would wrap it to 44.
    return quint8(std::clamp(value, low, high));
}

quint8 Gain(int value)
{
    return Clamped(value, 0, kGainMax);
}

quint8 Level(int value)
{
    return Clamped(value, 0, kLevelMax);
}

quint8 GammaByte(int tenths)
{
    return Clamped(tenths, kGammaTenthsMin, kGammaTenthsMax);
}

quint8 TemperatureByte(int index)
{
    return Clamped(index, kTemperatureMin, kTemperatureMax);
}

} // namespace

// The value usually travels in the fifth byte. For a gain that byte names the channel and the
// value moves to the sixth, so ApplyRed with 300 gives {1, 1, 3, 1, 1, 255}. Actions that take no
// value ignore the argument.
Params Command(Action action, int value)
{
    switch (action) {
    case Action::ApplyColorMode:
        return {kApply, kColour, kPreset, 0, quint8(value), 0};
    case Action::ApplyTemperature:
        return {kApply, kColour, kTemperature, 0, TemperatureByte(value), 0};
    case Action::ApplyRed:
        return {kApply, kColour, kGains, kGain, kRed, Gain(value)};
    case Action::ApplyGreen:
        return {kApply, kColour, kGains, kGain, kGreen, Gain(value)};
    case Action::ApplyBlue:
        return {kApply, kColour, kGains, kGain, kBlue, Gain(value)};
    case Action::ApplyGamma:
        return {kApply, kGamma, 0, 0, GammaByte(value), 0};
    case Action::ApplyBrightness:
        return {kApply, kBrightness, 0, 0, Level(value), 0};
    case Action::ApplyContrast:
        return {kApply, kContrast, 0, 0, Level(value), 0};
    case Action::EndUserMode:
        return {kEnd, kEndOfUserMode, 0, 0, 0, 0};
    case Action::PreviewTemperatureMode:
        return {kPreview, kColour, kTemperature, 0, kModeOnly, 0};
    case Action::PreviewTemperature:
        return {kPreview, kColour, kTemperature, 0, TemperatureByte(value), 0};
    case Action::PreviewRgbMode:
        // Both the fourth and the fifth byte carry kModeOnly here, since a gain command would use
        // them for the gain marker and the channel; the temperature counterpart has only its value
        // byte to fill.
        return {kPreview, kColour, kGains, kModeOnly, kModeOnly, 0};
    case Action::PreviewRed:
        return {kPreview, kColour, kGains, kGain, kRed, Gain(value)};
    case Action::PreviewGreen:
        return {kPreview, kColour, kGains, kGain, kGreen, Gain(value)};
    case Action::PreviewBlue:
        return {kPreview, kColour, kGains, kGain, kBlue, Gain(value)};
    case Action::PreviewGamma:
        return {kPreview, kGamma, 0, 0, GammaByte(value), 0};
    case Action::PreviewBrightness:
        return {kPreview, kBrightness, 0, 0, Level(value), 0};
    case Action::PreviewContrast:
        return {kPreview, kContrast, 0, 0, Level(value), 0};
    case Action::CancelPreview:
        return {kPreview, kCancel, 0, 0, 0, 0};
    case Action::CommitPreview:
        return {kPreview, kCommit, 0, 0, 0, 0};
    case Action::WakeWithPen:
        return {kApply, kWakeWithPen, kWakeKind, 0, value != 0 ? kWakeOn : kWakeOff, 0};
    }
    // Reached only by an Action outside the enumerators; the result is six zero bytes.
    return {};
}

// The item numbers are sparse and come from the dialog, so the caller has to check for an empty
// result before passing the action to Command. Cancelling and committing a preview have no item
// number.
std::optional<Action> PreviewOfItem(int item)
{
    switch (item) {
    case Item::TemperatureMode:
        return Action::PreviewTemperatureMode;
    case Item::Temperature:
        return Action::PreviewTemperature;
    case Item::RgbMode:
        return Action::PreviewRgbMode;
    case Item::Red:
        return Action::PreviewRed;
    case Item::Green:
        return Action::PreviewGreen;
    case Item::Blue:
        return Action::PreviewBlue;
    case Item::Gamma:
        return Action::PreviewGamma;
    case Item::Brightness:
        return Action::PreviewBrightness;
    case Item::Contrast:
        return Action::PreviewContrast;
    default:
        return std::nullopt;
    }
}

int ListRow(int colorModeId)
{
    // Index: the id; Pantone (9) sits before the gap and the calibrations (7, 8).
    static constexpr int kRows[] = {-1, 0, 1, 2, 3, 4, 5, 8, 9, kPantoneRow, 10, 10};
    // The bounds test protects the table access. Inside it, id 7 gives row 8, id 9 gives row 6,
    // and both user mode ids share row 10; no id leads to the separator's row 7.
    if (colorModeId < 0 || colorModeId >= int(std::size(kRows)))
        return -1;
    return kRows[colorModeId];
}

int GammaTenths(double gamma)
{
    // Infinity and NaN are sorted out first, because clamping lets NaN through and converting it
    // to int is undefined.
    if (!std::isfinite(gamma))
        return kGammaTenthsDefault;
    // As a float, 2.3 is slightly less than 2.3, so ten times it is about 22.9999995 and would
    // truncate to 22; the slack lifts it to 23. The limit keeps the conversion in int's range:
    // 1e300 ends as 10000, which GammaByte later cuts to 30.
    return int(std::trunc(std::clamp(gamma, -kGammaLimit, kGammaLimit) * 10.0 + kGammaTenthSlack));
}

// The order of the list is the order of application. A default UserMode gives five commands:
// temperature 3, gamma 22, brightness 50, contrast 50 and the end. An RGB record gives seven, as
// three gains replace the one temperature.
QList<Params> ApplyUserMode(const UserMode* stored)
{
    QList<Params> commands;
    if (stored) {
        if (stored->kind == kStoredKindRgb) {
            commands << Command(Action::ApplyRed, stored->red) << Command(Action::ApplyGreen, stored->green)
                     << Command(Action::ApplyBlue, stored->blue);
        } else {
            commands << Command(Action::ApplyTemperature, stored->temperature);
        }
        commands << Command(Action::ApplyGamma, GammaTenths(stored->gamma))
                 << Command(Action::ApplyBrightness, stored->brightness)
                 << Command(Action::ApplyContrast, stored->contrast);
    }
    commands << Command(Action::EndUserMode);
    return commands;
}

QString DateNote(const QDate& date)
{
    static const QString kMarker = QStringLiteral("#1");
    QString note = LanguageText(QStringLiteral("ColorNotes"), QStringLiteral("Set on #1."));
    // Only the last marker is replaced, so an earlier "#1" stays in the text, and a translation
    // without the marker is returned unchanged.
    const qsizetype at = note.lastIndexOf(kMarker);
    if (at >= 0)
        note.replace(at, kMarker.size(), date.toString(QStringLiteral("yyyy-MM-dd")));
    return note;
}

} // namespace ColorModeCommands
