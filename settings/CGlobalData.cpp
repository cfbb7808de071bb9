#include "settings/CGlobalData.h"

#include <QDir>

QStringList CGlobalData::g_Applist;
QString CGlobalData::s_userFolder;

QMap<QString, AppListNote> g_mapAppListNotes;
QMap<QString, APPPROFILE> g_mapAppProfiles;
int g_KeyboardLayoutIndex = 0;

QString CGlobalData::UserFolder()
{
    if (!s_userFolder.isEmpty())
        return s_userFolder;
    return QDir::homePath() + QStringLiteral("/AppData/Roaming/Stylora");
}

void CGlobalData::SetUserFolder(const QString& folder)
{
    s_userFolder = folder;
}
