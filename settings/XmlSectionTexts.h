#pragma once

// The written text of a settings document's sections (the element children of one element:
// the devices under Config), kept from one write of the document to its next.
//
// A save changes one device, and the devices of a config.xml with many applications are each
// hundreds of kilobytes of text: a save that names the one section it changed has the writer
// write that section afresh and take the others' text from the write before, as slices of the
// UTF-8 bytes written (or read) then. Whoever names a section vouches that nothing else in the
// document changed since its last write; a write that names none writes every section afresh.
// Sections are known by node (a kept node stays the same node while anyone holds it), so a
// section removed or replaced, or a node of another document, is never taken for a kept one.
// The element children beside the sections' parent (the application list, its notes and the
// radial menu beside Config) are kept too: a save that names a changed section changed
// nothing outside the sections either, and takes their text from the write before.
//
// Inside the section a save changes, a device with many applications is mostly their App
// elements, of which a save changes few, and its other parts (its current set, preferences,
// default set) are mostly what the save did not touch either. The elements kEntryLevels below
// the section (the Apps of its AppSet, the entries of its other parts) are its entries: the
// write keeps the text of every entry of the section it writes, so that the section's text is
// several slices, and the caller may name the entries it vouches did not change (their
// settings were written into them and none differed, or nothing was written into them): the
// next write takes their text from the write before. An entry not vouched for is written
// afresh. A device built from the file's text knows the text of its entries from the build.

#include "settings/ByteSlices.h"
#include "settings/XmlDocumentBuilder.h"

#include <QByteArray>
#include <QDomNode>

#include <optional>
#include <utility>
#include <vector>

class XmlSectionTexts {
public:
    // What the writer kept of one section.
    struct Section {
        Section() = default;
        Section(const Section&) = default;
        Section& operator=(const Section&) = default;
        // QDomNode has a copy only, which takes a reference and cannot fail: moved, not
        // copied, when a vector of them grows.
        Section(Section&&) noexcept = default;
        Section& operator=(Section&&) noexcept = default;
        ~Section() = default;

        QDomNode node;
        int depth = 0;
        bool previousText = false; // the neighbours it was written between
        bool nextText = false;
        ByteSlices text;          // in UTF-8: one slice, or several where entries were reused
        bool survives = true;   // every node in it survives a round trip
        bool allAllowed = true; // every character in it can be held
        quint64 write = 0;      // the write that wrote or reused it
        // Its element has no content yet: the text stands for it (XmlSectionScan's unbuilt
        // sections) until BuildUnbuilt.
        bool unbuilt = false;
        // Of a section: the kept texts of its entries (kEntryLevels below it), from its last
        // write or, when entriesBuilt, from the file's text it was built from (BuildUnbuilt).
        std::vector<Section> entries;
        bool entriesBuilt = false;
        // Of an entry: its caller vouched that it did not change since the last write; what
        // its caller wrote into it, when it said (WrittenRecord).
        bool unchanged = false;
        QByteArray record;
    };
    // The entries of a device (the App elements of its AppSet, the children of its other
    // parts) are this far below it.
    static constexpr int kEntryLevels = 3;
    // An entry and what its caller wrote into it.
    using EntryRecord = std::pair<QDomNode, QByteArray>;

    // Forgets every section (the document was parsed again, or is no longer trusted).
    void Clear();

    // The next write may reuse every kept section but changed, whose parent's children are
    // the sections from now on. It may reuse the kept text of the entries of changed named in
    // unchanged (nothing in them changed since the last write), and keeps the text of every
    // entry of changed it writes.
    // records: what the caller wrote into entries, kept with their texts (an entry reused
    // and not named here keeps what it had).
    void ReuseAllBut(const QDomNode& changed, const std::vector<QDomNode>& unchanged = {},
                     std::vector<EntryRecord> records = {});
    // What was written into entry, an entry of section, as kept from the last write; null
    // when nothing is known. Valid while nothing else is
    // called.
    const QByteArray* KeptRecord(const QDomNode& section, const QDomNode& entry);
    // What was read from entries of a section built from the file's text and not written
    // since: each entry's element is then what writing its record would leave as it is (it
    // reads back as that record), kept as if a write had written it.
    void KeepReadRecords(const QDomNode& section, std::vector<EntryRecord> records);
    // The next write may reuse every kept section, whose parent's children are the sections
    // from now on: nothing in them changed since the last write (only what is outside them).
    void ReuseAll(const QDomNode& parent);
    // The next write reuses none, and keeps every section's text afresh.
    void ReuseNone();
    // Sections of parent whose text is known without a write (the file's own text of a
    // document just parsed), in place of any kept; the next write may reuse them as it
    // reuses those of a write.
    void Seed(const QDomNode& parent, std::vector<Section> sections);

    // Whether a section's element is still without its content.
    bool HasUnbuilt() const;
    // Builds the content of every unbuilt section's element from its text. False when one
    // could not be built (it may then hold part of its content).
    bool BuildUnbuilt();
    // The same for the sections outside parent (the document element's other children) and
    // the one section element of parent (none when it is null); the other children of parent
    // stay unbuilt.
    bool BuildUnbuiltOf(const QDomElement& parent, const QDomElement& section);
    // The tag of the first element child of node, an unbuilt section, as its text has it
    // (what firstChildElement gives once it is built; empty when it has none). Null when node
    // is no unbuilt section, or its text does not tell.
    std::optional<QString> UnbuiltFirstChildTag(const QDomNode& node) const;
    // The sections still unbuilt, as kept: their texts stand for their elements' content.
    std::vector<Section> Unbuilt() const;
    // Whether the last write took each of these unbuilt sections as its kept text: each is
    // still unbuilt and met by that write. Else the write's text is not to be used: it holds
    // an element without its content, or the write forgot a section's text.
    bool WroteAsText(const std::vector<Section>& unbuilt) const;
    // Puts these unbuilt sections of parent back as they were kept, after a write that did
    // not take them as their text (WroteAsText): BuildUnbuilt then builds them.
    void Restore(const QDomNode& parent, std::vector<Section> unbuilt);

    // Called by the writer.
    void BeginWrite();
    // The write succeeded: sections it did not meet are gone from the document.
    void EndWrite();
    bool IsSectionParent(const QDomNode& parent) const;
    // The parent of the sections' parent, whose other element children (the application list
    // and notes beside Config) are kept as sections too.
    bool IsOuterParent(const QDomNode& parent) const;
    // The kept text of node for this write, written at depth between these neighbours, or null.
    const Section* Reusable(const QDomNode& node, int depth, bool previousText, bool nextText);
    void Store(Section section);
    // The same for the entries of the section being written (an entry reused is kept on).
    // Whether the children of parent are entries of the section being written.
    bool IsEntryParent(const QDomNode& parent) const;
    const Section* ReusableEntry(const QDomNode& node, int depth, bool previousText, bool nextText);
    void StoreEntry(Section entry);

private:
    // Builds the unbuilt sections wanted(section) names.
    template <class Wanted>
    bool Build(Wanted wanted);
    // The sections' parent from now on; the kept sections go when it is another one.
    void TakeParent(const QDomNode& parent);
    Section* Find(const QDomNode& node);
    // The item of node among items, looked for from *at on (where the last was found).
    template <class Item, class NodeOf>
    static Item* FindFrom(std::vector<Item>& items, std::size_t* at, const QDomNode& node,
                          NodeOf nodeOf);
    Section* FindOldEntry(const QDomNode& node);
    // The elements placed in a section's text, of which text is the UTF-16 form, as entries
    // with their slices of the section's text; none when one is not as the writer writes an
    // entry at its depth (its own line, indented, nothing beside it).
    static std::vector<Section> PlacedEntries(const Section& section, QStringView text,
                                              const std::vector<XmlDocumentBuilder::Placed>& placed);

    QDomNode m_Parent;
    QDomNode m_OuterParent;
    QDomNode m_Changed; // null: this write reuses nothing, unless m_bReuseAll
    bool m_bReuseAll = false;
    quint64 m_nWrite = 0;
    std::vector<Section> m_Sections;
    // The write of m_Changed: the entries kept from the write before (taken out of its
    // section), and those it writes.
    std::vector<Section> m_OldEntries;
    std::size_t m_nOldEntryAt = 0;
    std::vector<Section> m_NewEntries;
    std::vector<EntryRecord> m_Records;
    std::size_t m_nRecordAt = 0;
    std::size_t m_nKeptRecordAt = 0;
};
