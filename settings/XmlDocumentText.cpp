#include "settings/XmlDocumentText.h"

#include "settings/SettingsDocumentCache.h"
#include "settings/XmlCharacters.h"
#include "settings/XmlSectionTexts.h"

#include <QDomNamedNodeMap>

namespace {

// Deeper than this the writer leaves the document to the DOM writer rather than recurse on.
constexpr int kMaxDepth = 256;

class Writer {
public:
    Writer(int indent, QString& out, XmlSectionTexts* sections)
        : m_Indent(indent), m_Out(out), m_Sections(sections)
    {
    }

    bool survives() const { return m_bSurvives; }
    bool allAllowed() const { return m_bAllAllowed; }

    bool Document(const QDomDocument& document)
    {
        // A document type with a name is written by the DOM writer only.
        if (!document.doctype().name().isEmpty())
            return false;
        bool lastText = false;
        return Children(document.firstChild(), 0, &lastText);
    }

private:
    // Whether a node's neighbours are text nodes: the DOM writer indents and ends lines only
    // where no text would be changed by it.
    struct Neighbours {
        bool previousText = false;
        bool nextText = false;
    };

    // first and the siblings after it, each at depth. *lastText: whether the last is a text
    // node.
    bool Children(QDomNode node, int depth, bool* lastText)
    {
        if (node.isNull())
            return true;
        const bool sections = m_Sections && m_Sections->IsSectionParent(node.parentNode());
        bool text = node.isText();
        Neighbours neighbours;
        while (true) {
            QDomNode next = node.nextSibling();
            const bool nextText = !next.isNull() && next.isText();
            neighbours.nextText = nextText;
            if (m_bSurvives && !SettingsDocumentCache::NodeSurvives(node, neighbours.previousText))
                m_bSurvives = false;
            if (sections && node.isElement()) {
                if (!Section(node, depth, neighbours))
                    return false;
            } else if (!Node(node, depth, neighbours)) {
                return false;
            }
            if (next.isNull())
                break;
            neighbours.previousText = text;
            text = nextText;
            node = std::move(next);
        }
        *lastText = text;
        return true;
    }

    // A section: its kept text when it may be reused, else written and kept.
    bool Section(const QDomNode& node, int depth, const Neighbours& neighbours)
    {
        if (const XmlSectionTexts::Section* kept = m_Sections->Reusable(
                node, depth, neighbours.previousText, neighbours.nextText)) {
            m_Out += kept->text;
            m_bSurvives = m_bSurvives && kept->survives;
            m_bAllAllowed = m_bAllAllowed && kept->allAllowed;
            return true;
        }
        const bool survivesBefore = m_bSurvives;
        const bool allAllowedBefore = m_bAllAllowed;
        m_bSurvives = true;
        m_bAllAllowed = true;
        const qsizetype start = m_Out.size();
        if (!Node(node, depth, neighbours))
            return false;
        XmlSectionTexts::Section section;
        section.node = node;
        section.depth = depth;
        section.previousText = neighbours.previousText;
        section.nextText = neighbours.nextText;
        section.text = m_Out.sliced(start);
        section.survives = m_bSurvives;
        section.allAllowed = m_bAllAllowed;
        m_Sections->Store(std::move(section));
        m_bSurvives = survivesBefore && m_bSurvives;
        m_bAllAllowed = allAllowedBefore && m_bAllAllowed;
        return true;
    }

    bool Node(const QDomNode& node, int depth, const Neighbours& neighbours)
    {
        switch (node.nodeType()) {
        case QDomNode::ElementNode:
            return Element(node.toElement(), depth, neighbours);
        case QDomNode::TextNode:
            return Text(node);
        case QDomNode::ProcessingInstructionNode: {
            const QDomProcessingInstruction instruction = node.toProcessingInstruction();
            m_Out += QLatin1String("<?");
            Plain(instruction.target());
            m_Out += QLatin1Char(' ');
            Plain(instruction.data());
            m_Out += QLatin1String("?>\n");
            return true;
        }
        case QDomNode::CommentNode:
            return Comment(node, depth, neighbours);
        default:
            return false;
        }
    }

    void Indent(int depth)
    {
        if (m_Indent >= 1)
            m_Out.resize(m_Out.size() + qsizetype(depth) * m_Indent, QLatin1Char(' '));
    }

    bool Element(const QDomElement& element, int depth, const Neighbours& neighbours)
    {
        if (depth > kMaxDepth || !element.namespaceURI().isNull())
            return false;
        if (!neighbours.previousText)
            Indent(depth);
        const QString name = element.tagName();
        m_Out += QLatin1Char('<');
        Plain(name);

        const QDomNamedNodeMap attributes = element.attributes();
        const int count = attributes.count();
        for (int i = 0; i < count; ++i) {
            const QDomAttr attribute = attributes.item(i).toAttr();
            if (attribute.isNull() || !attribute.namespaceURI().isNull())
                return false;
            m_Out += QLatin1Char(' ');
            Plain(attribute.name());
            m_Out += QLatin1String("=\"");
            if (!Escaped(attribute.value(), true))
                return false;
            m_Out += QLatin1Char('"');
        }

        QDomNode first = element.firstChild();
        if (first.isNull()) {
            m_Out += QLatin1String("/>");
        } else {
            m_Out += QLatin1Char('>');
            if (!first.isText())
                m_Out += QLatin1Char('\n');
            bool lastText = false;
            if (!Children(std::move(first), depth + 1, &lastText))
                return false;
            if (!lastText)
                Indent(depth);
            m_Out += QLatin1String("</");
            m_Out += name;
            m_Out += QLatin1Char('>');
        }
        if (!neighbours.nextText)
            m_Out += QLatin1Char('\n');
        return true;
    }

    bool Text(const QDomNode& node)
    {
        // Text outside an element has its quotes escaped too: left to the DOM writer.
        if (!node.parentNode().isElement())
            return false;
        return Escaped(node.nodeValue(), false);
    }

    bool Comment(const QDomNode& node, int depth, const Neighbours& neighbours)
    {
        if (!neighbours.previousText)
            Indent(depth);
        const QString value = node.nodeValue();
        m_Out += QLatin1String("<!--");
        Plain(value);
        if (value.endsWith(QLatin1Char('-')))
            m_Out += QLatin1Char(' ');
        m_Out += QLatin1String("-->");
        if (!neighbours.nextText)
            m_Out += QLatin1Char('\n');
        return true;
    }

    // text as it stands.
    void Plain(const QString& text)
    {
        if (m_bAllAllowed && !XmlCharacters::AllAllowed(text))
            m_bAllAllowed = false;
        m_Out += text;
    }

    bool Escaped(const QString& value, bool attribute)
    {
        return XmlDocumentText::AppendEscaped(m_Out, value, attribute, &m_bAllAllowed);
    }

    const int m_Indent;
    QString& m_Out;
    XmlSectionTexts* const m_Sections;
    bool m_bSurvives = true;   // every node so far survives a round trip
    bool m_bAllAllowed = true; // every character so far can be held
};

} // namespace

bool XmlDocumentText::AppendEscaped(QString& out, QStringView value, bool attribute,
                                    bool* allAllowed)
{
    const QChar* data = value.constData();
    const qsizetype size = value.size();
    qsizetype start = 0;
    bool surrogatesOrAbove = false;   // characters only XmlCharacters can judge
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = data[i].unicode();
        if (c > u'>') {
            if (c >= 0xD800)
                surrogatesOrAbove = true;
            continue;
        }
        QLatin1String replacement;
        switch (c) {
        case u'<':
            replacement = QLatin1String("&lt;");
            break;
        case u'&':
            replacement = QLatin1String("&amp;");
            break;
        case u'"':
            if (!attribute)
                continue;
            replacement = QLatin1String("&quot;");
            break;
        case u'>':
        case u'\n':
        case u'\r':
        case u'\t':
            return false;
        default:
            if (c < 0x20)
                *allAllowed = false;   // a control character XML cannot hold
            continue;
        }
        out.append(data + start, i - start);
        out += replacement;
        start = i + 1;
    }
    out.append(data + start, size - start);
    if (surrogatesOrAbove && *allAllowed && !XmlCharacters::AllAllowed(value))
        *allAllowed = false;
    return true;
}

bool XmlDocumentText::Write(const QDomDocument& document, int indent, QString* text,
                            Facts* facts, XmlSectionTexts* sections)
{
    text->clear();
    if (indent < 0) {
        if (sections)
            sections->Clear();
        return false;   // no line ends: left to the DOM writer
    }
    if (sections)
        sections->BeginWrite();
    Writer writer(indent, *text, sections);
    if (!writer.Document(document)) {
        if (sections)
            sections->Clear();   // some sections may be kept half written
        return false;
    }
    if (sections)
        sections->EndWrite();
    if (facts) {
        facts->survivesRoundTrip = writer.survives();
        facts->allCharactersAllowed = writer.allAllowed();
    }
    return true;
}

QString XmlDocumentText::ToString(const QDomDocument& document, int indent,
                                  std::optional<Facts>* facts, XmlSectionTexts* sections)
{
    QString text;
    Facts found;
    if (Write(document, indent, &text, &found, sections)) {
        if (facts)
            *facts = found;
        return text;
    }
    return document.toString(indent);
}
