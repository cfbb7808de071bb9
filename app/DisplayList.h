#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <vector>

namespace platform {
struct DisplayAdapter;
}

// The monitors the screen tables are filled from: a scripted list when one is given (the
// environment variable STYLORA_SCREENS, e.g. "1920x1080+0+0,2560x1440+1920+0", where an entry
// may name its monitor's device id after a colon, "1920x1080+1920+0:MONITOR\ZYL0730\...", so
// that a simulated pen display finds its monitor; or a test's list), else the system's display
// list (platform::DisplayDevices; on the host the toolkit's screens, handed in here) in desktop
// pixels. The main program and the setup guide both take their monitors from here (library
// app_startup), so that they map onto the same screens.
class DisplayList {
public:
    // The display adapters with their current modes and monitors, in the system's order.
    // A scripted list is also handed to platform::DisplayDevices, so that its mode changes
    // find the same adapters.
    static std::vector<platform::DisplayAdapter> Adapters();
    // The same monitors in the toolkit's logical coordinates.
    static QList<QRect> LogicalScreens();

    // Parses "WxH+X+Y" entries, each optionally followed by ":" and its monitor's device id
    // (without blanks or colons), separated by commas; false (and empty lists) when any entry
    // is malformed or has no size. monitorIds, when given, gets one id per monitor (empty
    // where none was given).
    static bool Parse(const QString& text, QList<QRect>* monitors, QStringList* monitorIds = nullptr);
    // Tests: a scripted list (empty: none).
    static void SetScriptedForTesting(const QList<QRect>& monitors);
    // Tests: scripted adapters with monitor ids and orientations (empty: none); they take the
    // place of a scripted list of rectangles.
    static void SetScriptedAdaptersForTesting(const std::vector<platform::DisplayAdapter>& adapters);
};
