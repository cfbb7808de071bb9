#pragma once

// Process-wide settings data shared by the settings store, the engine and the pages.
// Everything here is used on the GUI thread only, except where a reader copies it under its
// own lock.

#include "records/AppProfile.h"
#include "settings/AppListNote.h"

#include <QMap>
#include <QString>
#include <QStringList>

class CGlobalData {
public:
    // Full paths of the registered applications, in the order of config.xml's AppList.
    static QStringList g_Applist;

    // The user folder, which holds config.xml, Template.xml, the "apps" folder and the logs
    // (SettingsFolders::UserFolder). SetUserFolder points it elsewhere (a user folder that
    // cannot be written, tests, portable set-ups); an empty folder restores the default.
    static QString UserFolder();
    static void SetUserFolder(const QString& folder);
};

// Display name and notes per application path (exact, case-sensitive; ordered by path).
extern QMap<QString, AppListNote> g_mapAppListNotes;

// The keyboard layout the settings files are written for; 0, and nothing changes it. The
// exports write it as KeyboardSource.
extern int g_KeyboardLayoutIndex;

// The ready-made application profiles by lower-case base name (CXmlConfig::AppProfileKey).
// CXmlConfig::LoadAppProfiles lists them, each entry without parts until its first lookup
// parses it: read them through CXmlConfig::FindAppProfile, which writes this map under a lock
// of its own. A profile replaced under its key is freed with its last copy (the parts are
// shared).
extern QMap<QString, APPPROFILE> g_mapAppProfiles;
