#pragma once

#include <QList>
#include <QRect>
#include <QString>

// The monitors the screen tables are filled from: a scripted list when one is given (the
// environment variable STYLORA_SCREENS, e.g. "1920x1080+0+0,2560x1440+1920+0", or a test's
// list), else the system's display list (platform::DisplayDevices; on the host the toolkit's
// screens, handed in here) in desktop pixels.
class DisplayList {
public:
    // Native (desktop pixel) rectangles, at most as many as the system reports.
    static QList<QRect> NativeMonitors();
    // The same monitors in the toolkit's logical coordinates.
    static QList<QRect> LogicalScreens();

    // Parses "WxH+X+Y" entries separated by commas; false (and an empty list) when any entry
    // is malformed or has no size.
    static bool Parse(const QString& text, QList<QRect>* monitors);
    // Tests: a scripted list (empty: none).
    static void SetScriptedForTesting(const QList<QRect>& monitors);
};
