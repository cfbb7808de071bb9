#pragma once

// The label a Key Pod key's function gets on the remote's display. Every path that writes key
// labels uses it: a key changed on its page, the page's rewrite of the whole display, a
// configuration put in force (CTablet::UpdateRemoteOLEDAndLed) and the remote's own set key
// (CAction::ChangeOLEDFunctions), so that a key reads the same whichever wrote it last.
//
//   keystroke (2)          the shortcut's name as stored, a "$" (the display's line break)
//                          kept; without a name its keys text
//   modifiers (3)          the modifiers' names ("Actions." + 300 + code) joined by "+";
//                          without any, the stored names field
//   run application (601)  the program's stored name; without one the program's file name
//                          without extension
//   any other function     its short display label ("Actions_break." + Actid), empty when the
//                          language has none
//
// A function string with fewer than three fields gives an empty label. Names holding "*#"
// are resolved, and a label cut to the display's 24 characters, by the send operation
// (CTablet::SendOLEDText).

#include <QString>

struct KEYFUNDATA;

class RemoteKeyLabel {
public:
    static QString Of(const KEYFUNDATA& function);
};
