#include "settings/XmlDocumentText.h"

#include <QDomNamedNodeMap>

namespace {

// Deeper than this the writer leaves the document to the DOM writer rather than recurse on.
constexpr int kMaxDepth = 256;

class Writer {
public:
    Writer(int indent, QString& out) : m_Indent(indent), m_Out(out) {}

    bool Document(const QDomDocument& document)
    {
        // A document type with a name is written by the DOM writer only.
        if (!document.doctype().name().isEmpty())
            return false;
        for (QDomNode node = document.firstChild(); !node.isNull(); node = node.nextSibling()) {
            if (!Node(node, 0))
                return false;
        }
        return true;
    }

private:
    bool Node(const QDomNode& node, int depth)
    {
        switch (node.nodeType()) {
        case QDomNode::ElementNode:
            return Element(node.toElement(), depth);
        case QDomNode::TextNode:
            return Text(node);
        case QDomNode::ProcessingInstructionNode: {
            const QDomProcessingInstruction instruction = node.toProcessingInstruction();
            m_Out += QLatin1String("<?");
            m_Out += instruction.target();
            m_Out += QLatin1Char(' ');
            m_Out += instruction.data();
            m_Out += QLatin1String("?>\n");
            return true;
        }
        case QDomNode::CommentNode:
            return Comment(node, depth);
        default:
            return false;
        }
    }

    void Indent(int depth)
    {
        if (m_Indent >= 1)
            m_Out.append(QString(depth * m_Indent, QLatin1Char(' ')));
    }

    static bool IsText(const QDomNode& node) { return !node.isNull() && node.isText(); }

    bool Element(const QDomElement& element, int depth)
    {
        if (depth > kMaxDepth || !element.namespaceURI().isNull())
            return false;
        if (!IsText(element.previousSibling()))
            Indent(depth);
        const QString name = element.tagName();
        m_Out += QLatin1Char('<');
        m_Out += name;

        const QDomNamedNodeMap attributes = element.attributes();
        const int count = attributes.count();
        for (int i = 0; i < count; ++i) {
            const QDomAttr attribute = attributes.item(i).toAttr();
            if (attribute.isNull() || !attribute.namespaceURI().isNull())
                return false;
            m_Out += QLatin1Char(' ');
            m_Out += attribute.name();
            m_Out += QLatin1String("=\"");
            if (!Escaped(attribute.value(), true))
                return false;
            m_Out += QLatin1Char('"');
        }

        const QDomNode first = element.firstChild();
        if (first.isNull()) {
            m_Out += QLatin1String("/>");
        } else {
            m_Out += QLatin1Char('>');
            if (!IsText(first))
                m_Out += QLatin1Char('\n');
            QDomNode last;
            for (QDomNode child = first; !child.isNull(); child = child.nextSibling()) {
                if (!Node(child, depth + 1))
                    return false;
                last = child;
            }
            if (!IsText(last))
                Indent(depth);
            m_Out += QLatin1String("</");
            m_Out += name;
            m_Out += QLatin1Char('>');
        }
        if (!IsText(element.nextSibling()))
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

    bool Comment(const QDomNode& node, int depth)
    {
        if (!IsText(node.previousSibling()))
            Indent(depth);
        const QString value = node.nodeValue();
        m_Out += QLatin1String("<!--");
        m_Out += value;
        if (value.endsWith(QLatin1Char('-')))
            m_Out += QLatin1Char(' ');
        m_Out += QLatin1String("-->");
        if (!IsText(node.nextSibling()))
            m_Out += QLatin1Char('\n');
        return true;
    }

    // value with <, & and (in an attribute) " escaped. Characters the DOM writer escapes by
    // rules of their own (>, line ends, tabs) are left to it.
    bool Escaped(const QString& value, bool attribute)
    {
        const QChar* data = value.constData();
        const qsizetype size = value.size();
        qsizetype start = 0;
        for (qsizetype i = 0; i < size; ++i) {
            const char16_t c = data[i].unicode();
            if (c > u'>')
                continue;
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
                continue;
            }
            m_Out.append(data + start, i - start);
            m_Out += replacement;
            start = i + 1;
        }
        m_Out.append(data + start, size - start);
        return true;
    }

    const int m_Indent;
    QString& m_Out;
};

} // namespace

bool XmlDocumentText::Write(const QDomDocument& document, int indent, QString* text)
{
    text->clear();
    if (indent < 0)
        return false;   // no line ends: left to the DOM writer
    Writer writer(indent, *text);
    return writer.Document(document);
}

QString XmlDocumentText::ToString(const QDomDocument& document, int indent)
{
    QString text;
    if (Write(document, indent, &text))
        return text;
    return document.toString(indent);
}
