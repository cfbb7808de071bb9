#pragma once

// The display names of the registered applications as the engine's threads read them (the
// remote's display shows them). g_mapAppListNotes belongs to the GUI thread and is changed
// there without a lock; the GUI thread publishes a copy of its names here after each change
// (after the settings store read the notes, after a dialog changed a name), and the device
// and action threads look names up in that copy.

#include <QString>

class AppListNames {
public:
    // Replaces the copy with the names of g_mapAppListNotes. GUI thread.
    static void Publish();
    // The display name of the application at path (exact, case-sensitive); empty when it
    // has none. Any thread.
    static QString Name(const QString& path);
    // Empties the copy (tests).
    static void Clear();
};
