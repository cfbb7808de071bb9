#pragma once

// A simulated pen display: a pen device whose picture settings the program sets with the
// pen-display commands (02 B5 p1..p6) and reads back from its settings replies (input reports
// 02 B5 00 <sub-code> <selector> <count> <values>, the command's bytes in the same places).
//
// What it answers:
//   - the settings query (00 F0): its colour mode (sub-code 1: the preset, or the temperature
//     or user colour of the user mode), gamma (2), brightness (3), contrast (4), the switches
//     (5: selectors 1, 2 wake with pen, 9 low lag) and setting 6;
//   - the information query (00 10 F0): the information replies (sub-code 16, selectors 1-6);
//   - the wake-with-pen query (00 05 02): the wake-with-pen reply;
//   - an applied setting (p1 = 1): it takes the value and replies with it; a user colour's
//     "enter the mode" (FF) values change nothing but the mode;
//   - a previewed setting (p1 = 2) shows on the display without a reply; dropping the preview
//     (02 12) goes back to the applied settings, keeping it (02 13) applies them;
//   - reset (01 07): the settings it came with, and the settings replies.
// It also shows a monitor whose device id names its model ("MONITOR\ZYL0730\...") for the
// program's display list to recognise it by (STYLORA_SCREENS).

#include "simulation/SimulatedDevice.h"

#include <QString>

class SimulatedPenDisplay final : public SimulatedDevice {
public:
    // The picture settings, as the replies carry them.
    struct Settings {
        quint8 colorModeKind = 1; // 1 preset, 2 temperature, 3 user colour
        quint8 preset = 2;        // sRGB
        quint8 temperature = 3;   // 6500K
        quint8 red = 255, green = 255, blue = 255;
        quint8 gamma10 = 22;
        quint8 brightness = 50;
        quint8 contrast = 50;
        quint8 setting5a = 1;
        quint8 wakeWithPen = 1; // 1 on, 2 off
        quint8 lowLag = 2;      // 1 on, 2 off
        quint8 setting6 = 0;
    };

    SimulatedPenDisplay(const SimulatedIdentity& identity, const QString& monitorModel);
    ~SimulatedPenDisplay() override;

    // Its monitor's device id, "MONITOR\<model>\{4d36e96e-e325-11ce-bfc1-08002be10318}\<n>".
    QString monitorId() const { return m_MonitorId; }
    // What the display shows (a preview included) and what is applied.
    Settings shown() const;
    Settings applied() const;

protected:
    bool answerOwn(const Report& written, Replies& replies) override;

private:
    void settingsReplies(const Settings& s, Replies& replies) const;
    void informationReplies(Replies& replies) const;
    Report settingReply(quint8 subCode, quint8 selector, quint8 count, quint8 value, quint8 second = 0) const;
    bool setValue(Settings& s, const Report& w, Replies* replies);

    QString m_MonitorId;
    Settings m_Applied;
    Settings m_Shown;
};
