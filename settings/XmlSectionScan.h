#pragma once

// A streaming read of a settings document's text that finds, besides the nesting depth the
// parser must not go beyond, the sections (the element children of the document element's
// first child element: the devices under Config; and the document element's other element
// children beside it: the application list, its notes, the radial menu) whose text in the
// file is what the store's writer (XmlDocumentText) writes for them: indented by the writer's indent, one element a
// line, empty elements closed as "<x/>", text only as an element's one child, and <, & and
// (in attributes) " escaped as the writer escapes them, attributes in the writer's order
// (XmlAttributeOrder). Such a section's text can be written again as it stands: parsed and
// written, it gives the same characters. A section holding anything else (comments,
// processing instructions, CDATA, character references but those the writer writes, text
// beside elements, characters XML cannot hold, attributes in another order, other spacing) is
// not taken; the writer writes it afresh.

#include "settings/XmlDocumentBuilder.h"

#include <QDomDocument>
#include <QString>

#include <vector>

class XmlSectionScan {
public:
    struct Section {
        // Among the section parent's element children; beside the parent (outer), among the
        // document element's element children (the parent is the first).
        int index = 0;
        bool outer = false;
        // Its text: where it is in the text read, and where in that text's UTF-8 (the bytes
        // of the file it was decoded from).
        qsizetype start = 0;
        qsizetype size = 0;
        qsizetype byteStart = 0;
        qsizetype byteSize = 0;
        // Its element was built without content (LeaveSectionsUnbuilt): its text stands for
        // it until XmlDocumentBuilder::BuildSection builds it. Never one beside the parent.
        bool unbuilt = false;
    };

    // How the text is read: by XmlMarkupTokens, and by QXmlStreamReader where it reads
    // something XmlMarkupTokens does not (Own), or by QXmlStreamReader alone (QtReader). Both
    // find the same sections.
    enum class Tokens { Own, QtReader };

    // Reads text, a whole settings document written with indent; false when an element nests
    // deeper than depthLimit levels (the document element is level 1): the document is then
    // not to be parsed. Text that is no well-formed XML gives true and no sections.
    bool Read(const QString& text, int indent, int depthLimit, Tokens tokens = Tokens::Own);
    // Read by Tokens::Own, and on the same pass the document built as QDomDocument::setContent
    // builds it from text: built is then true and document set, unless the text holds what only
    // setContent reads (XmlDocumentBuilder), or no well-formed XML.
    bool ReadAndBuild(const QString& text, int indent, int depthLimit, QDomDocument& document,
                      bool& built);
    // From now on ReadAndBuild leaves the content of the sections it finds unbuilt (each
    // such Section is unbuilt); the document's other parts, and sections that are not what
    // the writer writes, are built. For readers of the other parts only: whoever reads a
    // section builds it first.
    void LeaveSectionsUnbuilt() { m_bLeaveUnbuilt = true; }
    bool LeavesSectionsUnbuilt() const { return m_bLeaveUnbuilt; }

    const std::vector<Section>& Sections() const { return m_Sections; }
    std::vector<Section> TakeSections() { return std::move(m_Sections); }
    void Clear() { m_Sections.clear(); }

private:
    // Builds the sections the builder left unbuilt that are not among those found; marks
    // those found unbuilt. False when one cannot be built.
    bool BuildOthers(const QString& text, const std::vector<XmlDocumentBuilder::Unbuilt>& unbuilt);
    // Sets the sections' byteStart and byteSize.
    void FindBytes(const QString& text);
    bool Read(const QString& text, int indent, int depthLimit, Tokens tokens,
              QDomDocument* document, bool* built);

    std::vector<Section> m_Sections;
    bool m_bLeaveUnbuilt = false;
};
