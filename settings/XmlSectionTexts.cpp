/*
 * Keeps the text of a document's sections, keyed by their DOM nodes, so that a later write can
 * take over the text of what did not change. A caller first says what may be reused (ReuseAllBut,
 * ReuseAll or ReuseNone), then brackets the write with BeginWrite and EndWrite; in between, each
 * node is either looked up for reuse or stored afresh. A write number stamped on the sections
 * decides which of them outlive EndWrite. The changed section is handled one level finer, by
 * entries inside it. A section may also be unbuilt: its text then stands for an element without
 * content until Build parses it.
 */
#include "settings/XmlSectionTexts.h"

#include "settings/XmlCharacters.h"
#include "settings/XmlDocumentBuilder.h"

#include "platform/HeapRoom.h"

#include <QDomElement>

#include <algorithm>

void XmlSectionTexts::Clear()
{
    m_Parent = QDomNode();
    m_OuterParent = QDomNode();
    m_Changed = QDomNode();
    m_bReuseAll = false;
    m_Sections.clear();
    m_OldEntries.clear();
    m_NewEntries.clear();
    m_Records.clear();
}

// The caller vouches that all but the changed node is as it was when its text was kept, and names
// the entries inside that node which did not change either.
void XmlSectionTexts::ReuseAllBut(const QDomNode& changed, const std::vector<QDomNode>& unchanged,
                                  std::vector<EntryRecord> records)
{
    const QDomNode parent = changed.parentNode();
    // Without a parent there is no set of siblings to reuse, so the write is treated as one with
    // everything changed.
    if (changed.isNull() || parent.isNull()) {
        ReuseNone();
        return;
    }
    TakeParent(parent);
    m_Changed = changed;
    m_bReuseAll = false;
    m_OldEntries.clear();
    m_NewEntries.clear();
    m_nOldEntryAt = 0;
    m_Records = std::move(records);
    m_nRecordAt = 0;
    // Not finding the section still leaves m_Changed set: its siblings stay reusable, and its
    // entries are gathered for the next write.
    Section* section = Find(changed);
    if (!section)
        return;
    // The section is written afresh: its entries' texts move here for the write to take.
    m_OldEntries = std::move(section->entries);
    // The vector was moved from; clearing it gives it a definite state, and the flag says that it
    // no longer matches the element.
    section->entries.clear();
    section->entriesBuilt = false;
    m_NewEntries.reserve(m_OldEntries.size());
    for (Section& entry : m_OldEntries)
        entry.unchanged = false;
    // An entry not named here keeps unchanged at false, so ReusableEntry refuses it and it has to
    // be written anew.
    for (const QDomNode& node : unchanged) {
        if (Section* entry = FindOldEntry(node))
            entry->unchanged = true;
    }
}

void XmlSectionTexts::TakeParent(const QDomNode& parent)
{
    if (parent == m_Parent)
        return;
    // Sections of another parent: nothing to reuse yet; this write keeps them.
    m_Sections.clear();
    // The outer parent is derived from the parent, so the two are set together; sections beside
    // the parent are recognised by it.
    m_Parent = parent;
    m_OuterParent = parent.parentNode();
}

// Reuses the sections under the parent. Because m_Changed is null, Reusable turns down the
// sections beside the parent in such a write.
void XmlSectionTexts::ReuseAll(const QDomNode& parent)
{
    if (parent.isNull()) {
        ReuseNone();
        return;
    }
    TakeParent(parent);
    m_Changed = QDomNode();
    m_bReuseAll = true;
}

// Withdraws the permission to reuse but leaves m_Sections alone: Reusable then answers null, and
// EndWrite drops what the write did not store again.
void XmlSectionTexts::ReuseNone()
{
    m_Changed = QDomNode();
    m_bReuseAll = false;
    m_OldEntries.clear();
    m_NewEntries.clear();
    m_Records.clear();
}

void XmlSectionTexts::Seed(const QDomNode& parent, std::vector<Section> sections)
{
    m_Parent = parent;
    m_OuterParent = parent.parentNode();
    m_Changed = QDomNode();
    m_bReuseAll = false;
    m_OldEntries.clear();
    m_NewEntries.clear();
    m_Records.clear();
    m_Sections = std::move(sections);
    // The sections count as written by the current write. The next BeginWrite makes them stale,
    // and they last beyond it if they are reused or stored.
    for (Section& section : m_Sections)
        section.write = m_nWrite;
}

bool XmlSectionTexts::HasUnbuilt() const
{
    return std::any_of(m_Sections.begin(), m_Sections.end(),
                       [](const Section& s) { return s.unbuilt; });
}

bool XmlSectionTexts::BuildUnbuilt()
{
    return Build([](const Section&) { return true; });
}

// Builds the unbuilt sections that are not children of parent, and section itself if it is not
// null. With A, B and C under parent and B given, B and the sections elsewhere are built, while A
// and C stay text.
bool XmlSectionTexts::BuildUnbuiltOf(const QDomElement& parent, const QDomElement& section)
{
    return Build([&](const Section& kept) {
        return kept.node.parentNode() != parent || (!section.isNull() && kept.node == section);
    });
}

// Three answers: no value when the text cannot tell, an empty string when the element has no
// child, else the tag. For <a b="x>y"> followed by <c> on the next line, the quoted value is
// skipped whole, so its '>' does not end the start tag, and the answer is "c".
std::optional<QString> XmlSectionTexts::UnbuiltFirstChildTag(const QDomNode& node) const
{
    const auto kept = std::find_if(m_Sections.begin(), m_Sections.end(),
                                   [&node](const Section& s) { return s.node == node; });
    if (kept == m_Sections.end() || !kept->unbuilt || kept->text.Slices().empty())
        return std::nullopt;
    // The text is the writer's (XmlSectionScan takes no other): its start tag, attributes
    // quoted, then the first child's start tag on the next line, text, or the end tag.
    const ByteSlices::Slice& slice = kept->text.Slices().front();
    const char* at = slice.bytes.constData() + slice.start;
    const char* const end = at + slice.size;
    auto skipSpace = [&] {
        while (at < end && (*at == ' ' || *at == '\n' || *at == '\t' || *at == '\r'))
            ++at;
    };
    // Stops on the delimiter without consuming it, so the caller can still see whether '>', '/' or
    // white space follows.
    auto name = [&] {
        const char* const first = at;
        while (at < end && *at != ' ' && *at != '>' && *at != '/' && *at != '\n' && *at != '\t'
               && *at != '\r') {
            ++at;
        }
        return QString::fromUtf8(first, at - first);
    };
    skipSpace();
    if (at == end || *at++ != '<' || name().isEmpty())
        return std::nullopt;
    while (true) {
        skipSpace();
        if (at == end)
            return std::nullopt;
        if (*at == '/')
            return QString();   // an empty element
        if (*at == '>')
            break;
        // An attribute: its name, '=', its quoted value (which may hold '>').
        while (at < end && *at != '=')
            ++at;
        if (at == end)
            return std::nullopt;
        ++at;
        skipSpace();
        if (at >= end || (*at != '"' && *at != '\''))
            return std::nullopt;
        const char quote = *at++;
        while (at < end && *at != quote)
            ++at;
        if (at == end)
            return std::nullopt;
        ++at;
    }
    ++at;
    skipSpace();
    if (at == end)
        return std::nullopt;
    // Text first: an element child may still follow it, which only the built element shows.
    if (*at != '<')
        return std::nullopt;
    ++at;
    if (at < end && *at == '/')
        return QString();   // its end tag
    const QString tag = name();
    // A name that runs up to the end of the slice may be cut short, so it is not given as an
    // answer.
    return tag.isEmpty() || at == end ? std::nullopt : std::optional<QString>(tag);
}

std::vector<XmlSectionTexts::Section> XmlSectionTexts::Unbuilt() const
{
    std::vector<Section> unbuilt;
    for (const Section& section : m_Sections) {
        if (section.unbuilt)
            unbuilt.push_back(section);
    }
    return unbuilt;
}

// The write number stays the same after EndWrite, so this can be asked until the next BeginWrite.
// An empty list gives true.
bool XmlSectionTexts::WroteAsText(const std::vector<Section>& unbuilt) const
{
    return std::all_of(unbuilt.begin(), unbuilt.end(), [this](const Section& wanted) {
        return std::any_of(m_Sections.begin(), m_Sections.end(), [&](const Section& kept) {
            return kept.node == wanted.node && kept.unbuilt && kept.write == m_nWrite;
        });
    });
}

void XmlSectionTexts::Restore(const QDomNode& parent, std::vector<Section> unbuilt)
{
    TakeParent(parent);
    for (Section& section : unbuilt) {
        section.write = m_nWrite;
        // Replacing the section kept for the same node avoids two texts for one node, of which
        // Find would see the first.
        if (Section* kept = Find(section.node))
            *kept = std::move(section);
        else
            m_Sections.push_back(std::move(section));
    }
}

template <class Wanted>
bool XmlSectionTexts::Build(Wanted wanted)
{
    // The heap the sections' nodes take, made present at once (as for a parse).
    constexpr std::size_t kHeapPerTextByte = 48;
    // A first pass adds up the text of all sections to be built, so that room is made once: 10,000
    // bytes of text ask for 480,000 bytes of heap.
    std::size_t bytes = 0;
    for (const Section& section : m_Sections)
        bytes += section.unbuilt && wanted(section) ? std::size_t(section.text.Size()) : 0;
    if (bytes == 0)
        return true;
    const platform::HeapRoom room(bytes * kHeapPerTextByte);
    for (Section& section : m_Sections) {
        if (!section.unbuilt || !wanted(section))
            continue;
        const QString text = QString::fromUtf8(section.text.Join());
        std::vector<XmlDocumentBuilder::Placed> placed;
        // On failure this section keeps its unbuilt mark and its text, while those built before it
        // stay built.
        if (!XmlDocumentBuilder::BuildSection(text, section.node.toElement(), kEntryLevels, &placed))
            return false;
        section.unbuilt = false;
        // The section's text is kept after building, so it can still be reused; the entries are
        // slices of that same text.
        section.entries = PlacedEntries(section, text, placed);
        section.entriesBuilt = true;
    }
    return true;
}

void XmlSectionTexts::BeginWrite()
{
    // From here on the sections kept so far carry an older number, until Reusable or Store stamps
    // them.
    ++m_nWrite;
}

void XmlSectionTexts::EndWrite()
{
    const quint64 write = m_nWrite;
    // A section neither reused nor stored in this write, such as one removed from the document,
    // goes here.
    m_Sections.erase(std::remove_if(m_Sections.begin(), m_Sections.end(),
                                    [write](const Section& s) { return s.write != write; }),
                     m_Sections.end());
    // Every section kept now is the text of this write: the next write reuses only what its
    // caller vouches for.
    m_Changed = QDomNode();
    m_bReuseAll = false;
    m_OldEntries.clear();
    m_NewEntries.clear();
    m_Records.clear();
}

bool XmlSectionTexts::IsSectionParent(const QDomNode& parent) const
{
    // Two null nodes compare equal, so without the null check a null parent would match when no
    // parent is set.
    return !m_Parent.isNull() && parent == m_Parent;
}

bool XmlSectionTexts::IsOuterParent(const QDomNode& parent) const
{
    return !m_OuterParent.isNull() && parent == m_OuterParent;
}

const XmlSectionTexts::Section* XmlSectionTexts::Reusable(const QDomNode& node, int depth,
                                                          bool previousText, bool nextText)
{
    // The sections beside the sections' parent are reused by a write that names a changed
    // section only: the write of a document changed outside the sections writes them.
    const bool outer = IsOuterParent(node.parentNode());
    if (outer ? m_Changed.isNull() : (!m_bReuseAll && (m_Changed.isNull() || node == m_Changed)))
        return nullptr;
    Section* section = Find(node);
    // The kept text was written for one depth and one pair of neighbour flags; with others it may
    // not be what a fresh write gives.
    if (!section || section->depth != depth || section->previousText != previousText
        || section->nextText != nextText) {
        return nullptr;
    }
    // The stamp carries the section past EndWrite. The pointer returned goes into m_Sections, so a
    // later Store that adds a section can invalidate it.
    section->write = m_nWrite;
    return section;
}

void XmlSectionTexts::Store(Section section)
{
    section.write = m_nWrite;
    section.entries.clear();
    section.entriesBuilt = false;
    // The entries gathered by StoreEntry go to the changed section, so they must be stored before
    // the section itself is.
    if (!m_Changed.isNull() && section.node == m_Changed) {
        section.entries = std::move(m_NewEntries);
        m_NewEntries.clear();
    }
    if (Section* kept = Find(section.node))
        *kept = std::move(section);
    else
        m_Sections.push_back(std::move(section));
}

XmlSectionTexts::Section* XmlSectionTexts::Find(const QDomNode& node)
{
    // Nodes are equal when they refer to the same underlying node; two elements with the same
    // content are different sections.
    const auto it = std::find_if(m_Sections.begin(), m_Sections.end(),
                                 [&node](const Section& s) { return s.node == node; });
    return it == m_Sections.end() ? nullptr : &*it;
}

bool XmlSectionTexts::IsEntryParent(const QDomNode& parent) const
{
    // The elements kEntryLevels - 1 below the section being written.
    static_assert(kEntryLevels == 3);
    // An entry lies three levels below the changed section, so its parent lies two below: two
    // steps up. The assertion ties the number of steps to kEntryLevels. The null check matters, as
    // going up from a shallow node also ends in a null node.
    return !m_Changed.isNull() && !m_bReuseAll && parent.parentNode().parentNode() == m_Changed;
}

const XmlSectionTexts::Section* XmlSectionTexts::ReusableEntry(const QDomNode& node, int depth,
                                                               bool previousText, bool nextText)
{
    const Section* entry = FindOldEntry(node);
    if (!entry || !entry->unchanged || entry->depth != depth
        || entry->previousText != previousText || entry->nextText != nextText) {
        return nullptr;
    }
    // Kept on for the next write, as one it wrote.
    StoreEntry(*entry);
    return entry;
}

void XmlSectionTexts::StoreEntry(Section entry)
{
    entry.write = m_nWrite;
    entry.unchanged = false;
    // What the caller wrote into it now; else, for an entry reused, what it had.
    if (EntryRecord* record = FindFrom(m_Records, &m_nRecordAt, entry.node,
                                       [](const EntryRecord& r) -> const QDomNode& { return r.first; })) {
        entry.record = std::move(record->second);
    }
    m_NewEntries.push_back(std::move(entry));
}

const QByteArray* XmlSectionTexts::KeptRecord(const QDomNode& section, const QDomNode& entry)
{
    Section* kept = Find(section);
    if (!kept)
        return nullptr;
    // The search position is shared between sections; a position left by another one costs some
    // comparisons but cannot miss an entry, as the search wraps round.
    const Section* found = FindFrom(kept->entries, &m_nKeptRecordAt, entry,
                                    [](const Section& s) -> const QDomNode& { return s.node; });
    return found && !found->record.isEmpty() ? &found->record : nullptr;
}

void XmlSectionTexts::KeepReadRecords(const QDomNode& section, std::vector<EntryRecord> records)
{
    Section* kept = Find(section);
    // Records are attached just to entries that Build made from the text; Store resets the flag,
    // so a section written since is passed over.
    if (!kept || !kept->entriesBuilt)
        return;
    std::size_t at = 0;
    for (EntryRecord& record : records) {
        if (Section* entry = FindFrom(kept->entries, &at, record.first,
                                      [](const Section& s) -> const QDomNode& { return s.node; })) {
            entry->record = std::move(record.second);
        }
    }
}

template <class Item, class NodeOf>
Item* XmlSectionTexts::FindFrom(std::vector<Item>& items, std::size_t* at, const QDomNode& node,
                                NodeOf nodeOf)
{
    // Entries are met in the order they were kept: the search starts where the last one was
    // found.
    const std::size_t count = items.size();
    // With four items and *at 2, the order is 2, 3, 0, 1. A hit at 3 leaves *at at 4, which the
    // remainder turns into 0 next time. With no items the loop is not entered, so there is no
    // division by zero.
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t index = (*at + i) % count;
        if (nodeOf(items[index]) == node) {
            *at = index + 1;
            return &items[index];
        }
    }
    return nullptr;
}

XmlSectionTexts::Section* XmlSectionTexts::FindOldEntry(const QDomNode& node)
{
    return FindFrom(m_OldEntries, &m_nOldEntryAt, node,
                    [](const Section& s) -> const QDomNode& { return s.node; });
}

// Turns the places of the built entries, counted in UTF-16 units, into byte slices of the
// section's text. One entry that does not fit the expected layout discards them all; the section
// is then kept without entries.
std::vector<XmlSectionTexts::Section>
XmlSectionTexts::PlacedEntries(const Section& section, QStringView text,
                               const std::vector<XmlDocumentBuilder::Placed>& placed)
{
    if (placed.empty() || section.text.Slices().size() != 1 || section.depth <= 0)
        return {};
    const ByteSlices::Slice& slice = section.text.Slices().front();
    // The writer's indent, from the section's own line.
    qsizetype lead = 0;
    while (lead < text.size() && text[lead] == u' ')
        ++lead;
    // A section at depth 2 led by 4 spaces gives 2 spaces a level, so its entries at depth 5 are
    // led by 10. A remainder means that the indent cannot be derived.
    if (lead % section.depth != 0)
        return {};
    const int depth = section.depth + kEntryLevels;
    const qsizetype indentation = lead / section.depth * depth;
    // UTF-8 takes one byte for an ASCII character and more bytes than UTF-16 units for any other,
    // so equal sizes mean that both places are the same number.
    const bool ascii = text.size() == slice.size;
    qsizetype at = 0;      // in text
    qsizetype byteAt = 0;  // the same place in the slice
    // Counts on from the place asked for last, so places must be asked in ascending order; this
    // avoids measuring the text from its start for each entry.
    auto bytePlace = [&](qsizetype place) {
        if (!ascii)
            byteAt += XmlCharacters::Utf8Size(text.sliced(at, place - at));
        else
            byteAt = place;
        at = place;
        return byteAt;
    };
    std::vector<Section> entries;
    entries.reserve(placed.size());
    for (const XmlDocumentBuilder::Placed& element : placed) {
        // Its own line: the indentation after a line end, then its start tag; a line end
        // after its end tag.
        const qsizetype tag = element.start;
        const qsizetype start = tag - indentation;
        // start < 1 guards the look at the character before it, and start < at keeps the entries
        // in order and free of overlap, as bytePlace needs.
        if (start < 1 || start < at || tag >= text.size() || text[tag] != u'<' || text[start - 1] != u'\n'
            || element.end <= tag || element.end >= text.size() || text[element.end] != u'\n') {
            return {};
        }
        for (qsizetype i = start; i < tag; ++i) {
            if (text[i] != u' ')
                return {};
        }
        const qsizetype byteStart = bytePlace(start);
        // One past the entry's end, so that its line end belongs to its text.
        const qsizetype byteEnd = bytePlace(element.end + 1);
        Section entry;
        entry.node = element.element;
        entry.depth = depth;
        // byteStart counts from the start of the slice, which may itself lie further on in the
        // bytes, so slice.start is added.
        entry.text.Append(ByteSlices::Slice{slice.bytes, slice.start + byteStart, byteEnd - byteStart});
        entry.survives = section.survives;
        entry.allAllowed = section.allAllowed;
        entry.write = section.write;
        entries.push_back(std::move(entry));
    }
    return entries;
}
