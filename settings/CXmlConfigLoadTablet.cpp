// CXmlConfig: reading the section of a pen tablet or pen display (Tablet or DisplayTablet)
// into its TABLETXMLDATA, with the per-application sets of every registered application.

#include "settings/CXmlConfig.h"

#include "settings/CGlobalData.h"
#include "settings/ConfigSections.h"
#include "settings/DeviceConfigLoad.h"
#include "settings/SettingsLanguage.h"
#include "settings/WrittenRecord.h"
#include "settings/XmlElementText.h"
#include "settings/XmlRecordReader.h"

#include <QDebug>

#include <memory>

namespace {

using Reader = XmlRecordReader;

// Screen mapping ids: 0 all displays, 1..N a monitor (N at most 9), N + 1 a portion.
constexpr int kLastScreenMappingId = DisplaySwitchTable::kRecordCount;
constexpr int kLastOrientation = 3;
// Bounds the index into t.PictureFiles, so that array must have at least this many records.
constexpr int kPictureCount = 4;

// The three rule sets differ in two ways: an empty text clears in the default set but is kept in
// the current and application sets, and the two flags are reversed for applications.
const Reader::TabletSetRules kDefaultSetRules{ Reader::EmptyText::Clears, true, false };
const Reader::TabletSetRules kCurrentSetRules{ Reader::EmptyText::Keeps, true, false };
const Reader::TabletSetRules kAppRules{ Reader::EmptyText::Keeps, false, true };

// Numbered as remotes are: the first device of its kind keeps the plain name, the second
// gets 2, the third 3. passed counts the device elements of the kind before this one.
QString NumberedName(const QString& text, const QString& separator, int passed)
{
    // With an empty separator, "Pen Tablet" and passed 2 give "Pen Tablet3"; with "_", "Pen
    // Display Alto" and passed 1 give "Pen Display Alto_2".
    return passed >= 1 ? text + separator + QString::number(passed + 1) : text;
}

// The name of a pen device whose section has none.
QString DefaultTabletName(int type, const DeviceConfigLoad::PassedCounts& passed)
{
    if (DeviceType::isPenDisplay(type)) {
        // One label serves all pen displays, so the language text is fetched without a fallback
        // first: an empty result selects a fixed name by type, and a found one is adapted below.
        QString text = SettingsLanguage::Text(QStringLiteral("Preference.DisplayNameLabel"));
        if (text.isEmpty()) {
            text = type == DeviceType::Display16 ? QStringLiteral("Pen Display Basso")
                                                 : QStringLiteral("Pen Display Alto");
        } else if (type == DeviceType::Display16) {
            // Turns the shared label into the name for Display16. A translation that does not
            // contain "Alto" passes through unchanged.
            text.replace(QLatin1String("Alto"), QLatin1String("Basso"));
        }
        return NumberedName(text, QStringLiteral("_"), passed.displays);
    }
    QString key = QStringLiteral("Common.PenTablet");
    QString fallback = QStringLiteral("Pen Tablet");
    // Type numbers three apart share a name, such as 16 and 19. Types not listed keep the general
    // key and fallback set above.
    switch (type) {
    case 16: case 19:
        key = QStringLiteral("Common.PenTabletTango");
        fallback = QStringLiteral("Pen Tablet Tango");
        break;
    case 17: case 20:
        key = QStringLiteral("Common.PenTabletPico");
        fallback = QStringLiteral("Pen Tablet Pico");
        break;
    case 18: case 21:
        key = QStringLiteral("Common.PenTabletVireo");
        fallback = QStringLiteral("Pen Tablet Vireo");
        break;
    default:
        break;
    }
    // One counter serves all tablet types, so the number does not restart per model: type 16 with
    // one tablet before it becomes "Pen Tablet Tango2", even if that earlier one was of type 17.
    return NumberedName(SettingsLanguage::TextOr(key, fallback), QString(), passed.tablets);
}

qint16 TextNumber(const QDomElement& element)
{
    return Reader::Number(XmlElementText::Text(element));
}

quint8 TextFlag(const QDomElement& element)
{
    // Any number other than 0 counts as set, so 2 and -1 are both stored as 1.
    return TextNumber(element) != 0 ? 1 : 0;
}

// A float attribute truncated to a 16-bit field; what does not fit (or is no number) gives 0.
qint16 TruncatedAttribute(const QDomElement& element, const QString& name)
{
    const float value = Reader::FloatAttribute(element, name);
    // The limits lie just outside the 16-bit range because the cast drops the fraction: 32767.9
    // still gives 32767 and -32768.5 gives -32768. The test is written as a negated range so that
    // NaN, which fails every comparison, also ends in 0. Casting a float that does not fit would
    // be undefined behaviour.
    if (!(value > -32769.0f && value < 32768.0f))
        return 0;
    return static_cast<qint16>(value);
}

// Hands each direct child element to visit together with its tag, in document order. A null parent
// gives no visits, so a section part that is absent leaves its fields untouched.
template <class Visit>
void ForEachChildElement(const QDomNode& parent, Visit visit)
{
    for (QDomElement child = parent.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        visit(child.tagName(), child);
    }
}

// Each value is the text of its own child element. A field whose element is absent keeps what the
// record held before.
void ReadHardware(const QDomNode& hardware, TABLETXMLDATA& t)
{
    ForEachChildElement(hardware, [&](const QString& tag, const QDomElement& child) {
        if (tag == QLatin1String("DeviceRingNum"))
            t.DeviceRingNum = TextNumber(child);
        else if (tag == QLatin1String("DeviceKeyNum"))
            t.DeviceKeyNum = TextNumber(child);
        else if (tag == QLatin1String("DeviceControl"))
            t.DeviceControl = TextNumber(child);
        else if (tag == QLatin1String("DeviceTrackPad"))
            t.DeviceTrackPad = TextNumber(child);
    });
}

// Children X, Y, W, H (by tag) of ScreenMapping or TabletPannel, prefixed by letter.
void ReadRectangle(const QDomElement& element, QChar letter, int16_t& x, int16_t& y,
                   int16_t& w, int16_t& h)
{
    // The letter and the axis form the tag: with S the children are SX, SY, SW and SH. The order
    // must match that of fields below, since both arrays are used with the same index.
    const QString tags[] = { QString(letter) + QLatin1Char('X'), QString(letter) + QLatin1Char('Y'),
                             QString(letter) + QLatin1Char('W'), QString(letter) + QLatin1Char('H') };
    int16_t* fields[] = { &x, &y, &w, &h };
    ForEachChildElement(element, [&](const QString& tag, const QDomElement& child) {
        for (int i = 0; i < 4; ++i) {
            // A rectangle may be partial: a side without an element keeps its value, and if a tag
            // is repeated the last one counts.
            if (tag == tags[i])
                *fields[i] = TextNumber(child);
        }
    });
}

void ReadPictureFiles(const QDomElement& element, TABLETXMLDATA& t)
{
    Reader::ForEachEntry(element, kPictureCount, [&](int i, const QDomElement& picture) {
        PICTUREFILEDATA& data = t.PictureFiles[i];
        // The four values are written as floats and stored whole, with the fraction dropped: 12.7
        // becomes 12.
        data.X = TruncatedAttribute(picture, QStringLiteral("X"));
        data.Y = TruncatedAttribute(picture, QStringLiteral("Y"));
        data.W = TruncatedAttribute(picture, QStringLiteral("W"));
        data.H = TruncatedAttribute(picture, QStringLiteral("H"));
    });
}

void ReadColorSet(const QDomElement& element, TABLETXMLDATA& t)
{
    // The mode is an attribute of ColorSet itself, while the colour values sit in child elements.
    // A child that is absent leaves its group of fields as it was.
    t.ColorSetMode = Reader::NumberAttribute(element, QStringLiteral("mode"));
    ForEachChildElement(element, [&](const QString& tag, const QDomElement& child) {
        if (tag == QLatin1String("RGB")) {
            t.RgbR = Reader::NumberAttribute(child, QStringLiteral("R"));
            t.RgbG = Reader::NumberAttribute(child, QStringLiteral("G"));
            t.RgbB = Reader::NumberAttribute(child, QStringLiteral("B"));
        } else if (tag == QLatin1String("BCG")) {
            t.BcgB = Reader::NumberAttribute(child, QStringLiteral("B"));
            t.BcgC = Reader::NumberAttribute(child, QStringLiteral("C"));
            // G is the one value of this group read as a float; B and C are whole numbers.
            t.BcgG = Reader::FloatAttribute(child, QStringLiteral("G"));
        } else if (tag == QLatin1String("Temperature")) {
            t.Temperature = TextNumber(child);
        } else if (tag == QLatin1String("Notes")) {
            t.ColorSetNotes = XmlElementText::Text(child);
        }
    });
}

// The pen flag of Preference whose tag is tag; null for other tags.
uint8_t* PenDisableFlag(const QString& tag, TABLETXMLDATA& t)
{
    // The table pairs a tag with a pointer to a member, so applying it to t yields the address of
    // that field in this very record. The caller writes through the pointer, which is valid as
    // long as t is.
    for (const auto& flag : Reader::kPenDisableFlags) {
        if (tag == QLatin1String(flag.tag))
            return &(t.*flag.field);
    }
    return nullptr;
}

} // namespace

// Returns false only when load has no tablet record to give, before anything is read. After that,
// missing parts of the section do not make it fail.
bool CXmlConfig::ReadTabletSection(const QDomElement& device, const DEVICEXMLDATA& root,
                                   DeviceConfigLoad& load)
{
    TABLETXMLDATA* tablet = load.StartTablet(root);
    if (!tablet) {
        qDebug() << "no tablet record to load into";
        return false;
    }
    SetRecordText(tablet->key, load.Key());
    qDebug().noquote() << "find the xml Config:" << device.tagName();

    const TabletSectionParts parts = ConfigSections::Tablet(device);
    const QDomElement& sectionElement = parts.section;
    QString name = sectionElement.attribute(QStringLiteral("name"));
    if (name.isEmpty())
        name = DefaultTabletName(load.Type(), load.passed);
    SetRecordText(tablet->name, name, TabletNameMaxCharacters);
    SetRecordText(tablet->notes, sectionElement.attribute(QStringLiteral("notes")),
                  TabletNotesMaxCharacters);

    ReadHardware(parts.hardware, *tablet);
    // This state is not read from the section but starts at 0 with each load.
    tablet->bDisplaySwitched = 0;
    ReadTabletPreference(parts.preference, *tablet);
    Reader::ReadTabletSet(parts.defaultSet, tablet->DefaultConfig, kDefaultSetRules);
    // The current set has to be read before AddMissingTabletApps, which copies it for applications
    // that have no profile.
    Reader::ReadTabletSet(parts.currentSet, tablet->CurrentConfig, kCurrentSetRules);
    // Comes before the step that adds missing applications, which looks up the records made here
    // and passes over their paths.
    ReadTabletApps(device, parts.appSet, *tablet);
    AddMissingTabletApps(load);
    return true;
}

// Dispatches on the tag of each child, so the order of the elements does not matter. Some settings
// are split between the element's text and its attributes, and one value, the display switch mask,
// goes to SetDisplaySwitchMask rather than into t.
void CXmlConfig::ReadTabletPreference(const QDomNode& preference, TABLETXMLDATA& t)
{
    qDebug().noquote() << " tagName:" << preference.nodeName();
    // With no entry to read, the method leaves before the factors below are set, and t stays
    // exactly as it was.
    if (Reader::FirstEntry(preference).isNull())
        return;
    // Set ahead of the loop so that a preference without an SC element ends with factors of 1.
    // Setting them afterwards would overwrite what SC supplied.
    t.fKX = t.fKY = t.fXLC = t.fYLC = 1.0f;
    ForEachChildElement(preference, [&](const QString& tag, const QDomElement& child) {
        if (tag == QLatin1String("ScreenMapping")) {
            t.ScreenMappingId = Reader::RangeAttribute(child, QStringLiteral("id"), 0,
                                                       kLastScreenMappingId, 0);
            // A missing or non-numeric attribute converts to 0, and that mask is then applied.
            // Without a ScreenMapping element the call is not made at all.
            SetDisplaySwitchMask(child.attribute(QStringLiteral("DisbleChangeScreen")).toUInt());
            ReadRectangle(child, QLatin1Char('S'), t.SX, t.SY, t.SW, t.SH);
        } else if (tag == QLatin1String("TabletPannel")) {
            t.Orientation = Reader::RangeAttribute(child, QStringLiteral("Orientation"), 0,
                                                   kLastOrientation, 0);
            t.TabletPannelId = Reader::NumberAttribute(child, QStringLiteral("id"));
            ReadRectangle(child, QLatin1Char('T'), t.TX, t.TY, t.TW, t.TH);
        } else if (tag == QLatin1String("DisableInfo")) {
            t.DisableInfo = TextNumber(child);
        } else if (tag == QLatin1String("DisablePressure")) {
            t.DisablePressure = TextNumber(child);
        } else if (tag == QLatin1String("DisableQuickKey")) {
            // The element's text is the setting itself and the attribute a second one, so both are
            // replaced together. The text is stored as a number here, not reduced to 0 or 1 as
            // TextFlag does.
            t.DisableQuickKey = TextNumber(child);
            t.RotateDisableKey = Reader::NumberAttribute(child, QStringLiteral("RotateDisableKey"));
        } else if (tag == QLatin1String("LargePen_RelativeCoords")) {
            // The text switches the mode on or off and Speed is stored beside it, whether or not
            // the mode is on.
            t.LargePen_RelativeCoords = TextFlag(child);
            t.LargePen_RelativeCoordsSpeed = Reader::NumberAttribute(child, QStringLiteral("Speed"));
        } else if (tag == QLatin1String("ThinPen_RelativeCoords")) {
            t.ThinPen_RelativeCoords = TextFlag(child);
            t.ThinPen_RelativeCoordsSpeed = Reader::NumberAttribute(child, QStringLiteral("Speed"));
        } else if (uint8_t* flag = PenDisableFlag(tag, t)) {
            *flag = TextFlag(child);
        } else if (tag == QLatin1String("PictureFiles")) {
            ReadPictureFiles(child, t);
        } else if (tag == QLatin1String("PenOffSet")) {
            t.PenOffSet = TextNumber(child);
            t.PenOffSetX = Reader::NumberAttribute(child, QStringLiteral("X"));
            t.PenOffSetY = Reader::NumberAttribute(child, QStringLiteral("Y"));
        } else if (tag == QLatin1String("ColorSet")) {
            ReadColorSet(child, t);
        } else if (tag == QLatin1String("SC")) {
            // SC replaces all four factors at once. An attribute missing from it does not keep the
            // 1.0 set above, but takes what FloatAttribute returns for it.
            t.fKX = Reader::FloatAttribute(child, QStringLiteral("fKX"));
            t.fKY = Reader::FloatAttribute(child, QStringLiteral("fKY"));
            t.fXLC = Reader::FloatAttribute(child, QStringLiteral("fXLC"));
            t.fYLC = Reader::FloatAttribute(child, QStringLiteral("fYLC"));
        }
    });
}

// Builds one record per registered App element, passes its ownership to tablet and keeps the
// written form of each for the configuration cache.
void CXmlConfig::ReadTabletApps(const QDomElement& device, const QDomNode& appSet,
                                TABLETXMLDATA& tablet)
{
    qDebug() << "confAppSize :" << appSet.childNodes().count() << "globalAppSize:"
             << CGlobalData::g_Applist.size();
    std::vector<XmlSectionTexts::EntryRecord> read;
    for (const auto& [app, path] : RegisteredApps(appSet)) {
        // All zero as InitTabletAppConfig leaves it; only the pages written below are touched.
        auto config = NewZeroRecord<TABLETAPPCONFIG>();
        SetRecordText(config->path, path);
        Reader::ReadTabletSet(app, *config, kAppRules);
        // Of the element alone: it reads back as this record, light included, whoever saves.
        read.emplace_back(app, WrittenRecord::Tablet(*config, WrittenRecord::Light::Written));
        // Last in the loop because the move empties config; the path, the set and the written form
        // above all need the record.
        AddAppConfig(tablet, std::move(config));
    }
    // Runs after all elements are read and before AddMissingTabletApps, so the cache gets forms of
    // records that stem from an App element and of no others.
    m_ConfigCache.KeepReadRecords(device.ownerDocument(), device, std::move(read));
}

// Fills the gaps left by ReadTabletApps: a listed application without a record gets its profile
// or, failing that, a copy of the current set. StartTablet must have succeeded on this load, as
// the record is dereferenced unchecked.
void CXmlConfig::AddMissingTabletApps(DeviceConfigLoad& load)
{
    TABLETXMLDATA& tablet = *load.Tablet();
    // The device kind is the same for the whole load, so it is worked out once and passed to each
    // profile load.
    const bool display = DeviceType::isPenDisplay(load.Type());
    for (const QString& path : std::as_const(CGlobalData::g_Applist)) {
        if (FindAppConfig(tablet, path) || !AcceptAppPath(path, sizeof(TABLETAPPCONFIG::path)))
            continue;
        auto config = NewZeroRecord<TABLETAPPCONFIG>();
        // The fallback assigns the complete record, which also wipes anything a failed profile
        // load left in it.
        if (!LoadTabletAppProfile(AppBaseName(path), m_strAppsDir, config.get(), display))
            *config = tablet.CurrentConfig;
        // Path and next are set after either source has filled the record, since a copy of
        // CurrentConfig brings its own values for both. A next pointer left over would tie the new
        // record to a list it does not belong to.
        SetRecordText(config->path, path);
        config->next = nullptr;
        AddAppConfig(tablet, std::move(config));
        load.marks.tabletRecordsAdded = true;
    }
}
