// CXmlConfig: saving a pen tablet's or pen display's keys, pens (current set and App
// elements) and preferences into its section of config.xml, and the saves that bundle them.

#include "settings/CXmlConfig.h"

#include "settings/AppElementFill.h"
#include "settings/ConfigSections.h"
#include "settings/XmlElementText.h"
#include "settings/WrittenRecord.h"
#include "settings/XmlRecordWriter.h"

#include <QDebug>
#include <QList>

namespace {

const QString kApp = QStringLiteral("App");
const QString kPath = QStringLiteral("path");

// The elements of a pen tablet's App its settings go into, as XmlRecordReader reads them.
const QString kLargePenTag = QStringLiteral("LargePen");
const QString kThinPenTag = QStringLiteral("ThinPen");
const QString kPenCurveTag = QStringLiteral("Pen");
const QString kEraserCurveTag = QStringLiteral("Erase");
const QString kExpressKeysTag = QStringLiteral("K");
const QString kLightTag = QStringLiteral("color");
const QString kTablePcTag = QStringLiteral("TablePC");
constexpr int kExpressKeys = 20;

// Whether a part of a pen that the load reads from its element, and a save writes into it, is
// not zero.
bool PenInUse(const PENXMLDATA& pen, bool thinPen)
{
    if (pen.Tilt != 0 || !AppElementFill::IsZero(pen.Pen) || !AppElementFill::IsZero(pen.Erase))
        return true;
    for (int n = 0; n < 4; ++n) {
        if (!(thinPen && n == 1) && !AppElementFill::IsZero(pen.PenBtn[n].func))
            return true;
    }
    return false;
}

// Adds to the pen elements tagged tag of app the children that pen's parts not zero go into
// (AppElementFill), or the whole pen when app has none.
void AddMissingPenParts(QDomElement app, const QString& tag, const PENXMLDATA& pen, bool thinPen,
                        AppElementFill& fill)
{
    static const QString buttons[] = { QStringLiteral("PenBtn0"), QStringLiteral("PenBtn1"),
                                       QStringLiteral("PenBtn2"), QStringLiteral("PenBtn3") };
    QDomElement element = app.firstChildElement(tag);
    if (element.isNull()) {
        if (PenInUse(pen, thinPen))
            fill.Add(app, fill.Whole().firstChildElement(tag));
        return;
    }
    const auto addChild = [&](QDomElement to, const QString& childTag) {
        fill.Add(to, fill.Whole().firstChildElement(tag).firstChildElement(childTag));
    };
    for (; !element.isNull(); element = element.nextSiblingElement(tag)) {
        for (int n = 0; n < 4; ++n) {
            if (!(thinPen && n == 1) && element.firstChildElement(buttons[n]).isNull()
                && !AppElementFill::IsZero(pen.PenBtn[n].func)) {
                addChild(element, buttons[n]);
            }
        }
        if (element.firstChildElement(kPenCurveTag).isNull() && !AppElementFill::IsZero(pen.Pen))
            addChild(element, kPenCurveTag);
        if (element.firstChildElement(kEraserCurveTag).isNull() && !AppElementFill::IsZero(pen.Erase))
            addChild(element, kEraserCurveTag);
    }
}

// Adds to a pen tablet's App the elements its settings go into that it lacks and that are not
// zero in config (AppElementFill); the light and Tablet PC only for a save that writes them.
void AddMissingTabletParts(QDomElement app, const TABLETAPPCONFIG& config, bool light,
                           AppElementFill& fill)
{
    if (config.path[0] != 0 && app.firstChildElement(kPath).isNull())
        fill.Add(app, fill.Whole().firstChildElement(kPath), app.firstChild());
    AddMissingPenParts(app, kLargePenTag, config.LargePen, false, fill);
    AddMissingPenParts(app, kThinPenTag, config.ThinPen, true, fill);

    const auto function = [](const EXPRESSKEYDATA& key) -> const KEYFUNDATA& { return key.func; };
    QDomElement keys = app.firstChildElement(kExpressKeysTag);
    if (keys.isNull()) {
        if (AppElementFill::EntriesNeeded(config.K, function) > 0)
            fill.Add(app, fill.Whole().firstChildElement(kExpressKeysTag));
    }
    for (; !keys.isNull(); keys = keys.nextSiblingElement(kExpressKeysTag)) {
        const int count = AppElementFill::EntryCount(keys, kExpressKeys);
        const int needed = count < kExpressKeys ? AppElementFill::EntriesNeeded(config.K, function) : 0;
        if (count < needed)
            fill.PadEntries(keys, fill.Whole().firstChildElement(kExpressKeysTag), needed);
    }
    if (!light)
        return;
    if (app.firstChildElement(kLightTag).isNull() && (config.color != 0 || config.colorbright != 0))
        fill.Add(app, fill.Whole().firstChildElement(kLightTag));
    if (app.firstChildElement(kTablePcTag).isNull() && config.TablePC != 0)
        fill.Add(app, fill.Whole().firstChildElement(kTablePcTag));
}

} // namespace

bool CXmlConfig::SaveTabletKeyConfig(DEVICEXMLDATA& root, quint8 type)
{
    return SaveTabletPart(root, type, TabletSavePart::Keys);
}

bool CXmlConfig::SaveLargePenConfig(DEVICEXMLDATA& root, quint8 type)
{
    return SaveTabletPart(root, type, TabletSavePart::LargePen);
}

bool CXmlConfig::SaveThinPenConfig(DEVICEXMLDATA& root, quint8 type)
{
    return SaveTabletPart(root, type, TabletSavePart::ThinPen);
}

bool CXmlConfig::SavePreferenceConfig(DEVICEXMLDATA& root, quint8 type)
{
    return SaveTabletPart(root, type, TabletSavePart::Preference);
}

bool CXmlConfig::SaveTabletConfig(DEVICEXMLDATA& root, quint8 type)
{
    // Each part is saved whatever became of the one before.
    SaveTabletKeyConfig(root, type);
    SaveLargePenConfig(root, type);
    SaveThinPenConfig(root, type);
    return true;
}

bool CXmlConfig::SaveAllConfig(DEVICEXMLDATA& root, quint8 type)
{
    SaveAppList();
    bool result = false;
    if (root.TabletData) {
        // The first part that fails ends the save.
        if (!SaveTabletKeyConfig(root, type) || !SaveLargePenConfig(root, type)
            || !SaveThinPenConfig(root, type) || !SaveRadialConfig(root)
            || !SavePreferenceConfig(root, type)) {
            return false;
        }
        result = true;
    }
    for (REMOTEXMLDATA* remote : std::as_const(root.RemoteList)) {
        if (!SaveRemoteConfig(*remote))
            return false;
        result = true;
    }
    return result;
}

bool CXmlConfig::SaveTabletPart(DEVICEXMLDATA& root, quint8 type, TabletSavePart part)
{
    const TABLETXMLDATA* tablet = root.TabletData;
    // The other devices are not read: the write takes them as they were.
    QDomDocument document;
    const bool read = tablet
        ? ReadConfigDocument(document, DocumentUse::Change, DocumentParts::OneDevice,
                             DeviceElementTag(RecordText(tablet->key), type))
        : ReadConfigDocument(document);
    if (!read)
        return false;
    const QDomElement config = document.documentElement().firstChildElement();
    qDebug().noquote() << "PenTableElement " << config.tagName();
    if (!tablet) {
        WriteConfigDocumentDevicesUnchanged(document);   // rewritten as it was
        return false;
    }
    if (config.firstChildElement().isNull())
        return false;
    if (part != TabletSavePart::Preference)
        SetTemplateNameForType(type);
    const QDomElement device =
        FindDeviceElement(document, DeviceElementTag(RecordText(tablet->key), type));
    if (device.isNull()) {
        // Rewritten as it was. Keys and pens of a device without element count as saved;
        // its preferences do not.
        const bool written = WriteConfigDocumentDevicesUnchanged(document);
        return part != TabletSavePart::Preference && written;
    }
    qDebug().noquote() << "find the xml Config:" << device.tagName();

    const TabletSectionParts parts = ConfigSections::Tablet(device);
    if (part == TabletSavePart::Preference) {
        AppsWritten apps = AllAppsUnchanged(parts.appSet);
        const quint64 changesBefore = XmlElementText::ChangeCount();
        XmlRecordWriter::WriteTabletPreference(document, parts.preference, *tablet,
                                               GetDisplaySwitchMask());
        PartWritten(parts.preference, changesBefore, apps);
        for (const QDomElement& other : { parts.hardware, parts.defaultSet, parts.currentSet })
            PartUnchanged(other, apps);
        return WriteConfigDocument(document, device, std::move(apps));
    }
    // The parts a save of keys or pens does not write stay as they were; of the current set,
    // each entry written without a change.
    AppsWritten apps;
    for (const QDomElement& other : { parts.hardware, parts.preference, parts.defaultSet })
        PartUnchanged(other, apps);
    const TABLETAPPCONFIG& current = tablet->CurrentConfig;
    if (part == TabletSavePart::Keys && !parts.section.isNull()) {
        QDomElement section = parts.section;
        XmlElementText::SetAttribute(section, QStringLiteral("name"), RecordText(tablet->name));
        XmlElementText::SetAttribute(section, QStringLiteral("notes"), RecordText(tablet->notes));
    }
    for (QDomElement child = parts.currentSet.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        const QString tag = child.tagName();
        const quint64 changesBefore = XmlElementText::ChangeCount();
        if (part == TabletSavePart::Keys) {
            if (tag == QLatin1String("K"))
                XmlRecordWriter::WriteExpressKeys(document, child, current.K);
            else if (tag == QLatin1String("color"))
                XmlRecordWriter::WriteLight(child, current);
            else if (tag == QLatin1String("TablePC"))
                XmlRecordWriter::WriteTablePc(document, child, current);
        } else if (part == TabletSavePart::LargePen && tag == QLatin1String("LargePen")) {
            XmlRecordWriter::WritePen(document, child, current.LargePen, false);
        } else if (part == TabletSavePart::ThinPen && tag == QLatin1String("ThinPen")) {
            XmlRecordWriter::WritePen(document, child, current.ThinPen, true);
        }
        if (XmlElementText::ChangeCount() == changesBefore)
            apps.unchanged.push_back(child);
    }
    QDomElement appSet = parts.appSet;
    if (appSet.isNull()) {
        if (parts.currentSet.isNull()) {
            qWarning().noquote() << "device section of" << device.tagName()
                                 << "holds no CurrentSet: keys and pens not saved";
            return false;   // nothing is written
        }
        // The section's last part, as the template has it: the application sets go there.
        qDebug().noquote() << "device section of" << device.tagName() << "holds no AppSet: added";
        appSet = document.createElement(QStringLiteral("AppSet"));
        parts.currentSet.parentNode().insertAfter(appSet, parts.currentSet);
    }
    apps.appSet = appSet;
    if (!AlignTabletApps(document, device, apps, *tablet, part))
        return false;   // a needed template App is missing: nothing is written
    return WriteConfigDocument(document, device, std::move(apps));
}

bool CXmlConfig::AlignTabletApps(QDomDocument& document, const QDomElement& device,
                                 AppsWritten& apps, const TABLETXMLDATA& tablet,
                                 TabletSavePart part)
{
    QDomElement appSet = apps.appSet;
    const WrittenRecord::Light light = part == TabletSavePart::Keys ? WrittenRecord::Light::Written
                                                                    : WrittenRecord::Light::Left;
    // Each application's settings go into the element the loader read them from; spare
    // elements go.
    const AppPairing pairing = PairAppElements(appSet, kApp, tablet.appConfigs.keys(),
                                               sizeof(TABLETAPPCONFIG::path),
                                               EarlierApps::Kept);
    for (const QDomElement& app : pairing.spare)
        appSet.removeChild(app);

    QDomElement whole;   // the template's App, when an App lacks elements
    for (auto [path, app] : pairing.configs) {
        const bool added = app.isNull();
        if (added) {
            QDomNode templateApp;
            if (!GetTemplateNode(m_strTemplateName, kApp, document, templateApp))
                return false;
            app = appSet.appendChild(templateApp).toElement();
            if (app.isNull()) {
                qDebug() << "copyAppNode TabletTemplate App failed";
                return false;
            }
        }
        const TABLETAPPCONFIG& config = *tablet.appConfigs.value(path);
        const QByteArray* kept = added ? nullptr : KeptAppRecord(document, device, app);
        if (kept && WrittenRecord::Covers(*kept, config, light)) {
            apps.unchanged.push_back(app);
            continue;
        }
        QByteArray record = WrittenRecord::Tablet(config, light);
        AppElementFill fill(whole, [&] { return TemplateApp(m_strTemplateName, document); });
        AddMissingTabletParts(app, config, light == WrittenRecord::Light::Written, fill);
        const bool completed = fill.Report(QStringLiteral("pen tablet"), path);
        const quint64 changesBefore = XmlElementText::ChangeCount();
        for (QDomElement child = app.firstChildElement(); !child.isNull();
             child = child.nextSiblingElement()) {
            const QString tag = child.tagName();
            if (tag == kPath)
                SetElementString(document, child, path);
            else if (tag == QLatin1String("LargePen"))
                XmlRecordWriter::WritePen(document, child, config.LargePen, false);
            else if (tag == QLatin1String("ThinPen"))
                XmlRecordWriter::WritePen(document, child, config.ThinPen, true);
            else if (tag == QLatin1String("K"))
                XmlRecordWriter::WriteExpressKeys(document, child, config.K);
            else if (part == TabletSavePart::Keys && tag == QLatin1String("color"))
                XmlRecordWriter::WriteLight(child, config);
            else if (part == TabletSavePart::Keys && tag == QLatin1String("TablePC"))
                XmlRecordWriter::WriteTablePc(document, child, config);
        }
        AppWritten(app, added || completed, changesBefore, std::move(record), apps);
    }
    return true;
}
