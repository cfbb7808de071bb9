// CXmlConfig: reading the radial menu (the Radial element under RadialConfig) into the radial
// part of a device's settings root.

#include "settings/CXmlConfig.h"

#include "settings/ConfigSections.h"
#include "settings/DeviceConfigLoad.h"
#include "settings/XmlElementText.h"
#include "settings/XmlRecordReader.h"

#include <QDebug>

#include <memory>

namespace {

using RadialReader = XmlRecordReader;

// This is also the extent of the array references that ReadSectors takes, so an Item array of
// another length would not compile there.
constexpr int kSectorCount = 8;
constexpr int kLastRadialSet = 2;   // cID: the set 0..2 in force

const QString kRadial = QStringLiteral("Radial");
const QString kLoadRadialK = QStringLiteral("K");
const QString kSet = QStringLiteral("Set");
const QString kLock = QStringLiteral("lock");

// The entries of element (its child nodes, any tag, at most eight) into the sectors: id,
// Actid, lock and the text when it is not empty. base gives each sector's starting value.
void ReadSectors(const QDomElement& element, RADIALITEMDATA (&items)[kSectorCount],
                 const RADIALITEMDATA (*base)[kSectorCount] = nullptr)
{
    // The count passed here keeps i within items, however many children the element has. A sector
    // is matched by position: the third entry fills items[2].
    RadialReader::ForEachEntry(element, kSectorCount, [&](int i, const QDomElement& entry) {
        RADIALITEMDATA& item = items[i];
        // The base is copied before the entry is read, because reading it with Keeps leaves the
        // text alone when the entry's own is empty. The copy is made per entry: with five entries,
        // sectors 0 to 4 start from base, while 5 to 7 get nothing from it and stay as they were
        // in items.
        if (base)
            item = (*base)[i];
        RadialReader::ReadKeyFunction(entry, item.func, RadialReader::EmptyText::Keeps);
        item.lock = RadialReader::FlagAttribute(entry, kLock);
    });
}

// Visits the direct children with this tag, in document order. A null parent has no children, so
// an absent element needs no check by the caller. The next sibling is looked up after the visit,
// so visit must not take the child out of the tree.
template <class Visit>
void ForEachChild(const QDomNode& parent, const QString& tag, Visit visit)
{
    for (QDomElement child = parent.firstChildElement(tag); !child.isNull();
         child = child.nextSiblingElement(tag)) {
        visit(child);
    }
}

// Fills current in place and passes no base to ReadSectors, so whatever the element does not
// mention keeps the value current already holds. If there are several K elements, each is read
// over the one before, and the last cID stays.
void ReadCurrentSet(const QDomNode& currentSet, RADIALAPPCONFIG& current)
{
    ForEachChild(currentSet, kLoadRadialK, [&](const QDomElement& keys) {
        current.cID = RadialReader::RangeAttribute(keys, QStringLiteral("cID"), 0, kLastRadialSet, 0);
        ForEachChild(keys, kSet, [&](const QDomElement& setElement) {
            // The record is chosen by the id attribute, not by the position of the Set element, so
            // sets may come in any order and two with the same id write to the same record.
            RADIALSETDATA* set = RecordAt(current.Set, RadialReader::NumberAttribute(setElement,
                                                                          QStringLiteral("id")));
            // An id without a record skips this Set alone; the return leaves the lambda, and the
            // next Set is still read.
            if (!set)
                return;
            set->lock = RadialReader::FlagAttribute(setElement, kLock);
            const QString name = setElement.attribute(QStringLiteral("name"));
            // A missing and an empty name look the same here, and both leave the present name in
            // place.
            if (!name.isEmpty())
                SetRecordText(set->name, name);
            ReadSectors(setElement, set->Item);
        });
    });
}

// One App of the AppSet; its sectors start from those of the current configuration.
std::unique_ptr<RADIALAPPCONFIG> ReadRadialApp(const QDomElement& app,
                                               const RADIALAPPCONFIG& current)
{
    // The record starts as zero, so sets the App does not list stay zero; they are not filled from
    // the current configuration. The caller receives ownership.
    auto config = NewZeroRecord<RADIALAPPCONFIG>();
    for (QDomElement child = app.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        if (child.tagName() == QLatin1String("path")) {
            SetRecordText(config->path, XmlElementText::Text(child));
        } else if (child.tagName() == kLoadRadialK) {
            config->cID = RadialReader::RangeAttribute(child, QStringLiteral("cID"), 0,
                                                 kLastRadialSet, 0);
            ForEachChild(child, kSet, [&](const QDomElement& setElement) {
                // The number is kept in s because it indexes two arrays: the App's own sets and,
                // further down, those of current.
                const qint16 s = RadialReader::NumberAttribute(setElement, QStringLiteral("id"));
                RADIALSETDATA* set = RecordAt(config->Set, s);
                // This test must come before current.Set[s] is used. Both Set arrays belong to the
                // same record type, so an s that has a record in config is also a valid index into
                // current.
                if (!set)
                    return;
                set->lock = RadialReader::FlagAttribute(setElement, kLock);
                // Each sector starts as a copy of the sector at the same place in the same set of
                // current. For id 1, an entry at position 2 with empty text keeps the text of
                // current.Set[1].Item[2], but its lock still comes from the entry itself.
                ReadSectors(setElement, set->Item, &current.Set[s].Item);
            });
        }
    }
    return config;
}

} // namespace

// First completes the document, so that RadialConfig and a Radial element exist, and then reads
// the default set, the current set and the Apps in that order. It returns false only when the
// Radial element is missing and the template cannot supply it.
bool CXmlConfig::ReadRadialConfig(QDomDocument& document, const QDomElement& config,
                                  const DEVICEXMLDATA& root, DeviceConfigLoad& load)
{
    QDomElement radialConfig = ConfigSections::RadialConfig(config);
    if (radialConfig.isNull()) {
        // Without its own element the radial menu could be neither read nor saved.
        qDebug() << "config.xml holds no RadialConfig: added";
        // A QDomElement is a handle to a shared node, so what is appended to radialConfig further
        // down lands in the document too. The new element is empty, which makes the search below
        // fail and brings in the template.
        radialConfig = document.createElement(QStringLiteral("RadialConfig"));
        config.parentNode().insertAfter(radialConfig, config);
        load.marks.documentChanged = true;
    }

    bool found = false;
    // The loop ends at the first Radial element, so the tags logged are those up to and including
    // it.
    for (QDomElement child = radialConfig.firstChildElement(); !child.isNull() && !found;
         child = child.nextSiblingElement()) {
        qDebug().noquote() << child.tagName();
        found = child.tagName() == kRadial;
    }
    if (!found) {
        QDomNode radial;
        if (!GetTemplateNode(QStringLiteral("RadialTemplate"), kRadial, document, radial))
            return false;
        radialConfig.appendChild(radial);
        load.marks.documentChanged = true;
    }

    // Started only after the template step, so a failure there returns before a radial part is
    // begun. The parts are likewise looked up after the append, so they can include what the
    // template brought in.
    DeviceConfigLoad::RadialPart& radial = load.StartRadial(root);
    const RadialParts parts = ConfigSections::Radial(radialConfig);
    const QString name = parts.radial.attribute(QStringLiteral("name"));
    if (!name.isEmpty())
        SetRecordText(radial.Default.name, name);

    // Every K starts again at sector 0, so a second K would overwrite the sectors of the first.
    ForEachChild(parts.defaultSet, kLoadRadialK, [&](const QDomElement& keys) {
        ReadSectors(keys, radial.Default.Item);
    });
    // Has to run before the App loop, since ReadRadialApp takes its starting sectors from
    // radial.Current.
    ReadCurrentSet(parts.currentSet, radial.Current);

    const QDomElement& appSet = parts.appSet;
    qDebug().noquote() << "APPS Num:" << appSet.childNodes().count() << appSet.nodeName();
    bool first = true;
    for (QDomElement app = appSet.firstChildElement(); !app.isNull();
         app = app.nextSiblingElement()) {
        // The path is read ahead of the rest so that a refused App is skipped before a record is
        // allocated for it. The size passed along is that of the path field it will be stored in.
        const QString path = XmlElementText::Text(app.firstChildElement(QStringLiteral("path")));
        if (!AcceptAppPath(path, sizeof(RADIALAPPCONFIG::path)))
            continue;
        // The flag serves the log alone: the message appears once, at the first accepted App.
        if (first) {
            qDebug() << "stAppConfigPtr init";
            first = false;
        }
        // A second App of the same path takes the first one's place.
        load.AddRadialConfig(ReadRadialApp(app, radial.Current));
    }
    // An AppSet that is empty, or whose Apps were all refused, still counts as success.
    return true;
}
