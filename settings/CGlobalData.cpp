#include "settings/CGlobalData.h"

#include "platform/UserProfile.h"

#include <QDir>
#include <QFile>

QStringList CGlobalData::g_Applist;
QString CGlobalData::s_userFolder;

QMap<QString, AppListNote> g_mapAppListNotes;
QMap<QString, APPPROFILE> g_mapAppProfiles;
int g_KeyboardLayoutIndex = 0;

QString CGlobalData::UserFolder()
{
    if (!s_userFolder.isEmpty())
        return s_userFolder;
    const QByteArray home = QFile::encodeName(QDir::homePath());
    return QFile::decodeName(QByteArray::fromStdString(platform::UserProfile::userFolder(home.toStdString())));
}

void CGlobalData::SetUserFolder(const QString& folder)
{
    s_userFolder = folder;
}
