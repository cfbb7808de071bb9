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

#include "settings/ByteSlices.h"

#include <QDomNode>

#include <vector>

class XmlSectionTexts {
public:
    // What the writer kept of one section.
    struct Section {
        QDomNode node;
        int depth = 0;
        bool previousText = false; // the neighbours it was written between
        bool nextText = false;
        ByteSlices::Slice text;   // in UTF-8
        bool survives = true;   // every node in it survives a round trip
        bool allAllowed = true; // every character in it can be held
        quint64 write = 0;      // the write that wrote or reused it
        // Its element has no content yet: the text stands for it (XmlSectionScan's unbuilt
        // sections) until BuildUnbuilt.
        bool unbuilt = false;
    };

    // Forgets every section (the document was parsed again, or is no longer trusted).
    void Clear();

    // The next write may reuse every kept section but changed, whose parent's children are
    // the sections from now on.
    void ReuseAllBut(const QDomNode& changed);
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

    // Called by the writer.
    void BeginWrite();
    // The write succeeded: sections it did not meet are gone from the document.
    void EndWrite();
    bool IsSectionParent(const QDomNode& parent) const;
    // The kept text of node for this write, written at depth between these neighbours, or null.
    const Section* Reusable(const QDomNode& node, int depth, bool previousText, bool nextText);
    void Store(Section section);

private:
    Section* Find(const QDomNode& node);

    QDomNode m_Parent;
    QDomNode m_Changed; // null: this write reuses nothing, unless m_bReuseAll
    bool m_bReuseAll = false;
    quint64 m_nWrite = 0;
    std::vector<Section> m_Sections;
};
