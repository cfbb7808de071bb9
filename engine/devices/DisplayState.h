#pragma once

#include <QtGlobal>

// A pen display's settings as its replies last reported them; all zero at construction.
struct DISPLAYSTATE {
    quint8 Brightness;
    quint8 Contrast;
    quint8 Gamma10;
    quint8 Setting6;
    quint8 ColorModeKind;
    quint8 Temperature;
    quint8 ColorMode;
    quint8 UserR;
    quint8 UserG;
    quint8 UserB;
    quint8 Setting5a;
    quint8 WakeWithPen;
    quint8 LowLag;
    char VersionText[64];
    char PairText[32];
    quint8 Info3[32];
    quint8 Info4[32];
    char PowerOnTime[32];
    qint32 ConnectionType;
};

// Message ids (PostActionMsg) by which a pen display's replies reach the main window, with the
// reported value as data.
namespace DisplayReplyMessage {
inline constexpr int ColorMode = 111;   // preset id, or 10 for a temperature or user colour
inline constexpr int Brightness = 113;
inline constexpr int Contrast = 114;
inline constexpr int WakeWithPen = 520;
inline constexpr int LowLag = 590;
} // namespace DisplayReplyMessage
