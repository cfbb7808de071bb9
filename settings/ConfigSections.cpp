/*
 * Names the parts of a section by child order: each section method takes the first entry of its
 * argument, and TakeEntries walks that entry's own entries into the struct's fields, so outside
 * RadialConfig no tag is compared.
 */
#include "settings/ConfigSections.h"

#include "settings/XmlRecordReader.h"

namespace {

using SectionReader = XmlRecordReader;

// Fills parts[0..count) with the entries of parent, in order.
template <int N>
void TakeEntries(const QDomElement& parent, QDomElement* const (&parts)[N])
{
    QDomElement entry = SectionReader::FirstEntry(parent);
    for (QDomElement* part : parts) {
        *part = entry;
        entry = SectionReader::NextEntry(entry);
    }
}

} // namespace

TabletSectionParts ConfigSections::Tablet(const QDomElement& device)
{
    TabletSectionParts p;
    p.section = SectionReader::FirstEntry(device);
    // The list order must match the file's: with four entries, appSet stays null and
    // SaveTabletPart appends an AppSet.
    TakeEntries(p.section, { &p.hardware, &p.preference, &p.defaultSet, &p.currentSet,
                             &p.appSet });
    return p;
}

RemoteSectionParts ConfigSections::Remote(const QDomElement& device)
{
    RemoteSectionParts p;
    p.section = SectionReader::FirstEntry(device);
    TakeEntries(p.section, { &p.defaultSet, &p.currentSet, &p.appSet });
    return p;
}

QDomElement ConfigSections::RadialConfig(const QDomElement& config)
{
    const QDomElement next = config.nextSiblingElement();
    const QString tag = next.tagName();
    // Without a radial menu, Config's next sibling can be one of these, which Radial would
    // otherwise take apart as a menu; with no sibling the tag is empty and the null element is
    // returned below.
    if (tag == QLatin1String("AppList") || tag == QLatin1String("AppListNotes")
        || tag == QLatin1String("FileNotes")) {
        return QDomElement();
    }
    return next;
}

RadialParts ConfigSections::Radial(const QDomElement& radialConfig)
{
    RadialParts p;
    p.radial = SectionReader::FirstEntry(radialConfig);
    TakeEntries(p.radial, { &p.defaultSet, &p.currentSet, &p.appSet });
    return p;
}
