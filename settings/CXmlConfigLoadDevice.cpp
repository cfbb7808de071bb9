// CXmlConfig: loading a device's settings (the frame of LoadDeviceConfig), finding or making
// the device's element, the names the loader derives from a device, and the registered
// applications' App elements.

#include "settings/CXmlConfig.h"

#include "settings/CGlobalData.h"
#include "settings/DeviceConfigLoad.h"
#include "settings/XmlElementText.h"
#include "settings/XmlRecordReader.h"

#include <QDebug>
#include <QSet>
#include <QRegularExpression>
#include <QScopeGuard>

#include <algorithm>

namespace {

struct DeviceSection {
    const char* sectionTag = nullptr;        // Tablet, DisplayTablet or Remote
    const char* templateSection = nullptr;   // its section of Template.xml
};

DeviceSection SectionOfType(int type)
{
    switch (type) {
    case 16: case 18: case 19: case 21:
        return { "Tablet", "TabletTemplate" };
    case 17: case 20:
        return { "Tablet", "PenTabletPicoTemplate" };
    case DeviceType::Display24:
        return { "DisplayTablet", "DisplayTabletTemplate" };
    case DeviceType::Display16:
        return { "DisplayTablet", "DisplayBassoTemplate" };
    case 32: case 33:
        return { "Remote", "RemoteTemplate" };
    default:
        return {};
    }
}

bool IsPenSectionType(int type)
{
    return DeviceType::isPenTablet(type) || DeviceType::isPenDisplay(type);
}

// A device key becomes an element tag; one that is no XML name would make config.xml
// unreadable once written.
bool IsElementName(const QString& tag)
{
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.-]*$"));
    return name.match(tag).hasMatch();
}

} // namespace

QString CXmlConfig::DeviceElementTag(const QString& key, int type)
{
    return type == DeviceType::Display16 ? key + QLatin1Char('2') : key;
}

bool CXmlConfig::SetTemplateNameForType(int type)
{
    if (!IsPenSectionType(type))
        return false;
    const DeviceSection section = SectionOfType(type);
    if (!section.templateSection)
        return false;
    m_strTemplateName = QLatin1String(section.templateSection);
    return true;
}

int CXmlConfig::LoadDeviceConfig(DEVICEXMLDATA* root, SUBDEVICE device)
{
    if (!root)
        return 0;
    // A device new to config.xml takes its section and its radial menu from the template.
    const TemplateUse templateUse(*this);
    DeviceConfigLoad load(device);
    // The other devices in the file are not read (nor built, when the file's text was
    // scanned): of those before this one, only their kind is.
    QDomDocument document;
    if (!ReadConfigDocument(document, DocumentUse::Change, DocumentParts::OneDevice,
                            DeviceElementTag(load.Key(), load.Type()))) {
        return 0;
    }
    // A load that added nothing to the document hands it back unchanged on every way out.
    auto handBack = qScopeGuard([&] {
        if (!load.marks.documentChanged)
            ConfigDocumentUnchanged(document);
    });
    QDomElement config = document.documentElement().firstChildElement();
    if (config.isNull()) {
        qDebug() << "config.xml holds no Config element";
        return 0;
    }
    if (config.hasAttribute(QStringLiteral("version")))
        qDebug().noquote() << config.tagName() << config.attribute(QStringLiteral("version"));
    else
        qDebug().noquote() << config.tagName();

    qDebug().noquote() << "DevName:MacAddr" << load.Key();
    SetTemplateNameForType(load.Type());

    const QDomElement element = FindOrCreateDeviceElement(document, config, load);
    if (element.isNull())
        return 0;
    if (IsPenSectionType(load.Type())) {
        load.marks.sectionRead = true;
        if (!ReadTabletSection(element, *root, load))
            return 0;
    } else if (DeviceType::isRemote(load.Type())) {
        ReadRemoteSection(element, load);
    }
    const bool radialRead = root->bRadialLoaded || ReadRadialConfig(document, config, *root, load);

    load.Commit(*root);
    if (!radialRead)
        return 0;   // no Radial in config.xml nor in Template.xml: nothing is written
    if (load.marks.documentChanged && !WriteConfigDocument(document))
        return 0;
    // Written or handed back before the savers below take it again.
    if (!load.marks.documentChanged)
        ConfigDocumentUnchanged(document);
    handBack.dismiss();
    SaveAddedRecords(*root, load);
    return load.marks.sectionRead ? 1 : 0;
}

QDomElement CXmlConfig::FindOrCreateDeviceElement(QDomDocument& document, QDomElement& config,
                                                  DeviceConfigLoad& load)
{
    const QString tag = DeviceElementTag(load.Key(), load.Type());
    for (QDomElement element = config.firstChildElement(); !element.isNull();
         element = element.nextSiblingElement()) {
        if (element.tagName() == tag)
            return element;
        // The kind of a device passed: its section's tag, from its text while it is not built.
        const std::optional<QString> unbuilt = m_ConfigCache.FirstChildTagOfUnbuilt(document, element);
        const QString section = unbuilt ? *unbuilt : XmlRecordReader::FirstEntry(element).tagName();
        if (section == QLatin1String("Remote"))
            ++load.passed.remotes;
        else if (section == QLatin1String("DisplayTablet"))
            ++load.passed.displays;
        else if (section == QLatin1String("Tablet"))
            ++load.passed.tablets;
    }

    const DeviceSection section = SectionOfType(load.Type());
    if (!section.templateSection)
        return QDomElement();   // no template for this type: no element is made
    if (!IsElementName(tag)) {
        qWarning().noquote() << "device key" << tag << "is no element name: not stored";
        return QDomElement();
    }
    QDomNode sectionNode;
    if (!GetTemplateNode(QLatin1String(section.templateSection),
                         QLatin1String(section.sectionTag), document, sectionNode)) {
        return QDomElement();
    }
    QDomElement element = document.createElement(tag);
    element.appendChild(sectionNode);
    config.appendChild(element);
    load.marks.documentChanged = true;
    return element;
}

QHash<QString, QDomElement> CXmlConfig::AppElementsByPath(
    const QDomNode& appSet, QList<std::pair<QDomElement, QString>>* inOrder)
{
    QHash<QString, QDomElement> apps;
    for (QDomElement app = appSet.firstChildElement(); !app.isNull();
         app = app.nextSiblingElement()) {
        const QDomElement pathElement = app.firstChildElement(QStringLiteral("path"));
        const QString path = XmlElementText::Text(pathElement);   // empty for a null element
        if (inOrder)
            inOrder->append({ app, path });
        if (pathElement.isNull())
            continue;
        if (apps.contains(path)) {
            qDebug().noquote() << "AppSet holds two App elements of" << path
                               << "- the last one is used";
        }
        apps.insert(path, app);
    }
    return apps;
}

QList<std::pair<QDomElement, QString>> CXmlConfig::RegisteredApps(const QDomNode& appSet)
{
    static_assert(sizeof(TABLETAPPCONFIG::path) == sizeof(REMOTEAPPCONFIG::path));
    QList<std::pair<QDomElement, QString>> inOrder;
    const QHash<QString, QDomElement> byPath = AppElementsByPath(appSet, &inOrder);
    const QSet<QString> registered(CGlobalData::g_Applist.cbegin(), CGlobalData::g_Applist.cend());
    QList<std::pair<QDomElement, QString>> apps;
    for (const auto& [app, path] : std::as_const(inOrder)) {
        if (!registered.contains(path))
            continue;   // passed over whole
        // An element without a path is in byPath under none; of several with one path, a
        // later element is the application's.
        if (byPath.value(path) != app)
            continue;
        if (!AcceptAppPath(path, sizeof(TABLETAPPCONFIG::path)))
            continue;
        if (apps.isEmpty())
            qDebug() << "stAppConfigPtr init";
        apps.append({ app, path });
    }
    return apps;
}

CXmlConfig::AppPairing CXmlConfig::PairAppElements(const QDomNode& appSet,
                                                   const QString& appTag, QStringList paths,
                                                   std::size_t fieldSize, EarlierApps earlier)
{
    // One walk over the elements: each path is read once.
    QList<std::pair<QDomElement, QString>> inOrder;
    const QHash<QString, QDomElement> byPath = AppElementsByPath(appSet, &inOrder);
    // Looked up by path, not searched: a file holds hundreds of applications.
    const QSet<QString> configuredPaths(paths.cbegin(), paths.cend());
    AppPairing pairing;
    QHash<QString, int> pairedCounts;   // how often each path was paired with an element
    for (const auto& [app, path] : std::as_const(inOrder)) {
        const bool configured = configuredPaths.contains(path);
        if (configured && byPath.value(path) == app) {
            pairing.configs.append({ path, app });
            ++pairedCounts[path];
        } else if ((!configured || earlier == EarlierApps::Spare)
                   && (appTag.isEmpty() || app.tagName() == appTag)
                   && RecordTextFits(fieldSize, path)) {
            pairing.spare.append(app);
        }
    }
    // The paths without an element: each paired path taken out of paths once.
    QStringList unpaired;
    for (const QString& path : std::as_const(paths)) {
        const auto paired = pairedCounts.find(path);
        if (paired != pairedCounts.end() && *paired > 0)
            --*paired;
        else
            unpaired.append(path);
    }
    std::sort(unpaired.begin(), unpaired.end());
    for (const QString& path : std::as_const(unpaired))
        pairing.configs.append({ path, QDomElement() });
    return pairing;
}

bool CXmlConfig::AcceptAppPath(const QString& path, std::size_t fieldSize)
{
    if (RecordTextFits(fieldSize, path))
        return true;
    constexpr int kShownCharacters = 80;
    qDebug().noquote() << "application path of" << path.toUtf8().size()
                       << "bytes does not fit its record (at most" << fieldSize - 1
                       << "bytes): passed over:" << path.left(kShownCharacters) + "...";
    return false;
}

void CXmlConfig::SaveAddedRecords(DEVICEXMLDATA& root, const DeviceConfigLoad& load)
{
    const quint8 type = static_cast<quint8>(load.Type());
    if (load.marks.tabletRecordsAdded) {
        SaveTabletKeyConfig(root, type);
        SaveLargePenConfig(root, type);
        SaveThinPenConfig(root, type);
    }
    if (load.marks.remoteRecordsAdded) {
        for (REMOTEXMLDATA* remote : std::as_const(root.RemoteList))
            SaveRemoteConfig(*remote);
    }
}
