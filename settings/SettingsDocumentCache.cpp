#include "settings/SettingsDocumentCache.h"

#include "settings/XmlCharacters.h"

#include <QDomElement>
#include <QDomNode>
#include <QIODevice>
#include <QtGlobal>

// Carriage returns are written as they are in CDATA, comments and processing instructions,
// and the XML reader ends every line with a line feed. The DOM writer writes a processing
// instruction with a line end after it, which the text after it then starts with (the
// store's own writer, XmlDocumentText, leaves that line end out before text).
bool SettingsDocumentCache::NodeSurvives(const QDomNode& node, bool previousIsText)
{
    switch (node.nodeType()) {
    case QDomNode::ElementNode:
        return true;
    case QDomNode::TextNode:
        return XmlCharacters::TextReadsBack(node.nodeValue(), previousIsText)
            && !node.previousSibling().isProcessingInstruction();
    case QDomNode::CDATASectionNode: {
        const QString text = node.nodeValue();
        return !previousIsText && !XmlCharacters::HoldsCdataEnd(text) && !text.contains(u'\r');
    }
    case QDomNode::CommentNode: {
        const QString text = node.nodeValue();
        return !text.contains(QLatin1String("--")) && !text.endsWith(u'-')
            && !text.contains(u'\r');
    }
    case QDomNode::ProcessingInstructionNode: {
        const QString data = node.nodeValue();
        return !data.contains(QLatin1String("?>")) && !data.contains(u'\r');
    }
    default:
        return false;
    }
}

bool SettingsDocumentCache::IsKept(const QDomDocument& document) const
{
    return !m_Document.isNull() && document == m_Document;
}

bool SettingsDocumentCache::Take(const QByteArray& fileBytes, QDomDocument& document, Use use)
{
    if (m_Document.isNull() || m_bHeldForChange || !m_Bytes.Equals(fileBytes))
        return false;
    document = m_Document;
    m_bHeldForChange = use == Use::Change;
    return true;
}

bool SettingsDocumentCache::Take(QIODevice& file, QDomDocument& document, Use use)
{
    constexpr qsizetype kReadPiece = 64 * 1024;
    if (m_Document.isNull() || m_bHeldForChange || file.size() - file.pos() != m_Bytes.Size())
        return false;
    if (!m_ReadBuffer)
        m_ReadBuffer = std::make_unique<char[]>(kReadPiece);
    if (!m_Bytes.EqualsContent(file, m_ReadBuffer.get(), kReadPiece))
        return false;
    document = m_Document;
    m_bHeldForChange = use == Use::Change;
    return true;
}

void SettingsDocumentCache::Keep(const QDomDocument& document, const QByteArray& fileBytes,
                                 Use use, std::vector<XmlSectionScan::Section> sections)
{
    BuildBeforeLettingGo();
    m_Sections.Clear();   // before the document its nodes belong to may go
    m_Document = document;
    m_Bytes = ByteSlices(fileBytes);
    m_bHeldForChange = use == Use::Change;
    if (sections.empty())
        return;
    // The sections are the element children of the document element's first child element,
    // at the writer's depth 2, with no text beside them (the scan takes none otherwise); then
    // the document element's other element children, at depth 1 (the writer reuses them only
    // between the neighbours they were read between).
    const QDomElement parent = document.documentElement().firstChildElement();
    std::vector<XmlSectionTexts::Section> known;
    known.reserve(sections.size());
    auto section = sections.begin();
    auto take = [&](const QDomElement& first, bool outer, int depth) {
        int index = 0;
        for (QDomElement child = first; !child.isNull() && section != sections.end()
             && section->outer == outer;
             child = child.nextSiblingElement(), ++index) {
            if (section->index != index)
                continue;
            XmlSectionTexts::Section kept;
            kept.node = child;
            kept.depth = depth;
            kept.text.Append(ByteSlices::Slice{fileBytes, section->byteStart, section->byteSize});
            kept.unbuilt = section->unbuilt;
            known.push_back(std::move(kept));
            ++section;
        }
    };
    take(parent.firstChildElement(), false, 2);
    while (section != sections.end() && !section->outer)
        ++section;
    take(parent, true, 1);
    m_Sections.Seed(parent, std::move(known));
}

bool SettingsDocumentCache::BuildSections()
{
    if (m_Document.isNull() || !m_Sections.HasUnbuilt())
        return true;
    return m_Sections.BuildUnbuilt();
}

bool SettingsDocumentCache::BuildSectionsOf(const QString& deviceTag)
{
    if (m_Document.isNull() || !m_Sections.HasUnbuilt())
        return true;
    const QDomElement config = m_Document.documentElement().firstChildElement();
    // An empty tag names no device (firstChildElement would take it for any name).
    const QDomElement device = deviceTag.isEmpty() ? QDomElement() : config.firstChildElement(deviceTag);
    return m_Sections.BuildUnbuiltOf(config, device);
}

std::optional<QString> SettingsDocumentCache::FirstChildTagOfUnbuilt(const QDomDocument& document,
                                                                    const QDomElement& element)
{
    if (!IsKept(document) || element.hasChildNodes())
        return std::nullopt;
    if (std::optional<QString> tag = m_Sections.UnbuiltFirstChildTag(element))
        return tag;
    if (!m_Sections.BuildUnbuiltOf(element.parentNode().toElement(), element))
        qWarning("a device of a kept settings document could not be built");
    return std::nullopt;
}

XmlSectionTexts* SettingsDocumentCache::SectionTexts(const QDomDocument& document)
{
    if (!IsKept(document)) {
        // The kept document's devices not yet built live only in the section texts: with them
        // gone, the document is not kept either.
        if (m_Sections.HasUnbuilt())
            Clear();
        else
            m_Sections.Clear();
        return nullptr;
    }
    return &m_Sections;
}

void SettingsDocumentCache::KeepReadRecords(const QDomDocument& document, const QDomNode& section,
                                            std::vector<XmlSectionTexts::EntryRecord> records)
{
    if (IsKept(document))
        m_Sections.KeepReadRecords(section, std::move(records));
}

void SettingsDocumentCache::Written(const QDomDocument& document, const ByteSlices& bytes,
                                    bool wholeDocument, std::optional<bool> survives)
{
    if (!wholeDocument || !IsKept(document)
        || !(survives ? *survives : SurvivesRoundTrip(document))) {
        Clear();
        return;
    }
    m_Bytes = bytes;
    m_bHeldForChange = false;
}

void SettingsDocumentCache::Unchanged(const QDomDocument& document)
{
    if (IsKept(document))
        m_bHeldForChange = false;
}

void SettingsDocumentCache::BuildBeforeLettingGo()
{
    // A save of one device holds the document for change with the other devices unbuilt; an
    // operation that lets it go meanwhile (the file changed, or was read again while it was
    // held) must not leave that holder writing devices without their content. A document
    // held by no one, or only for reading, goes as it is.
    if (!m_Document.isNull() && m_bHeldForChange && m_Sections.HasUnbuilt()
        && !m_Sections.BuildUnbuilt()) {
        qWarning("a kept settings document could not be completed before it was let go");
    }
}

void SettingsDocumentCache::Clear()
{
    BuildBeforeLettingGo();
    m_Sections.Clear();   // before the document its nodes belong to may go
    m_Document = QDomDocument();
    m_Bytes.Clear();
    m_bHeldForChange = false;
}

bool SettingsDocumentCache::SurvivesRoundTrip(const QDomDocument& document)
{
    // Down and up the tree without recursion, as deep as the document goes.
    QDomNode node = document.firstChild();
    bool previousIsText = false;
    while (!node.isNull()) {
        if (!NodeSurvives(node, previousIsText))
            return false;
        if (node.hasChildNodes()) {
            node = node.firstChild();
            previousIsText = false;
            continue;
        }
        previousIsText = node.isText();
        QDomNode next = node.nextSibling();
        while (next.isNull()) {
            node = node.parentNode();
            if (node.isNull() || node == document)
                return true;
            previousIsText = node.isText();
            next = node.nextSibling();
        }
        node = next;
    }
    return true;
}
