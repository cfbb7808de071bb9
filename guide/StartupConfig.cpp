/*
 * Checks at start-up whether the user's config.xml carries the same version text as the shipped
 * one, and refreshes the user folder from the shipped folder when it doesn't. CheckUserConfig
 * drives the rest: GetConfigXMLFileVersion reads both files through GetXMLFileVersion, writes the
 * shipped version to the registry and compares the texts. On a failed check the user's file is set
 * aside before the folder copy can overwrite it, so that order must stay.
 */
#include "guide/StartupConfig.h"

#include "platform/Registry.h"
#include "platform/UserProfile.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsFolders.h"

#include <QDebug>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>

namespace guide {

namespace {

const QString kGuideConfigFileName = QStringLiteral("config.xml");
const QString kGuideVersionAttribute = QStringLiteral("version");
constexpr std::string_view kGuideVersionKey = "Software\\Stylora";
constexpr std::string_view kGuideVersionValue = "xmlversion";

// Whether both files can be read and hold the same bytes.
bool SameFileBytes(const QString& first, const QString& second)
{
    // False as well when either file can't be read: CheckUserConfig then takes them for different
    // and tries to keep the user's file before copying.
    QByteArray a;
    QByteArray b;
    return SettingsFile::ReadFileBytes(first, a) && SettingsFile::ReadFileBytes(second, b) && a == b;
}

} // namespace

QString StartupConfig::UserConfigFile()
{
    return SettingsFolders::UserFolder() + u'/' + kGuideConfigFileName;
}

QString StartupConfig::GetXMLFileVersion(const QString& fileName, int& error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug().noquote() << "open file" << fileName << "failed, error:" << file.errorString();
        error = OpenFailed;
        return QString();
    }
    const QByteArray bytes = file.readAll();
    // readAll returns the bytes it got and reports no failure itself, so a read that broke off
    // shows up here. Without this test a truncated text would reach the parser.
    if (file.error() != QFileDevice::NoError) {
        qDebug().noquote() << "open file" << fileName << "failed, error:" << file.errorString();
        error = OpenFailed;
        return QString();
    }
    QDomDocument document;
    if (!SettingsFile::ParseDocument(bytes, fileName, document, "document is null!")) {
        error = ParseFailed;
        return QString();
    }
    const QDomElement root = document.documentElement();
    qDebug() << root.tagName();
    // The first child node: a comment or text there holds no version.
    const QDomElement first = root.firstChild().toElement();
    // toElement gives a null element for a comment, a text or a missing child, and that has no
    // attributes, so these cases end as NoVersion too. An attribute that is present but empty
    // passes, with error untouched.
    if (!first.hasAttribute(kGuideVersionAttribute)) {
        qDebug() << "document-rootElem has no version attribute";
        error = NoVersion;
        return QString();
    }
    const QString version = first.attribute(kGuideVersionAttribute);
    qDebug() << version;
    return version;
}

bool StartupConfig::GetConfigXMLFileVersion(const QString& userConfigFile, int& error)
{
    error = 0;
    const QString shippedConfig = SettingsFolders::ShippedConfigFolder() + kGuideConfigFileName;
    const QString shipped = GetXMLFileVersion(shippedConfig, error);
    const platform::RegStatus written =
        platform::Registry::writeString(platform::RegHive::CurrentUser, kGuideVersionKey,
                                        kGuideVersionValue, shipped.toStdString());
    if (written != platform::RegStatus::Ok)
        qDebug() << "xmlversion could not be written";

    const QString theirs = GetXMLFileVersion(userConfigFile, error);
    // Must come before the comparison: with neither version readable both texts are empty, would
    // count as equal, and the check would pass.
    if (theirs.isEmpty())
        return false;
    if (theirs == shipped)
        return true;
    // The texts are not ordered as numbers: "2.0" and "2.00" differ, and a newer user version
    // fails like an older one.
    error = VersionsDiffer;
    return false;
}

bool StartupConfig::CopyDirectory(const QString& fromFolder, const QString& toFolder, bool overwrite)
{
    SettingsFile::FolderCopy how;
    how.overwrite = overwrite;
    how.hiddenEntries = true;
    return SettingsFile::CopyFolder(fromFolder, toFolder, how);
}

bool StartupConfig::CheckUserConfig()
{
    int error = 0;
    const QString userConfig = UserConfigFile();
    if (GetConfigXMLFileVersion(userConfig, error))
        return true;
    qInfo().noquote() << "GetConfigXMLFileVersion Error" << error;

    // The shipped config.xml replaces the user's, and with it every device's settings and
    // the application list: the user's file is kept first, and left alone when it cannot be.
    SettingsFile::FolderCopy how;
    how.overwrite = true;
    how.hiddenEntries = true;
    const QString shippedConfig = SettingsFolders::ShippedConfigFolder() + kGuideConfigFileName;
    // A dated copy is needed when the folder copy would lose something: both files exist and their
    // bytes differ. Byte-equal files can still get here, for instance when neither holds a
    // version.
    if (QFileInfo::exists(userConfig) && QFileInfo::exists(shippedConfig)
        && !SameFileBytes(userConfig, shippedConfig)) {
        const QString kept = SettingsFile::KeepDatedCopy(userConfig);
        if (kept.isEmpty()) {
            qWarning().noquote() << userConfig
                                 << "could not be kept: the shipped config.xml does not replace it";
            how.leaveAlone = userConfig;
        } else {
            qInfo().noquote() << userConfig << "kept as" << kept;
        }
    }
    const QString shippedFolder = SettingsFolders::ShippedConfigFolder();
    // The copy makes the user folder itself; the host makes the folder it lies in when a new
    // home lacks it (~/.config), as the main program does.
    platform::UserProfile::ensureParentFolder(QFile::encodeName(QDir::homePath()).toStdString());
    if (!SettingsFile::CopyFolder(shippedFolder, SettingsFolders::UserFolder(), how))
        qWarning().noquote() << "copying" << shippedFolder << "to the user folder failed";
    return false;
}

} // namespace guide
