// CXmlConfig: the ready-made application profiles (apps/<name>.xml) and g_mapAppProfiles.

#include "settings/CXmlConfig.h"

#include "settings/CGlobalData.h"
#include "settings/XmlRecordReader.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace {

// Reads the ready-made settings kept per application in XML files, and derives the names by which
// applications are looked up and shown. LoadAppProfiles only lists the files of m_strAppsDir under
// lower-case keys. FindAppProfile parses a key's files on its first lookup and keeps the result in
// g_mapAppProfiles, so the listing has to run before a lookup can find them. DefaultAppConfig goes
// through that cache, while LoadTabletAppProfile and LoadRemoteAppProfile bypass it and read one
// part of a named file into the caller's record.
const QString kPainter20 = QStringLiteral("Painter 20");

bool IsPainterVersion(const QString& name)
{
    // At least two digits must follow "Painter 20", then a space and x64 or x86: "Painter 2021
    // x64" matches, "Painter 20 x64" and "Painter 2021" do not. The pattern is not anchored, so
    // text around it is allowed.
    static const QRegularExpression painter(QStringLiteral("Painter 20+(\\d)(\\d)+ x(64|86)"));
    return name.contains(kPainter20) && painter.match(name).hasMatch();
}

} // namespace

QString CXmlConfig::FileNameOfPath(const QString& path)
{
    // With no separator both searches give -1, and mid(0) returns the whole text. A path that ends
    // in a separator gives an empty name.
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('\\')),
                                     path.lastIndexOf(QLatin1Char('/')));
    return path.mid(slash + 1);
}

QString CXmlConfig::ProfileFileName(const QString& appName)
{
    if (appName.contains(kPainter20))
        return IsPainterVersion(appName) ? QStringLiteral("Painter") : appName;
    if (appName.contains(QLatin1String("Rebelle")))
        return QStringLiteral("Rebelle");
    return appName;
}

QString CXmlConfig::NameBeforeLastDot(const QString& appPath)
{
    QString name = FileNameOfPath(appPath);
    // Cuts at the last dot, so "paint.v2.exe" gives "paint.v2", where AppBaseName, which cuts at
    // the first, gives "paint".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    return name;
}

QString CXmlConfig::AppProfileKey(const QString& appPath)
{
    // The result must equal a key made by LoadAppProfiles, which is a lower-case file name without
    // .xml. "Painter 2021 x64.exe" becomes "painter" and so finds Painter.xml.
    QString name = NameBeforeLastDot(appPath);
    if (IsPainterVersion(name))
        name = QStringLiteral("painter");
    return name.toLower();
}

bool CXmlConfig::DefaultAppConfig(TABLETAPPCONFIG& out, const QString& appPath, const TABLETXMLDATA* data,
                                  ProfilePart part)
{
    const APPPROFILE profile = FindAppProfile(AppProfileKey(appPath));
    // The profile is a copy whose shared pointers keep the records alive, so reading them here
    // needs no lock even if LoadAppProfiles replaces the map entry meanwhile.
    if (const std::shared_ptr<TABLETAPPCONFIG>& found = part == ProfilePart::Display ? profile.display
                                                                                     : profile.tablet) {
        // The whole record is copied, path included, and for a tablet part that path is the
        // profile's folder, not appPath.
        out = *found;
        return true;
    }
    if (data) {
        out = data->DefaultConfig;
        return true;
    }
    // With neither a profile nor data, out keeps what it held.
    return false;
}

QString CXmlConfig::AppDisplayName(const QString& appPath)
{
    const auto note = g_mapAppListNotes.constFind(appPath);
    if (note != g_mapAppListNotes.constEnd() && !note->name.isEmpty())
        return note->name;
    return NameBeforeLastDot(appPath).toUpper();
}

QString CXmlConfig::AppBaseName(const QString& appPath)
{
    QString name = FileNameOfPath(appPath);
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    return name;
}

namespace {

const QString kTabletPart = QStringLiteral("Tablet");
const QString kDisplayPart = QStringLiteral("DisplayTablet");
const QString kRemotePart = QStringLiteral("Remote");

// The first child of the part partTag of a parsed profile; nothing when it has no such part.
std::optional<QDomElement> ProfilePartEntry(const QDomDocument& document, const QString& partTag)
{
    for (QDomNode part = document.documentElement().firstChild(); !part.isNull();
         part = part.nextSibling()) {
        // The first part with the tag ends the search. The optional tells only whether the part
        // exists; an element that is null inside it still counts as a part found.
        if (part.isElement() && part.toElement().tagName() == partTag)
            return XmlRecordReader::FirstEntry(part);
    }
    return std::nullopt;
}

} // namespace

bool CXmlConfig::ReadProfileDocument(const QString& appName, const QString& folder,
                                     QDomDocument& document)
{
    const QString path = folder + ProfileFileName(appName) + QStringLiteral(".xml");
    if (!QFileInfo(path).isFile()) {
        qDebug().noquote() << path << "is not Exist.";
        return false;
    }
    return ReadDocumentFile(path, document, "tmpdomDocument is null!");
}

bool CXmlConfig::ReadProfilePart(const QString& appName, const QString& folder,
                                 const QString& partTag, QDomDocument& document,
                                 QDomElement& currentSet)
{
    if (!ReadProfileDocument(appName, folder, document))
        return false;
    const std::optional<QDomElement> entry = ProfilePartEntry(document, partTag);
    if (!entry)
        return false;
    // The element belongs to the caller's document, which is why that is passed in rather than
    // being a local here. On failure currentSet is left alone.
    currentSet = *entry;
    return true;
}

bool CXmlConfig::LoadTabletAppProfile(const QString& appName, const QString& folder,
                                      TABLETAPPCONFIG* config, bool display)
{
    if (appName.isEmpty() || folder.isEmpty() || !config)
        return false;
    // Cleared before the file is looked for, so a missing file or part leaves a zeroed record, not
    // the earlier settings. Only the argument check above returns with the record untouched.
    ZeroRecord(*config);
    QDomDocument document;
    QDomElement currentSet;
    const QString& part = display ? kDisplayPart : kTabletPart;
    if (!ReadProfilePart(appName, folder, part, document, currentSet))
        return false;
    XmlRecordReader::ReadTabletSet(currentSet, *config, XmlRecordReader::TabletSetRules());
    return true;
}

bool CXmlConfig::LoadRemoteAppProfile(const QString& appName, const QString& folder,
                                      REMOTEAPPCONFIG* config)
{
    if (appName.isEmpty() || folder.isEmpty() || !config)
        return false;
    ZeroRecord(*config);
    QDomDocument document;
    QDomElement currentSet;
    if (!ReadProfilePart(appName, folder, kRemotePart, document, currentSet))
        return false;
    XmlRecordReader::ReadRemoteConfig(currentSet, *config, XmlRecordReader::EmptyText::Clears);
    return true;
}

namespace {

// The profile files listed under one key, parsed on the key's first lookup.
struct ListedProfile {
    QString folder;            // ends with a path separator
    QStringList fileNames;     // in the folder's order; the last good one is the profile
};

// Guards g_mapAppProfiles and the listing against two lookups at once: the first lookup of a
// key parses and stores its profile. Nothing else is locked while it is held.
std::mutex& ProfilesMutex()
{
    static std::mutex mutex;
    return mutex;
}

QHash<QString, ListedProfile>& ListedProfiles()
{
    // Callers must hold ProfilesMutex for as long as they use the reference. An entry lives from
    // LoadAppProfiles until the first lookup of its key.
    static QHash<QString, ListedProfile> listed;
    return listed;
}

bool IsListedOnly(const APPPROFILE& profile)
{
    // LoadAppProfiles inserts a profile with three null pointers as a placeholder, and
    // ParseAppProfile sets all three, so all null means not parsed yet.
    return !profile.tablet && !profile.display && !profile.remote;
}

} // namespace

std::optional<APPPROFILE> CXmlConfig::ParseAppProfile(const QString& folder, const QString& fileName)
{
    const QString baseName = fileName.left(fileName.indexOf(QLatin1String(".xml")));
    QDomDocument document;
    if (!ReadProfileDocument(baseName, folder, document))
        return std::nullopt;
    const std::optional<QDomElement> tabletSet = ProfilePartEntry(document, kTabletPart);
    const std::optional<QDomElement> remoteSet = ProfilePartEntry(document, kRemotePart);
    // Tablet and Remote are both required, DisplayTablet is optional. When both are missing, the
    // message names Tablet.
    if (!tabletSet || !remoteSet) {
        qDebug().noquote() << folder + fileName << "has no" << (tabletSet ? kRemotePart : kTabletPart)
                           << "part: it is no application profile";
        return std::nullopt;
    }
    APPPROFILE profile;
    profile.tablet = std::make_shared<TABLETAPPCONFIG>();
    ZeroRecord(*profile.tablet);
    XmlRecordReader::ReadTabletSet(*tabletSet, *profile.tablet, XmlRecordReader::TabletSetRules());
    SetRecordText(profile.tablet->path, folder);

    // Made even without a DisplayTablet part: DefaultAppConfig then finds a non-null display
    // record and hands out the zeroed one instead of data's default.
    profile.display = std::make_shared<TABLETAPPCONFIG>();
    ZeroRecord(*profile.display);
    if (const std::optional<QDomElement> displaySet = ProfilePartEntry(document, kDisplayPart)) {
        XmlRecordReader::ReadTabletSet(*displaySet, *profile.display, XmlRecordReader::TabletSetRules());
        SetRecordText(profile.display->path, folder);
    }

    profile.remote = std::make_shared<REMOTEAPPCONFIG>();
    ZeroRecord(*profile.remote);
    XmlRecordReader::ReadRemoteConfig(*remoteSet, *profile.remote, XmlRecordReader::EmptyText::Clears);
    SetRecordText(profile.remote->path, folder);
    return profile;
}

int CXmlConfig::LoadAppProfiles()
{
    if (m_strAppsDir.isEmpty())
        return 0;
    const QDir folder(m_strAppsDir);
    const QStringList files = folder.entryList(QDir::Files, QDir::NoSort);
    QHash<QString, ListedProfile> listed;
    for (const QString& fileName : files) {
        // The comparison is case-sensitive: a file ending in ".XML" is not listed.
        if (!fileName.endsWith(QLatin1String(".xml")))
            continue;
        // Names that differ only in case meet in one entry: "Sketch.xml" and "sketch.xml" both go
        // under "sketch".
        ListedProfile& entry = listed[fileName.left(fileName.indexOf(QLatin1String(".xml"))).toLower()];
        entry.folder = m_strAppsDir;
        entry.fileNames.append(fileName);
    }
    const std::lock_guard<std::mutex> lock(ProfilesMutex());
    for (auto entry = listed.cbegin(); entry != listed.cend(); ++entry) {
        // A profile read before under the same key is freed with its last copy.
        g_mapAppProfiles.insert(entry.key(), APPPROFILE{});
        // Must go with the placeholder above under one lock: FindAppProfile returns an empty
        // profile for a placeholder that has no listing. Keys whose files have since left the
        // folder are not removed.
        ListedProfiles().insert(entry.key(), entry.value());
    }
    return 1;
}

APPPROFILE CXmlConfig::FindAppProfile(const QString& key)
{
    // Held during parsing too, and std::mutex is not recursive, so nothing called from here may
    // look up or list profiles again.
    const std::lock_guard<std::mutex> lock(ProfilesMutex());
    const auto found = g_mapAppProfiles.find(key);
    if (found == g_mapAppProfiles.end())
        return {};
    // The returned copy shares its records with the map, so a caller that changed one would change
    // it for later lookups as well.
    if (!IsListedOnly(*found))
        return *found;
    const auto listed = ListedProfiles().find(key);
    if (listed == ListedProfiles().end())
        return {};
    // Copied first, because the erase below invalidates the iterator. Erasing before parsing means
    // a key's files are tried once per listing, whether or not they can be read.
    const ListedProfile files = listed.value();
    ListedProfiles().erase(listed);
    // Of several files under one key (names that differ in case only) the last
    // one that is a profile stands, as if each had replaced the one before.
    for (qsizetype i = files.fileNames.size() - 1; i >= 0; --i) {
        if (std::optional<APPPROFILE> profile = ParseAppProfile(files.folder, files.fileNames.at(i))) {
            *found = std::move(*profile);
            return *found;
        }
    }
    qWarning().noquote() << "the application profile" << key << "in" << files.folder
                         << "could not be read: the application has no ready-made profile";
    // Without its placeholder the key is simply unknown: later lookups return at the first check,
    // with no second warning, until LoadAppProfiles lists it again.
    g_mapAppProfiles.erase(found);
    return {};
}
