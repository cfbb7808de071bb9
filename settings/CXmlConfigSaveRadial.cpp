// CXmlConfig: saving the radial menu (name, current sets and one App element per application
// with radial settings of its own) into the Radial element that all devices share.

#include "settings/CXmlConfig.h"

#include "settings/AppElementFill.h"
#include "settings/ConfigSections.h"
#include "settings/XmlElementText.h"
#include "settings/XmlRecordReader.h"
#include "settings/XmlRecordWriter.h"

#include <QDebug>
#include <QList>

namespace {

const QString kSaveRadialK = QStringLiteral("K");
const QString kRadialPath = QStringLiteral("path");

// The K children of a CurrentSet or App, each written from config.
void WriteRadialConfig(QDomDocument& document, const QDomElement& parent,
                       const RADIALAPPCONFIG& config)
{
    for (QDomElement keys = parent.firstChildElement(kSaveRadialK); !keys.isNull();
         keys = keys.nextSiblingElement(kSaveRadialK)) {
        XmlRecordWriter::WriteRadialSets(document, keys, config);
    }
}

constexpr int kRadialSets = 3;
constexpr int kRadialSectors = 8;
const QString kRadialSetTag = QStringLiteral("Set");

// The Set of an App (or template App) for set index; null when it has none.
QDomElement RadialSetOf(const QDomElement& app, int index)
{
    for (QDomElement k = app.firstChildElement(kSaveRadialK); !k.isNull();
         k = k.nextSiblingElement(kSaveRadialK)) {
        for (QDomElement set = k.firstChildElement(kRadialSetTag); !set.isNull();
             set = set.nextSiblingElement(kRadialSetTag)) {
            if (XmlRecordReader::NumberAttribute(set, QStringLiteral("id")) == index)
                return set;
        }
    }
    return QDomElement();
}

// Adds to a radial App the elements its settings go into that it lacks and that are not zero
// in config (AppElementFill): the App elements are paired with the records by position, so an
// App that held another application's settings, or none, takes this one's.
void AddMissingRadialParts(QDomElement app, const RADIALAPPCONFIG& config, AppElementFill& fill)
{
    bool present[kRadialSets] = {};
    for (QDomElement k = app.firstChildElement(kSaveRadialK); !k.isNull();
         k = k.nextSiblingElement(kSaveRadialK)) {
        for (QDomElement set = k.firstChildElement(kRadialSetTag); !set.isNull();
             set = set.nextSiblingElement(kRadialSetTag)) {
            const int index = XmlRecordReader::NumberAttribute(set, QStringLiteral("id"));
            if (index < 0 || index >= kRadialSets)
                continue;
            present[index] = true;
            const int count = AppElementFill::EntryCount(set, kRadialSectors);
            const int needed =
                count < kRadialSectors ? AppElementFill::EntriesNeeded(config.Set[index].Item) : 0;
            if (count < needed)
                fill.PadEntries(set, RadialSetOf(fill.Whole(), index), needed);
        }
    }
    const auto addK = [&] {
        if (app.firstChildElement(kSaveRadialK).isNull()) {
            // The template's K without its Sets: only the Sets in use are added.
            fill.Add(app, fill.Whole().firstChildElement(kSaveRadialK).cloneNode(false).toElement());
        }
    };
    for (int index = 0; index < kRadialSets; ++index) {
        if (present[index] || AppElementFill::IsZero(config.Set[index]))
            continue;
        addK();
        const QDomElement k = app.firstChildElement(kSaveRadialK);
        if (k.isNull())
            continue;
        // The Set with the sectors in use only: a sector with an element and no text of its
        // own reads the current set's text, one without an element reads empty.
        const QDomElement model = RadialSetOf(fill.Whole(), index);
        fill.Add(k, model.cloneNode(false).toElement());
        if (!model.isNull()) {
            fill.PadEntries(k.lastChildElement(kRadialSetTag), model,
                            AppElementFill::EntriesNeeded(config.Set[index].Item));
        }
    }
    if (config.cID != 0)
        addK();
}

} // namespace

bool CXmlConfig::SaveRadialConfig(DEVICEXMLDATA& root)
{
    QDomDocument document;
    // Nothing under Config changes: the devices are written as they were read.
    if (!ReadConfigDocument(document, DocumentUse::Change, DocumentParts::OutsideDevices))
        return false;
    if (!root.bRadialLoaded) {
        WriteConfigDocumentDevicesUnchanged(document);   // rewritten as it was
        return false;
    }
    const QDomElement config = document.documentElement().firstChildElement();
    const RadialParts parts = ConfigSections::Radial(ConfigSections::RadialConfig(config));
    if (parts.radial.isNull()) {
        qDebug() << "config.xml holds no radial menu: not saved";
        return false;
    }
    QDomElement radial = parts.radial;
    XmlElementText::SetAttribute(radial, QStringLiteral("name"), RecordText(root.RadialDefault.name));
    WriteRadialConfig(document, parts.currentSet, root.RadialCurrent);
    if (!AlignRadialApps(document, parts.appSet, root))
        return false;   // a needed template App is missing: nothing is written
    return WriteConfigDocumentDevicesUnchanged(document);   // the radial menu is outside Config
}

bool CXmlConfig::AlignRadialApps(QDomDocument& document, QDomElement appSet,
                                 const DEVICEXMLDATA& root)
{
    const qsizetype wanted = root.radialConfigs.size();
    if (appSet.isNull()) {
        if (wanted == 0)
            return true;
        qDebug() << "radial menu holds no AppSet: copyAppNode RadialTemplate App failed";
        return false;
    }
    // The App elements paired with the records by position. An App whose path does not fit
    // the records was passed over by the loader: it takes no position and stays as it is.
    QList<QDomElement> paired;
    for (QDomElement app = XmlRecordReader::FirstEntry(appSet); !app.isNull();
         app = XmlRecordReader::NextEntry(app)) {
        const QString path = XmlElementText::Text(app.firstChildElement(kRadialPath));
        if (RecordTextFits(sizeof(RADIALAPPCONFIG::path), path))
            paired.append(app);
    }
    qDebug() << "APPS Num:" << paired.size() << wanted;
    while (paired.size() > wanted)
        appSet.removeChild(paired.takeLast());
    if (wanted > paired.size()) {
        if (paired.isEmpty()) {
            QDomNode app;
            QDomElement appended;
            if (GetTemplateNode(QStringLiteral("RadialTemplate"), QStringLiteral("App"), document,
                                app)) {
                appended = appSet.appendChild(app).toElement();
            }
            if (appended.isNull()) {
                qDebug() << "copyAppNode RadialTemplate App failed";
                return false;
            }
            paired.append(appended);
        }
        const QDomElement model = paired.first();
        while (paired.size() < wanted)
            paired.append(appSet.appendChild(model.cloneNode(true)).toElement());
    }

    // App i holds the record at position i of the path order.
    int position = 0;
    auto it = root.radialConfigs.cbegin();
    QDomElement whole;   // the template's App, fetched once when an App lacks elements
    for (QDomElement app : std::as_const(paired)) {
        AppElementFill fill(whole,
                            [&] { return TemplateApp(QStringLiteral("RadialTemplate"), document); });
        AddMissingRadialParts(app, *it.value(), fill);
        fill.Report(QStringLiteral("radial menu"), it.key());
        XmlElementText::SetAttribute(app, QStringLiteral("id"), position++);
        for (QDomElement pathElement = app.firstChildElement(kRadialPath); !pathElement.isNull();
             pathElement = pathElement.nextSiblingElement(kRadialPath)) {
            SetElementString(document, pathElement, it.key());
        }
        WriteRadialConfig(document, app, *it.value());
        ++it;
    }
    return true;
}
