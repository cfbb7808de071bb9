/*
 * Defines the process-wide settings containers, which start out empty, and passes the user folder
 * calls to SettingsFolders, keeping no copy here.
 */
#include "settings/CGlobalData.h"

#include "settings/SettingsFolders.h"

QStringList CGlobalData::g_Applist;

QMap<QString, AppListNote> g_mapAppListNotes;
QMap<QString, APPPROFILE> g_mapAppProfiles;
int g_KeyboardLayoutIndex = 0;

QString CGlobalData::UserFolder()
{
    return SettingsFolders::UserFolder();
}

void CGlobalData::SetUserFolder(const QString& folder)
{
    SettingsFolders::SetUserFolder(folder);
}
