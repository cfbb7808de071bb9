/*
 * Gives the settings folders: an override set earlier wins, otherwise the default is worked out
 * afresh at each call.
 */
#include "settings/SettingsFolders.h"

#include "platform/UserProfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

QString SettingsFolders::s_userFolder;
QString SettingsFolders::s_programFolder;

QString SettingsFolders::UserFolder()
{
    if (!s_userFolder.isEmpty())
        return s_userFolder;
    const QByteArray home = QFile::encodeName(QDir::homePath());
    return QFile::decodeName(QByteArray::fromStdString(platform::UserProfile::userFolder(home.toStdString())));
}

void SettingsFolders::SetUserFolder(const QString& folder)
{
    s_userFolder = folder;
}

QString SettingsFolders::ProgramFolder()
{
    if (!s_programFolder.isEmpty())
        return s_programFolder;
    // Qt knows this path only once the QCoreApplication object exists; before that it is empty.
    return QCoreApplication::applicationDirPath();
}

void SettingsFolders::SetProgramFolder(const QString& folder)
{
    s_programFolder = folder;
}

QString SettingsFolders::ShippedConfigFolder()
{
    // Follows an override: a program folder "/opt/x" gives "/opt/x/config/".
    return ProgramFolder() + QStringLiteral("/config/");
}
