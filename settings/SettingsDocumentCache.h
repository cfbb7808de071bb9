#pragma once

// A settings file's parsed document, kept between the store's operations for as long as the
// file holds the bytes the document stands for.
//
// Parsing is the dearest step of the store (tens of milliseconds for a config.xml with many
// applications), and every operation reads the file. So every operation still reads the
// file's bytes, but parses them only when they differ from the bytes the kept document was
// parsed from or last written as: an edit from outside, of any byte at any time, makes the
// next operation parse the file again, and the edit is what that operation works on.
//
// The document an operation receives for change is the kept one itself (a QDomDocument is a
// shared handle). From then on the cache does not trust it: it is kept again only when it is
// written (Written, with the bytes written) or its holder says it changed nothing
// (Unchanged); an operation that changed it and then failed leaves it untrusted, and the next
// operation parses the file. A written document is kept only when parsing the written bytes
// would give the same document: the bytes hold the whole document (no character was left
// out) and SurvivesRoundTrip; else the next operation parses them.
//
// Nodes handed out belong to the document handed out, whose handle the operation holds: a
// document the cache lets go stays alive while anyone still holds it.

#include "settings/ByteSlices.h"
#include "settings/XmlSectionScan.h"
#include "settings/XmlSectionTexts.h"

#include <QByteArray>
#include <QDomDocument>

class QIODevice;

#include <memory>
#include <optional>
#include <vector>

class SettingsDocumentCache {
public:
    // What the receiver of a document may do with it.
    enum class Use { ReadOnly, Change };

    // The kept document for the file's bytes: true, with document set, when a document is
    // kept for exactly these bytes and no one holds it for change; a Change use then holds it.
    bool Take(const QByteArray& fileBytes, QDomDocument& document, Use use);
    // The same for the content of file from its position on, compared in pieces as it is read:
    // no copy of the whole file is made. False also when reading fails; the file's position is
    // then anywhere.
    bool Take(QIODevice& file, QDomDocument& document, Use use);
    // Keeps document, just parsed from fileBytes, in place of what was kept. sections: the
    // sections of fileBytes whose text is what the writer writes (XmlSectionScan), which the
    // document's first write then takes as they stand rather than writing them afresh.
    void Keep(const QDomDocument& document, const QByteArray& fileBytes, Use use,
              std::vector<XmlSectionScan::Section> sections = {});
    // document was written to the file as bytes; wholeDocument: no character of it was left
    // out. The kept document is kept with them (when it survives the round trip); any other
    // document was made elsewhere and the cache lets go of what it kept. survives: what
    // SurvivesRoundTrip gives for document, when the writer already found it out on its walk.
    void Written(const QDomDocument& document, const ByteSlices& bytes, bool wholeDocument,
                 std::optional<bool> survives = std::nullopt);
    // Builds the kept document's sections that a parse left unbuilt (XmlSectionScan::
    // LeaveSectionsUnbuilt) from their text: true when the document is whole now. False when a
    // section could not be built: the document is then not to be used (Clear).
    bool BuildSections();
    // The same for what an operation on one device reads (its load or its save): the parts
    // outside Config and the first of Config's children tagged deviceTag (none when none is).
    // The other devices may stay unbuilt, to be built by the next operation that reads them or
    // by a write that does not take them as their text (one that names that device as the
    // one it changed, or changes no device, takes them so).
    bool BuildSectionsOf(const QString& deviceTag);
    // The tag of the first element child of element, a device of the kept document: as its
    // text has it while it is unbuilt. Null when it is built or not of the kept document (read
    // it from the element); an unbuilt one whose text does not tell is built, and null.
    std::optional<QString> FirstChildTagOfUnbuilt(const QDomDocument& document,
                                                  const QDomElement& element);
    // The holder of the kept document (for change) changed nothing in it.
    void Unchanged(const QDomDocument& document);
    // Lets go of the kept document. When it is held for change, its devices still unbuilt are
    // built first: its holder has it whole.
    void Clear();
    // The texts of the kept document's sections from its last write, for its next write; null
    // (and they are forgotten) when document is not the kept one.
    XmlSectionTexts* SectionTexts(const QDomDocument& document);
    // What a load read from App elements of a device of the kept document
    // (XmlSectionTexts::KeepReadRecords); nothing when document is not the kept one.
    void KeepReadRecords(const QDomDocument& document, const QDomNode& section,
                         std::vector<XmlSectionTexts::EntryRecord> records);

    // Whether parsing the document's own serialisation gives the same tree again, characters
    // XML cannot hold aside (the writer leaves them out): false when it holds a text node
    // that is empty or only white space (the parser drops it), text next to text (read back
    // as one node), a CDATA section or text with the CDATA end marker, a comment with "--",
    // a carriage return where it is written as it is, text right after a processing
    // instruction (the instruction's line end joins it), or any node other than elements,
    // attributes, text, CDATA, comments and processing instructions. Attributes are not
    // looked at: every value is written escaped and reads back as it was.
    static bool SurvivesRoundTrip(const QDomDocument& document);
    // The rule of SurvivesRoundTrip for one node (not an attribute); previousIsText: its
    // previous sibling is text or CDATA.
    static bool NodeSurvives(const QDomNode& node, bool previousIsText);

private:
    bool IsKept(const QDomDocument& document) const;
    // Builds the unbuilt sections of a kept document held for change before their text goes.
    void BuildBeforeLettingGo();

    QDomDocument m_Document;
    ByteSlices m_Bytes;   // the file's bytes, as read or written
    std::unique_ptr<char[]> m_ReadBuffer;   // for Take from a file
    bool m_bHeldForChange = false;
    // After the document: destroyed first, as its nodes must not outlive their document.
    XmlSectionTexts m_Sections;
};
