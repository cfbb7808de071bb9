#pragma once

// The built-in addresses of the support articles that help notes link to when the language
// file gives no address of its own (the "_lnk" keys).

#include <QString>

namespace SupportArticles {

// Choosing the display that shows the cursor while displays are mirrored
// ("Preference.DisplaySwitchTips6_lnk", "Preference.DisplaySwitchTips7_lnk").
inline const QString kMirroredDisplayCursor =
    QStringLiteral("https://support.example.com/articles/mirrored-display-cursor");
// Suggestions for Key Pod and pen settings with the 16-inch pen display, which has no
// buttons ("PenTablet.PenDisplayBassoTips2_lnk").
inline const QString kBassoCustomSettings =
    QStringLiteral("https://support.example.com/articles/pen-display-basso-custom-settings");
// Why pen-display settings are greyed out under PCoIP software
// ("PenTablet.PenDisplayBassoTips3_lnk").
inline const QString kPcoipDisabledSettings =
    QStringLiteral("https://support.example.com/articles/pcoip-disabled-settings");
// What pen tilt sensitivity does, linked from the pressure dialog's tilt help.
inline const QString kPenTiltSensitivity =
    QStringLiteral("https://support.example.com/articles/pen-tilt-sensitivity");
// Switching a wireless receiver to the USB cable ("WiredConnection.Tips3_lnk").
inline const QString kWiredConnection =
    QStringLiteral("https://support.example.com/articles/wired-connection");

} // namespace SupportArticles
