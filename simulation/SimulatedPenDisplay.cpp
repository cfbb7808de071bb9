/*
 * Keeps two copies of the picture settings, the applied ones and those on show, and moves values
 * between them as the pen-display commands ask. answerOwn reads p1 to tell a query, an applied
 * value and a preview apart; setValue decodes a single setting into whichever copy it is given.
 * Replies to queries are built from the applied copy, so a preview never appears in them.
 * Applying, resetting, dropping or keeping a preview each leave the two copies equal.
 */
#include "simulation/SimulatedPenDisplay.h"

#include "simulation/SimulatedReportBytes.h"

namespace {

// Output report 02 B5 p1..p6: p1 at byte 2.
constexpr std::uint8_t kDisplayCommand = SimulatedReport::PenDisplay;
// p1 to p6 therefore sit at bytes 2 to 7, which is why answerOwn turns away reports shorter than 8
// bytes before reading any of them.
constexpr int kP1 = 2;

constexpr std::uint8_t kDisplayQuery = 0, kApply = 1, kPreview = 2;

// The setting (p2, the reply's sub-code) and its selectors (p3, the reply's byte 4).
constexpr std::uint8_t kColor = 0x01, kGamma = 0x02, kDisplayBrightness = 0x03, kContrast = 0x04, kSwitches = 0x05,
                       kSetting6 = 0x06, kReset = 0x07, kInformation = 0x10, kDropPreview = 0x12,
                       kKeepPreview = 0x13, kSettingsQuery = 0xF0;
constexpr std::uint8_t kPreset = 1, kTemperature = 2, kUserColor = 3;
constexpr std::uint8_t kSwitch5a = 1, kWakeWithPen = 2, kLowLag = 9;
// Stands in place of a value to switch the colour mode alone: in p5 for the temperature, in both
// p4 and p5 for the user colour.
constexpr std::uint8_t kEnterMode = 0xFF;

// Anything but 1 counts as off, which covers the 2 that the switches use for it.
const char* onOff(quint8 value)
{
    return value == 1 ? "on" : "off";
}

} // namespace

// The model goes into the middle of the id and the ending stays fixed, so two displays of the same
// model get the same monitor id.
SimulatedPenDisplay::SimulatedPenDisplay(const SimulatedIdentity& identity, const QString& monitorModel)
    : SimulatedDevice(identity)
    , m_MonitorId(QStringLiteral("MONITOR\\%1\\{4d36e96e-e325-11ce-bfc1-08002be10318}\\0001").arg(monitorModel))
{
    setName(QStringLiteral("display"));
}

SimulatedPenDisplay::~SimulatedPenDisplay()
{
    // Must happen before the settings and the overrides of this class go away with it.
    Detach();
}

SimulatedPenDisplay::Settings SimulatedPenDisplay::shown() const
{
    std::lock_guard lock(m_Mutex);
    return m_Shown;
}

SimulatedPenDisplay::Settings SimulatedPenDisplay::applied() const
{
    std::lock_guard lock(m_Mutex);
    return m_Applied;
}

bool SimulatedPenDisplay::answerOwn(const Report& w, Replies& replies)
{
    if (w.size() < kP1 + 6 || w[1] != kDisplayCommand)
        return false;
    const quint8 p1 = w[kP1], p2 = w[kP1 + 1], p3 = w[kP1 + 2];
    if (p1 == kDisplayQuery) {
        // The settings query has F0 in p2, while the information query has 10 in p2 and F0 in p3.
        // The two switches can also be asked for singly; other queries are refused with false.
        if (p2 == kSettingsQuery)
            settingsReplies(m_Applied, replies);
        else if (p2 == kInformation && p3 == kSettingsQuery)
            informationReplies(replies);
        else if (p2 == kSwitches && p3 == kWakeWithPen)
            replies.push_back(settingReply(kSwitches, kWakeWithPen, 0, m_Applied.wakeWithPen));
        else if (p2 == kSwitches && p3 == kLowLag)
            replies.push_back(settingReply(kSwitches, kLowLag, 0, m_Applied.lowLag));
        else
            return false;
        return true;
    }
    // Handled ahead of the general apply branch, since setValue knows no reset code and would
    // refuse it. A pending preview is lost too, as both copies return to the defaults of Settings.
    if (p1 == kApply && p2 == kReset) {
        m_Applied = m_Shown = Settings{};
        log(QStringLiteral("reset"));
        settingsReplies(m_Applied, replies);
        return true;
    }
    // These two codes act on the whole set of values, not on one setting, and have to be caught
    // before the preview branch below hands the report to setValue.
    if (p1 == kPreview && (p2 == kDropPreview || p2 == kKeepPreview)) {
        if (p2 == kDropPreview)
            m_Shown = m_Applied;
        else
            m_Applied = m_Shown;
        log(p2 == kDropPreview ? QStringLiteral("preview dropped") : QStringLiteral("preview kept"));
        return true;
    }
    // The null replies keep a preview silent: no log line, no answer, and m_Applied untouched.
    if (p1 == kPreview)
        return setValue(m_Shown, w, nullptr);
    // The whole applied copy is shown afterwards, so applying one setting ends the previews of the
    // others. With brightness 50 applied and 80 previewed, applying contrast 60 brings the shown
    // brightness back to 50.
    if (p1 == kApply && setValue(m_Applied, w, &replies)) {
        m_Shown = m_Applied;
        return true;
    }
    return false;
}

// Takes the value of one applied or previewed setting; with replies, logs it and replies.
bool SimulatedPenDisplay::setValue(Settings& s, const Report& w, Replies* replies)
{
    // p5 carries the value of nearly every setting; only a user colour channel uses p5 as an index
    // and takes its level from p6.
    const quint8 p2 = w[kP1 + 1], p3 = w[kP1 + 2], p4 = w[kP1 + 3], p5 = w[kP1 + 4], p6 = w[kP1 + 5];
    QString text;
    Report answer;
    switch (p2) {
    case kColor:
        if (p3 == kPreset) {
            s.colorModeKind = kPreset;
            s.preset = p5;
            text = QStringLiteral("colour preset %1").arg(p5);
            answer = settingReply(kColor, kPreset, 0, p5);
        } else if (p3 == kTemperature) {
            s.colorModeKind = kTemperature;
            // FF returns to the temperature mode with the temperature last stored, and the reply
            // then carries that stored value, not FF.
            if (p5 != kEnterMode)
                s.temperature = p5;
            text = QStringLiteral("colour temperature %1").arg(s.temperature);
            answer = settingReply(kColor, kTemperature, 0, s.temperature);
        } else if (p3 == kUserColor) {
            s.colorModeKind = kUserColor;
            if (p4 == kEnterMode && p5 == kEnterMode) {
                text = QStringLiteral("user colour");
                answer = settingReply(kColor, kUserColor, 0, 0);
            } else if (p4 == 1 && p5 >= 1 && p5 <= 3) {
                // p5 counts the channels from 1, and the range check above keeps the index within
                // the array. With p4 1, p5 2 and p6 128, green becomes 128 and the reply carries 2
                // and 128.
                quint8* channels[] = {&s.red, &s.green, &s.blue};
                *channels[p5 - 1] = p6;
                text = QStringLiteral("user colour %1 %2").arg(QLatin1String(p5 == 1 ? "red" : p5 == 2 ? "green" : "blue")).arg(p6);
                answer = settingReply(kColor, kUserColor, 1, p5, p6);
            } else {
                return false;
            }
        } else {
            return false;
        }
        break;
    case kGamma:
        s.gamma10 = p5;
        // The value is in tenths: 22 is logged as 2.2.
        text = QStringLiteral("gamma %1.%2").arg(p5 / 10).arg(p5 % 10);
        answer = settingReply(kGamma, 0, 0, p5);
        break;
    // Both settings take the same path; the conditional picks the field to assign to, and p2 goes
    // back as the reply's sub-code.
    case kDisplayBrightness:
    case kContrast:
        (p2 == kDisplayBrightness ? s.brightness : s.contrast) = p5;
        text = QStringLiteral("%1 %2").arg(QLatin1String(p2 == kDisplayBrightness ? "brightness" : "contrast")).arg(p5);
        answer = settingReply(p2, 0, 0, p5);
        break;
    case kSwitches:
        if (p3 == kWakeWithPen)
            s.wakeWithPen = p5;
        else if (p3 == kLowLag)
            s.lowLag = p5;
        else if (p3 == kSwitch5a)
            s.setting5a = p5;
        else
            return false;
        text = p3 == kWakeWithPen ? QStringLiteral("wake with pen %1").arg(QLatin1String(onOff(p5)))
             : p3 == kLowLag      ? QStringLiteral("low lag %1").arg(QLatin1String(onOff(p5)))
                                  : QStringLiteral("setting 5/1 %1").arg(p5);
        answer = settingReply(kSwitches, p3, 0, p5);
        break;
    case kSetting6:
        s.setting6 = p5;
        text = QStringLiteral("setting 6 %1").arg(p5);
        answer = settingReply(kSetting6, 0, 0, p5);
        break;
    default:
        return false;
    }
    // The text and answer are built for previews as well, but are used only when the caller passes
    // a reply list.
    if (replies) {
        log(text);
        replies->push_back(answer);
    }
    return true;
}

void SimulatedPenDisplay::settingsReplies(const Settings& s, Replies& replies) const
{
    // Only the colour mode in force is reported. The preset and temperature modes need one reply,
    // the user colour one per channel, so a full answer is 8 or 10 replies.
    if (s.colorModeKind == kPreset) {
        replies.push_back(settingReply(kColor, kPreset, 0, s.preset));
    } else if (s.colorModeKind == kTemperature) {
        replies.push_back(settingReply(kColor, kTemperature, 0, s.temperature));
    } else {
        replies.push_back(settingReply(kColor, kUserColor, 1, 1, s.red));
        replies.push_back(settingReply(kColor, kUserColor, 1, 2, s.green));
        replies.push_back(settingReply(kColor, kUserColor, 1, 3, s.blue));
    }
    replies.push_back(settingReply(kGamma, 0, 0, s.gamma10));
    replies.push_back(settingReply(kDisplayBrightness, 0, 0, s.brightness));
    replies.push_back(settingReply(kContrast, 0, 0, s.contrast));
    replies.push_back(settingReply(kSwitches, kSwitch5a, 0, s.setting5a));
    replies.push_back(settingReply(kSwitches, kWakeWithPen, 0, s.wakeWithPen));
    replies.push_back(settingReply(kSwitches, kLowLag, 0, s.lowLag));
    replies.push_back(settingReply(kSetting6, 0, 0, s.setting6));
}

void SimulatedPenDisplay::informationReplies(Replies& replies) const
{
    // Firmware 2024.05.09, model 1*350, 12 hours 30 minutes on, connected by DisplayPort.
    replies.push_back(reply({kDisplayCommand, 0, kInformation, 1, 4, 0x20, 0x24, 0x05, 0x09}));
    // The byte after the selector gives the number of values that follow, and must change with
    // them. Here it is 4, and the last two values form 350 with the high byte first: 01 5E is 256
    // + 94.
    replies.push_back(reply({kDisplayCommand, 0, kInformation, 2, 4, 0x00, 0x01, 0x01, 0x5E}));
    replies.push_back(reply({kDisplayCommand, 0, kInformation, 3, 2, 0x01, 0x02}));
    replies.push_back(reply({kDisplayCommand, 0, kInformation, 4, 2, 0x03, 0x04}));
    // 0C and 1E are the 12 hours and 30 minutes in plain binary, unlike the firmware date, whose
    // hex digits are read as decimal ones.
    replies.push_back(reply({kDisplayCommand, 0, kInformation, 5, 3, 0x00, 0x0C, 0x1E}));
    replies.push_back(reply({kDisplayCommand, 0, kInformation, 6, 1, 0x02}));
}

// The count is 1 only for a user colour channel, whose level travels in second; other settings
// send 0 and leave second at 0.
SimulatedDevice::Report SimulatedPenDisplay::settingReply(quint8 subCode, quint8 selector, quint8 count, quint8 value,
                                                          quint8 second) const
{
    return reply({kDisplayCommand, 0, subCode, selector, count, value, second});
}
