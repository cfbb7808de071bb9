#include "settings/StartupConfig.h"

#include "settings/CGlobalData.h"
#include "settings/CXmlConfig.h"
#include "settings/LanguageSnapshot.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsFolders.h"
#include "settings/XmlSectionScan.h"

#include <QDebug>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QXmlStreamReader>

#include <optional>
#include <utility>
#include <vector>

namespace {

const QString kConfigFileName = QStringLiteral("config.xml");
const QString kTemplateFileName = QStringLiteral("Template.xml");
const QString kNameConfigFileName = QStringLiteral("name_config.ini");
const QString kLanguageFolderName = QStringLiteral("language");
const QString kVersionAttribute = QStringLiteral("version");

// The user's config.xml as the version check of a refresh read and parsed it, for the store made
// next (CreateXmlConfig): a start parses the file once, not once for its version and again for
// the store. The store compares the file with these bytes before it uses the document, as it
// does with every document it keeps.
struct ParsedUserConfig {
    QString path;
    QByteArray bytes;
    QDomDocument document;
    std::vector<XmlSectionScan::Section> sections;
};

std::optional<ParsedUserConfig>& parsedUserConfig()
{
    static std::optional<ParsedUserConfig> parsed;
    return parsed;
}

QString VersionOf(const QDomDocument& document)
{
    const QDomElement root = document.documentElement();
    qDebug() << root.tagName();
    // The first child node, which must be an element: a comment or text there gives no
    // version.
    const QDomElement first = root.firstChild().toElement();
    if (!first.hasAttribute(kVersionAttribute))
        return QString();
    QString version = first.attribute(kVersionAttribute);
    qDebug() << version;
    const qsizetype lastDot = version.lastIndexOf(u'.');
    if (lastDot > 0)
        version.truncate(lastDot);
    return version;
}

bool SameVersions(const QString& theirs, const QString& shipped)
{
    return !theirs.isEmpty() && !shipped.isEmpty() && theirs == shipped;
}

} // namespace

QString StartupConfig::ProgramFolder()
{
    return SettingsFolders::ProgramFolder();
}

void StartupConfig::SetProgramFolder(const QString& folder)
{
    SettingsFolders::SetProgramFolder(folder);
}

QString StartupConfig::ShippedConfigFolder()
{
    return SettingsFolders::ShippedConfigFolder();
}

QString StartupConfig::ShippedAppsFolder()
{
    return ProgramFolder() + QStringLiteral("/apps/");
}

QString StartupConfig::UserConfigFile()
{
    return CGlobalData::UserFolder() + u'/' + kConfigFileName;
}

QString StartupConfig::ConfigFileInUse()
{
    return g_pXmlConfig ? g_pXmlConfig->ConfigFile() : UserConfigFile();
}

QString StartupConfig::UserTemplateFile()
{
    return CGlobalData::UserFolder() + u'/' + kTemplateFileName;
}

QString StartupConfig::UserAppsFolder()
{
    return CGlobalData::UserFolder() + QStringLiteral("/apps/");
}

QString StartupConfig::UserLanguageFolder()
{
    return CGlobalData::UserFolder() + u'/' + kLanguageFolderName + u'/';
}

QString StartupConfig::NameConfigFile()
{
    return CGlobalData::UserFolder() + u'/' + kNameConfigFileName;
}

QString StartupConfig::GetXMLFileVersion(const QString& fileName)
{
    QDomDocument document;
    if (!CXmlConfig::ReadDocumentFile(fileName, document))
        return QString();
    return VersionOf(document);
}

bool StartupConfig::GetConfigXMLFileVersion(const QString& fileName, QString& shippedVersion)
{
    shippedVersion = GetXMLFileVersion(ShippedConfigFolder() + kConfigFileName);
    return SameVersions(GetXMLFileVersion(fileName), shippedVersion);
}

bool StartupConfig::CopyDirectory(const QString& fromFolder, const QString& toFolder, bool overwrite)
{
    return CopyFolder(fromFolder, toFolder, overwrite, QString());
}

bool StartupConfig::CopyFolder(const QString& fromFolder, const QString& toFolder,
                               bool overwrite, const QString& leaveAlone)
{
    SettingsFile::FolderCopy how;
    how.overwrite = overwrite;
    how.leaveAlone = leaveAlone;
    return SettingsFile::CopyFolder(fromFolder, toFolder, how);
}

QString StartupConfig::KeepUserConfig()
{
    return SettingsFile::KeepDatedCopy(UserConfigFile());
}

// Whether the refresh would change the user's config.xml: it exists, the shipped one exists,
// and their bytes differ.
bool StartupConfig::ReplacesUserConfig()
{
    const QString shippedFile = ShippedConfigFolder() + kConfigFileName;
    if (!QFileInfo::exists(UserConfigFile()) || !QFileInfo::exists(shippedFile))
        return false;
    QByteArray user;
    QByteArray shipped;
    if (!SettingsFile::ReadFileBytes(UserConfigFile(), user) || !SettingsFile::ReadFileBytes(shippedFile, shipped))
        return true;
    return user != shipped;
}

namespace {

// Why the shipped config.xml replaces the user's, for the log line that names the kept copy.
QString ReplaceReason(const QString& userConfig, const QString& shippedVersion)
{
    QFile file(userConfig);
    if (file.open(QIODevice::ReadOnly)) {
        QXmlStreamReader reader(&file);
        while (!reader.atEnd())
            reader.readNext();
        if (reader.hasError()) {
            return QStringLiteral("it does not parse (line %1, column %2: %3)")
                .arg(reader.lineNumber())
                .arg(reader.columnNumber())
                .arg(reader.errorString());
        }
    }
    if (shippedVersion.isEmpty())
        return QStringLiteral("the shipped config.xml has no configuration version");
    const QString theirs = StartupConfig::GetXMLFileVersion(userConfig);
    if (theirs.isEmpty())
        return QStringLiteral("it has no configuration version");
    return QStringLiteral("its configuration version %1 differs from the shipped %2").arg(theirs, shippedVersion);
}

} // namespace

bool StartupConfig::RefreshUserFolder(QString& configVersion)
{
    const QString userFolder = CGlobalData::UserFolder();
    const QString shippedFolder = ShippedConfigFolder();
    if (!QFileInfo(shippedFolder).isDir()) {
        qWarning().noquote() << "the shipped settings folder" << shippedFolder
                             << "is missing: the user's settings files are not refreshed";
    }

    // A missing user config has no version, so a first start always counts as different.
    parsedUserConfig().reset();
    configVersion = GetXMLFileVersion(shippedFolder + kConfigFileName);
    ParsedUserConfig user;
    XmlSectionScan scan;
    // The start reads the version and the application list of it: the devices' content is
    // built when a device first needs it.
    scan.LeaveSectionsUnbuilt();
    const bool read = SettingsFile::ReadDocumentFile(UserConfigFile(), user.document, "document is null!",
                                                     user.bytes, scan);
    const bool same = SameVersions(read ? VersionOf(user.document) : QString(), configVersion);
    if (same) {
        // The user's config.xml stays as it is: the store takes its parse.
        user.path = UserConfigFile();
        user.sections = scan.TakeSections();
        parsedUserConfig() = std::move(user);
        SettingsFile::CopyFile(shippedFolder + kTemplateFileName, UserTemplateFile(), true);
        CopyDirectory(shippedFolder + kLanguageFolderName + u'/', UserLanguageFolder(), true);
        CopyDirectory(ShippedAppsFolder(), UserAppsFolder(), true);
        return true;
    }

    qInfo("GetConfigXMLFileVersion Error");
    // The shipped config.xml replaces the user's: every setting of the user goes back to the
    // shipped one, so the user's file is kept first. Without a kept copy it is not replaced.
    QString leaveAlone;
    if (ReplacesUserConfig()) {
        const QString kept = KeepUserConfig();
        if (kept.isEmpty()) {
            qWarning().noquote() << "config.xml could not be kept: the shipped config.xml does not"
                                    " replace it";
            leaveAlone = UserConfigFile();
        } else {
            qInfo().noquote() << UserConfigFile() << "kept as" << kept
                              << "and replaced by the shipped config.xml:"
                              << ReplaceReason(UserConfigFile(), configVersion);
        }
    }
    CopyFolder(shippedFolder, userFolder, true, leaveAlone);
    CopyDirectory(ShippedAppsFolder(), UserAppsFolder(), true);
    return false;
}

QString StartupConfig::LanguageFile(const QString& languageName)
{
    return LanguageSnapshot::FilePath(CGlobalData::UserFolder() + u'/' + kLanguageFolderName,
                                      languageName);
}

QSettings* StartupConfig::OpenNameConfig()
{
    return new QSettings(NameConfigFile(), QSettings::IniFormat);
}

QSettings* StartupConfig::OpenLanguageSettings(const QString& languageFile)
{
    return LanguageSnapshot::Open(languageFile).release();
}

CXmlConfig* StartupConfig::CreateXmlConfig()
{
    auto* store = new CXmlConfig(UserConfigFile(), UserTemplateFile(), UserAppsFolder());
    if (std::optional<ParsedUserConfig>& parsed = parsedUserConfig()) {
        if (parsed->path == store->ConfigFile())
            store->KeepConfigDocument(parsed->document, parsed->bytes, std::move(parsed->sections));
        parsed.reset();
    }
    return store;
}
