#pragma once

// The parts of config.xml that the loaders and the savers find by position (the numbered
// slots of the file's outline), found here once for both. A position counts element children
// only (XmlRecordReader::NextEntry), so a comment between two parts moves none of them. A
// part the file lacks is a null element.

#include <QDomElement>

// A pen tablet's or pen display's section and its five parts.
struct TabletSectionParts {
    QDomElement section;      // Tablet or DisplayTablet: the device element's first entry
    QDomElement hardware;     // the section's entries 1 to 5
    QDomElement preference;
    QDomElement defaultSet;
    QDomElement currentSet;
    QDomElement appSet;
};

// A remote's section and its three parts.
struct RemoteSectionParts {
    QDomElement section;      // Remote: the device element's first entry
    QDomElement defaultSet;   // the section's entries 1 to 3
    QDomElement currentSet;
    QDomElement appSet;
};

// The radial menu and its three parts.
struct RadialParts {
    QDomElement radial;       // RadialConfig's first entry
    QDomElement defaultSet;   // the Radial's entries 1 to 3
    QDomElement currentSet;
    QDomElement appSet;
};

class ConfigSections {
public:
    static TabletSectionParts Tablet(const QDomElement& device);
    static RemoteSectionParts Remote(const QDomElement& device);
    // RadialConfig: the next sibling element of Config, unless that is one of the document
    // element's sections found by tag (AppList, AppListNotes, FileNotes); null then.
    static QDomElement RadialConfig(const QDomElement& config);
    static RadialParts Radial(const QDomElement& radialConfig);
};
