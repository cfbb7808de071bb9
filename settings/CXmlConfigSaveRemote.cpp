// CXmlConfig: saving a remote into its section of config.xml (the whole remote, one of its
// configurations, the group profile, an App added or removed), and the check whether its key
// sets still equal its default keys.

#include "settings/CXmlConfig.h"

#include "settings/AppElementFill.h"
#include "settings/ConfigSections.h"
#include "settings/XmlElementText.h"
#include "settings/SettingsReloadGuard.h"
#include "settings/XmlRecordReader.h"
#include "settings/WrittenRecord.h"
#include "settings/XmlRecordWriter.h"

#include <QDebug>
#include <QList>

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

using Fill = AppElementFill;

const QString kRemoteApp = QStringLiteral("App");
const QString kRemotePath = QStringLiteral("path");
const QString kK = QStringLiteral("K");

const QString kRingsTag = QStringLiteral("R");
const QString kRemoteSetTag = QStringLiteral("Set");

// What a remote's App holds for its settings, as XmlRecordReader reads them.
constexpr int kRemoteSets = 5;   // Sets by id 0..4
constexpr int kSetKeys = 20;     // a Set's keys by position
constexpr int kRingModes = 4;    // R's ring modes by position

// The record's set a Set element of K holds, by its id as the reader picks it; -1 when it is
// none of them.
int SetIndex(const QDomElement& set)
{
    const int id = XmlRecordReader::NumberAttribute(set, QStringLiteral("id"));
    return id >= 0 && id < kRemoteSets ? id : -1;
}

QDomElement SetOf(const QDomElement& app, int index)
{
    for (QDomElement k = app.firstChildElement(kK); !k.isNull(); k = k.nextSiblingElement(kK)) {
        for (QDomElement set = k.firstChildElement(kRemoteSetTag); !set.isNull();
             set = set.nextSiblingElement(kRemoteSetTag)) {
            if (SetIndex(set) == index)
                return set;
        }
    }
    return QDomElement();
}

// Adds to a remote's App the elements its settings go into that it lacks and that are not zero
// in config (AppElementFill).
void AddMissingRemoteParts(QDomElement app, const REMOTEAPPCONFIG& config, Fill& fill)
{
    if (config.path[0] != 0 && app.firstChildElement(kRemotePath).isNull())
        fill.Add(app, fill.Whole().firstChildElement(kRemotePath), app.firstChild());

    // One walk over the Sets: those an App holds are padded where they hold fewer keys than
    // are in use (most hold all twenty: no key is looked at).
    bool present[kRemoteSets] = {};
    for (QDomElement k = app.firstChildElement(kK); !k.isNull(); k = k.nextSiblingElement(kK)) {
        for (QDomElement element = k.firstChildElement(kRemoteSetTag); !element.isNull();
             element = element.nextSiblingElement(kRemoteSetTag)) {
            const int index = SetIndex(element);
            if (index < 0)
                continue;
            present[index] = true;
            const int count = Fill::EntryCount(element, kSetKeys);
            const int keys = count < kSetKeys ? Fill::EntriesNeeded(config.Set[index].Key) : 0;
            if (count < keys)
                fill.PadEntries(element, SetOf(fill.Whole(), index), keys);
        }
    }
    for (int index = 0; index < kRemoteSets; ++index) {
        if (present[index] || Fill::IsZero(config.Set[index]))
            continue;
        if (app.firstChildElement(kK).isNull()) {
            // The template's K without its Sets: only the Sets in use are added.
            const QDomElement wholeK = fill.Whole().firstChildElement(kK);
            fill.Add(app, wholeK.cloneNode(false).toElement(), app.firstChildElement(kRingsTag));
        }
        const QDomElement k = app.firstChildElement(kK);
        if (!k.isNull())
            fill.Add(k, SetOf(fill.Whole(), index));
    }

    QDomElement r = app.firstChildElement(kRingsTag);
    if (r.isNull()) {
        if (Fill::EntriesNeeded(config.R) > 0 || config.wid != 0)
            fill.Add(app, fill.Whole().firstChildElement(kRingsTag));
        return;
    }
    for (; !r.isNull(); r = r.nextSiblingElement(kRingsTag)) {
        const int count = Fill::EntryCount(r, kRingModes);
        const int rings = count < kRingModes ? Fill::EntriesNeeded(config.R) : 0;
        if (count < rings)
            fill.PadEntries(r, fill.Whole().firstChildElement(kRingsTag), rings);
    }
}

// The key set in force is read from an App's K: a copy of another application's App takes
// its own configuration's, not the copied one's.
void SetKeySetInForce(QDomElement app, const REMOTEAPPCONFIG& config)
{
    for (QDomElement k = app.firstChildElement(kK); !k.isNull(); k = k.nextSiblingElement(kK)) {
        if (config.curID != 0 || k.hasAttribute(QStringLiteral("id")))
            XmlElementText::SetAttribute(k, QStringLiteral("id"), config.curID);
    }
}

// The key of the ready-made profile whose Remote part is the remote's group 2.
const QString kGroupProfile = QStringLiteral("otherrz");

void WriteRemoteAttributes(QDomElement section, const REMOTEXMLDATA& remote)
{
    if (section.isNull())
        return;
    XmlElementText::SetAttribute(section, QStringLiteral("name"), RecordText(remote.name));
    XmlElementText::SetAttribute(section, QStringLiteral("rotation"), remote.rotation);
    XmlElementText::SetAttribute(section, QStringLiteral("id"), remote.id);
}

void WriteDefaultGroup(QDomElement defaultSet, const REMOTEXMLDATA& remote)
{
    if (!defaultSet.isNull())
        XmlElementText::SetAttribute(defaultSet, QStringLiteral("defaultgroup"), remote.defaultgroup);
}

bool KeyDiffers(const KEYFUNDATA& key, const KEYFUNDATA& defaultKey)
{
    return key.Actid != defaultKey.Actid
        || std::strncmp(key.text, defaultKey.text, sizeof key.text) != 0;
}

// Copies source over target, all but target's path and its place in the chain.
void CopyAllButPath(REMOTEAPPCONFIG& target, const REMOTEAPPCONFIG& source)
{
    char path[sizeof target.path];
    std::memcpy(path, target.path, sizeof path);
    REMOTEAPPCONFIG* const next = target.next;
    target = source;
    std::memcpy(target.path, path, sizeof path);
    target.next = next;
}

} // namespace

bool CXmlConfig::CheckRemoteModified(REMOTEXMLDATA& remote)
{
    if (remote.defaultgroup != 0)
        return false;
    for (int s = 0; s < 5; ++s) {
        const REMOTESETDATA& set = remote.CurrentConfig.Set[s];
        bool modified = (set.enable && s != 0) || set.name[0] != '\0';
        for (int k = 0; k < 20 && !modified; ++k)
            modified = KeyDiffers(set.Key[k], remote.DefaultK[k].func);
        if (modified) {
            remote.defaultgroup = 1;
            return false;
        }
    }
    return true;
}

CXmlConfig::RemoteLookup CXmlConfig::LookUpRemote(QDomDocument& document,
                                                  const REMOTEXMLDATA& remote,
                                                  QDomElement& device) const
{
    // The other devices are not read: a save takes them as they were.
    const QString tag = RecordText(remote.key);
    if (!ReadConfigDocument(document, DocumentUse::Change, DocumentParts::OneDevice, tag))
        return RemoteLookup::Unreadable;
    const QDomElement config = document.documentElement().firstChildElement();
    if (config.firstChildElement().isNull())
        return RemoteLookup::Unreadable;
    device = FindDeviceElement(document, tag);
    if (device.isNull())
        return RemoteLookup::Missing;
    qDebug().noquote() << "find the xml Config:" << device.tagName();
    return RemoteLookup::Found;
}

bool CXmlConfig::FindRemoteForSave(QDomDocument& document, const REMOTEXMLDATA& remote,
                                   QDomElement& device) const
{
    switch (LookUpRemote(document, remote, device)) {
    case RemoteLookup::Found:
        return true;
    case RemoteLookup::Missing:
        WriteConfigDocumentDevicesUnchanged(document);   // rewritten as it was
        return false;
    case RemoteLookup::Unreadable:
        break;
    }
    return false;
}

bool CXmlConfig::CompleteRemoteApp(QDomDocument& document, QDomElement app,
                                   const REMOTEAPPCONFIG& config, QDomElement& whole) const
{
    Fill fill(whole, [&] { return TemplateApp(QStringLiteral("RemoteTemplate"), document); });
    AddMissingRemoteParts(app, config, fill);
    return fill.Report(QStringLiteral("remote"), RecordText(config.path));
}

QDomElement CXmlConfig::FindRemoteApp(const QDomElement& appSet, const QString& path)
{
    for (QDomElement app = XmlRecordReader::FirstEntry(appSet); !app.isNull();
         app = XmlRecordReader::NextEntry(app)) {
        if (XmlElementText::Text(app.firstChildElement(kRemotePath)) == path)
            return app;
    }
    return QDomElement();
}

bool CXmlConfig::SaveRemoteConfig(REMOTEXMLDATA& remote)
{
    QDomDocument document;
    QDomElement device;
    if (!FindRemoteForSave(document, remote, device))
        return false;
    CheckRemoteModified(remote);
    const RemoteSectionParts parts = ConfigSections::Remote(device);
    WriteRemoteAttributes(parts.section, remote);
    AppsWritten apps;
    PartUnchanged(parts.defaultSet, apps);
    const quint64 changesBefore = XmlElementText::ChangeCount();
    XmlRecordWriter::WriteRemoteConfig(document, parts.currentSet, remote.CurrentConfig);
    PartWritten(parts.currentSet, changesBefore, apps);
    apps.appSet = parts.appSet;
    if (!AlignRemoteApps(document, device, apps, remote))
        return false;   // a needed template App is missing: nothing is written
    return WriteConfigDocument(document, device, std::move(apps));
}

bool CXmlConfig::SaveRemoteAppConfig(REMOTEXMLDATA& remote, const REMOTEAPPCONFIG& config)
{
    QDomDocument document;
    QDomElement device;
    if (!FindRemoteForSave(document, remote, device))
        return false;
    CheckRemoteModified(remote);
    const RemoteSectionParts parts = ConfigSections::Remote(device);
    WriteDefaultGroup(parts.defaultSet, remote);
    WriteRemoteAttributes(parts.section, remote);
    AppsWritten apps = AllAppsUnchanged(parts.appSet);
    PartUnchanged(parts.defaultSet, apps);   // only its own attribute written
    if (&config == &remote.CurrentConfig) {
        const quint64 changesBefore = XmlElementText::ChangeCount();
        XmlRecordWriter::WriteRemoteConfig(document, parts.currentSet, config);
        PartWritten(parts.currentSet, changesBefore, apps);
    } else {
        PartUnchanged(parts.currentSet, apps);
        // An application without App element has nothing more written.
        const QDomElement app = FindRemoteApp(parts.appSet, RecordText(config.path));
        if (!app.isNull()) {
            QDomElement whole;
            const bool completed = CompleteRemoteApp(document, app, config, whole);
            const quint64 changesBefore = XmlElementText::ChangeCount();
            XmlRecordWriter::WriteRemoteConfig(document, app, config);
            if (completed || XmlElementText::ChangeCount() != changesBefore)
                std::erase(apps.unchanged, QDomNode(app));
        }
    }
    return WriteConfigDocument(document, device, std::move(apps));
}

bool CXmlConfig::SaveRemoteGroupProfile(REMOTEXMLDATA& remote)
{
    const APPPROFILE profile = FindAppProfile(kGroupProfile);
    if (!profile.remote) {
        qDebug().noquote() << "no profile" << kGroupProfile << "for the remote's group";
        return false;
    }
    {
        // The remote's device thread reads the current configuration under this lock. The
        // path stays empty: the current configuration belongs to no application.
        SettingsReloadGuard::Locker lock;
        CopyAllButPath(remote.CurrentConfig, *profile.remote);
    }

    QDomDocument document;
    QDomElement device;
    if (!FindRemoteForSave(document, remote, device))
        return false;
    const RemoteSectionParts parts = ConfigSections::Remote(device);
    WriteDefaultGroup(parts.defaultSet, remote);
    AppsWritten apps = AllAppsUnchanged(parts.appSet);
    PartUnchanged(parts.defaultSet, apps);   // only its own attribute written
    const quint64 changesBefore = XmlElementText::ChangeCount();
    for (QDomElement child = parts.currentSet.firstChildElement(kK); !child.isNull();
         child = child.nextSiblingElement(kK)) {
        XmlRecordWriter::WriteRemoteSets(document, child, remote.CurrentConfig.Set);
    }
    PartWritten(parts.currentSet, changesBefore, apps);
    return WriteConfigDocument(document, device, std::move(apps));
}

bool CXmlConfig::AddRemoteAppConfig(REMOTEXMLDATA& remote, const REMOTEAPPCONFIG& config)
{
    QDomDocument document;
    QDomElement device;
    if (!FindRemoteForSave(document, remote, device))
        return false;
    const RemoteSectionParts parts = ConfigSections::Remote(device);
    QDomElement appSet = parts.appSet;
    AppsWritten apps = AllAppsUnchanged(appSet);   // the App added aside
    PartUnchanged(parts.defaultSet, apps);
    PartUnchanged(parts.currentSet, apps);
    int count = 0;
    XmlRecordReader::ForEachEntry(appSet, INT_MAX, [&](int, const QDomElement&) { ++count; });
    qDebug() << "APPS Num:" << count;
    const QDomElement first = XmlRecordReader::FirstEntry(appSet);
    QDomNode copy;
    if (!first.isNull())
        copy = first.cloneNode(true);
    else
        GetTemplateNode(QStringLiteral("RemoteTemplate"), kRemoteApp, document, copy);   // or null
    QDomElement app = appSet.appendChild(copy).toElement();
    if (app.isNull()) {
        qDebug() << "copyAppNode RemoteTemplate App failed";
        return false;
    }
    QDomElement whole;
    CompleteRemoteApp(document, app, config, whole);
    SetKeySetInForce(app, config);
    // The App keeps the id of the element it was copied from until the next whole save.
    for (QDomElement pathElement = app.firstChildElement(kRemotePath); !pathElement.isNull();
         pathElement = pathElement.nextSiblingElement(kRemotePath)) {
        SetElementString(document, pathElement, RecordText(config.path));
    }
    XmlRecordWriter::WriteRemoteConfig(document, app, config);
    return WriteConfigDocument(document, device, std::move(apps));
}

bool CXmlConfig::RemoveRemoteAppConfig(REMOTEXMLDATA& remote, const REMOTEAPPCONFIG& config)
{
    QDomDocument document;
    QDomElement device;
    if (!FindRemoteForSave(document, remote, device))
        return false;
    const RemoteSectionParts parts = ConfigSections::Remote(device);
    WriteRemoteAttributes(parts.section, remote);
    bool removed = false;
    if (&config != &remote.CurrentConfig) {
        QDomElement appSet = parts.appSet;
        const QDomElement app = FindRemoteApp(appSet, RecordText(config.path));
        removed = !app.isNull() && !appSet.removeChild(app).isNull();
    }
    // The remote's attributes are written in any case; only a removal counts as success.
    AppsWritten apps = AllAppsUnchanged(parts.appSet);
    PartUnchanged(parts.defaultSet, apps);
    PartUnchanged(parts.currentSet, apps);
    return WriteConfigDocument(document, device, std::move(apps)) && removed;
}

bool CXmlConfig::AlignRemoteApps(QDomDocument& document, const QDomElement& device,
                                 AppsWritten& apps, const REMOTEXMLDATA& remote)
{
    QDomElement appSet = apps.appSet;
    if (appSet.isNull()) {
        qDebug() << "remote section holds no AppSet";
        return true;
    }
    // Each application's configuration goes into the App the loader read it from; the others
    // take the spare Apps (earlier Apps of one path among them) in document order, then
    // copies of the first App (of the template's App when the AppSet holds none). Spare Apps
    // left over go.
    AppPairing pairing = PairAppElements(appSet, QString(), remote.appConfigs.keys(),
                                         sizeof(REMOTEAPPCONFIG::path), EarlierApps::Spare);
    const auto withApp = std::count_if(pairing.configs.cbegin(), pairing.configs.cend(),
                                       [](const auto& paired) { return !paired.second.isNull(); });
    qDebug() << "APPS Num:" << withApp + pairing.spare.size() << pairing.configs.size();
    QDomElement model;
    for (QDomElement app = XmlRecordReader::FirstEntry(appSet); !app.isNull() && model.isNull();
         app = XmlRecordReader::NextEntry(app)) {
        const QString path = XmlElementText::Text(app.firstChildElement(kRemotePath));
        if (RecordTextFits(sizeof(REMOTEAPPCONFIG::path), path))
            model = app;
    }
    // The Apps made here are new: never taken for unchanged.
    std::vector<QDomNode> made;
    for (auto& [path, app] : pairing.configs) {
        if (!app.isNull())
            continue;
        if (!pairing.spare.isEmpty()) {
            app = pairing.spare.takeFirst();
            continue;
        }
        if (model.isNull()) {
            QDomNode templateApp;
            if (GetTemplateNode(QStringLiteral("RemoteTemplate"), kRemoteApp, document, templateApp))
                model = appSet.appendChild(templateApp).toElement();
            if (model.isNull()) {
                qDebug() << "copyAppNode RemoteTemplate App failed";
                return false;
            }
            app = model;
            made.push_back(app);
            continue;
        }
        app = appSet.appendChild(model.cloneNode(true)).toElement();
        if (app.isNull())
            return false;
        made.push_back(app);
    }
    for (const QDomElement& app : std::as_const(pairing.spare))
        appSet.removeChild(app);

    QDomElement whole;   // the template's App, when an App lacks elements
    for (const auto& [path, app] : std::as_const(pairing.configs)) {
        const REMOTEAPPCONFIG& config = *remote.appConfigs.value(path);
        QDomElement element = app;
        const bool isMade = std::find(made.cbegin(), made.cend(), QDomNode(element)) != made.cend();
        const QByteArray* kept = isMade ? nullptr : KeptAppRecord(document, device, element);
        if (kept && WrittenRecord::Covers(*kept, config)) {
            apps.unchanged.push_back(element);
            continue;
        }
        QByteArray record = WrittenRecord::Remote(config);
        const bool completed = CompleteRemoteApp(document, element, config, whole);
        const quint64 changesBefore = XmlElementText::ChangeCount();
        XmlElementText::SetAttribute(element, QStringLiteral("id"), config.id);
        for (QDomElement pathElement = element.firstChildElement(kRemotePath);
             !pathElement.isNull(); pathElement = pathElement.nextSiblingElement(kRemotePath)) {
            SetElementString(document, pathElement, path);
        }
        XmlRecordWriter::WriteRemoteConfig(document, element, config);
        if (isMade)
            SetKeySetInForce(element, config);
        AppWritten(element, isMade || completed, changesBefore, std::move(record), apps);
    }
    return true;
}
