// CXmlConfig: reading the Remote section of a remote into a new REMOTEXMLDATA, with the
// per-application configurations of every registered application.

#include "settings/CXmlConfig.h"

#include "settings/CGlobalData.h"
#include "settings/ConfigSections.h"
#include "settings/DeviceConfigLoad.h"
#include "settings/SettingsLanguage.h"
#include "settings/WrittenRecord.h"
#include "settings/XmlRecordReader.h"

#include <QDebug>

#include <cstring>
#include <memory>

namespace {

using RemoteReader = XmlRecordReader;

constexpr int kLastRotation = 3;
constexpr int kLastKeySet = 4;   // curID: the key set 0..4 in force

// The first remote gets the plain text and later ones a number without a separator: with the
// fallback text, passed.remotes of 0 gives "My Key Pod" and 1 gives "My Key Pod2".
QString DefaultRemoteName(const DeviceConfigLoad::PassedCounts& passed)
{
    QString name = SettingsLanguage::TextOr(QStringLiteral("Setting.item4"),
                                            QStringLiteral("My Key Pod"));
    if (passed.remotes >= 1)
        name += QString::number(passed.remotes + 1);
    return name;
}

} // namespace

// Fills the record from two sources: name, rotation, id and key sets come from the XML, while
// address, type and key come from load. The application configurations follow last, because those
// without an App element may be copied from CurrentConfig.
void CXmlConfig::ReadRemoteSection(const QDomElement& device, DeviceConfigLoad& load)
{
    load.marks.sectionRead = true;
    REMOTEXMLDATA& remote = load.StartRemote();

    const RemoteSectionParts parts = ConfigSections::Remote(device);
    const QDomElement& sectionElement = parts.section;
    QString name = sectionElement.attribute(QStringLiteral("name"));
    // An absent attribute reads as an empty string, so a section with no name and one with an
    // empty name both get the default.
    if (name.isEmpty())
        name = DefaultRemoteName(load.passed);
    remote.rotation = RemoteReader::RangeAttribute(sectionElement, QStringLiteral("rotation"), 0,
                                             kLastRotation, 0);
    remote.id = RemoteReader::NumberAttribute(sectionElement, QStringLiteral("id"));
    remote.bFirstload = 1;
    const SUBDEVICE& sub = load.Device();
    // The length is that of the destination, so sub.Address must hold at least as many bytes as
    // remote.address.
    std::memcpy(remote.address, sub.Address, sizeof remote.address);
    remote.type = sub.Type;
    SetRecordText(remote.key, load.Key());
    SetRecordText(remote.name, name);
    qDebug().noquote() << "find the xml Config:" << device.tagName() << "Remote Name" << name;

    const QDomElement& defaultElement = parts.defaultSet;
    // The field is unsigned: a negative number in the attribute would wrap, -1 becoming 65535.
    remote.defaultgroup = static_cast<uint16_t>(
        RemoteReader::NumberAttribute(defaultElement, QStringLiteral("defaultgroup")));
    // K and R children may come in any order and other tags are passed over. A repeated tag is
    // read into the same default arrays again.
    for (QDomElement child = defaultElement.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        if (child.tagName() == QLatin1String("K"))
            RemoteReader::ReadExpressKeys(child, remote.DefaultK, RemoteReader::EmptyText::Keeps, true);
        else if (child.tagName() == QLatin1String("R"))
            RemoteReader::ReadRingModes(child, remote.DefaultR, remote.DefaultWid,
                                  RemoteReader::EmptyText::Keeps);
    }

    RemoteReader::ReadRemoteConfig(parts.currentSet, remote.CurrentConfig, RemoteReader::EmptyText::Keeps);
    CheckRemoteModified(remote);

    // The App elements go first. AddMissingRemoteApps skips a path that already has a
    // configuration, so what the file says takes precedence over a profile or a copy of the
    // current set.
    ReadRemoteApps(device, parts.appSet, remote);
    AddMissingRemoteApps(load);
}

// Turns each registered App element into a record owned by remote, and collects beside it the
// written form of that record for the configuration cache.
void CXmlConfig::ReadRemoteApps(const QDomElement& device, const QDomNode& appSet,
                                REMOTEXMLDATA& remote)
{
    qDebug() << "APPS Num:" << appSet.childNodes().count();
    std::vector<XmlSectionTexts::EntryRecord> read;
    for (const auto& [app, path] : RegisteredApps(appSet)) {
        // All zero as InitRemoteAppConfig leaves it; only the pages written below are touched.
        auto config = NewZeroRecord<REMOTEAPPCONFIG>();
        config->id = RemoteReader::NumberAttribute(app, QStringLiteral("id"));
        SetRecordText(config->path, path);
        // Each K sets curID anew, so the last one decides. An App without a K keeps the 0 of the
        // zeroed record.
        for (QDomElement keys = app.firstChildElement(QStringLiteral("K")); !keys.isNull();
             keys = keys.nextSiblingElement(QStringLiteral("K"))) {
            config->curID = RemoteReader::RangeAttribute(keys, QStringLiteral("id"), 0, kLastKeySet, 0);
        }
        RemoteReader::ReadRemoteConfig(app, *config, RemoteReader::EmptyText::Keeps);
        // The written form must be taken before the move on the next step, after which config is
        // empty and could not be dereferenced.
        read.emplace_back(app, WrittenRecord::Remote(*config));
        AddAppConfig(remote, std::move(config));
    }
    // Handed over once, after the loop, and also when no App was read. It covers App elements
    // only; records that AddMissingRemoteApps creates have no element and are not among them.
    m_ConfigCache.KeepReadRecords(device.ownerDocument(), device, std::move(read));
}

// Gives the listed applications that still lack a configuration one of their own, from the
// application's profile if that loads, otherwise from the current configuration.
void CXmlConfig::AddMissingRemoteApps(DeviceConfigLoad& load)
{
    // The pointer is dereferenced unchecked, so StartRemote must have been called on this load
    // before.
    REMOTEXMLDATA& remote = *load.Remote();
    for (const QString& path : std::as_const(CGlobalData::g_Applist)) {
        if (FindAppConfig(remote, path) || !AcceptAppPath(path, sizeof(REMOTEAPPCONFIG::path)))
            continue;
        auto config = NewZeroRecord<REMOTEAPPCONFIG>();
        // If the profile does not load, the assignment replaces the whole record, so nothing a
        // failed attempt may have written remains.
        if (!LoadRemoteAppProfile(AppBaseName(path), m_strAppsDir, config.get()))
            *config = remote.CurrentConfig;
        // Set after the record is filled, because the copy of CurrentConfig brings that record's
        // path along.
        SetRecordText(config->path, path);
        // The copy also carries the next pointer of CurrentConfig. It is cleared so that the new
        // record does not enter the list still pointing at another record's successor.
        config->next = nullptr;
        AddAppConfig(remote, std::move(config));
        // Set only when a record was really added, so a load in which every application already
        // had its configuration leaves the mark alone.
        load.marks.remoteRecordsAdded = true;
    }
}
