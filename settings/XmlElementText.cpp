#include "settings/XmlElementText.h"

#include <QDomAttr>

#include <charconv>

namespace {

// A node that makes part of its parent's text: text, CDATA, or a reference to an entity.
bool IsPartOfElementText(const QDomNode& node)
{
    const QDomNode::NodeType type = node.nodeType();
    return type == QDomNode::TextNode || type == QDomNode::CDATASectionNode
        || type == QDomNode::EntityReferenceNode;
}

// Appends the text of node's children that are part of its text (an entity reference's
// replacement, met on the way, gives its own).
void AppendText(const QDomNode& node, QString& text)
{
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        switch (child.nodeType()) {
        case QDomNode::TextNode:
        case QDomNode::CDATASectionNode:
            text += child.nodeValue();
            break;
        case QDomNode::EntityReferenceNode:
            AppendText(child, text);
            break;
        default:
            break;
        }
    }
}

thread_local quint64 t_nChanges = 0;

// Whether the element's text is already what Set makes of it: the text as its first child
// (none for an empty text that removes it) and no other part of a text.
bool TextIsAlready(const QDomElement& element, const QString& text, bool keepText)
{
    QDomNode node = element.firstChild();
    if (keepText) {
        if (node.nodeType() != QDomNode::TextNode || node.nodeValue() != text)
            return false;
        node = node.nextSibling();
    }
    for (; !node.isNull(); node = node.nextSibling()) {
        if (IsPartOfElementText(node))
            return false;
    }
    return true;
}

} // namespace

QString XmlElementText::Text(const QDomElement& element)
{
    QString text;
    AppendText(element, text);
    return text;
}

// The element's text becomes text: its text nodes, CDATA sections and entity references give
// way to one text node, its first child, and every other child stays where it stands.
// Written first, the text reads back as it was set: after a processing instruction the writer
// would start it with a line end. A CDATA section is never kept, as it cannot hold "]]>" and
// loses its carriage returns; a text node escapes both.
bool XmlElementText::Set(QDomDocument& document, QDomElement& element, const QString& text,
                         Empty empty)
{
    if (element.isNull())
        return false;
    const bool keepText = !text.isEmpty() || empty == Empty::KeepsText;
    if (TextIsAlready(element, text, keepText))
        return false;
    ++t_nChanges;
    QDomNode first = element.firstChild();
    QDomNode kept;   // the text node that takes the new text, when it is already first
    if (keepText && first.nodeType() == QDomNode::TextNode) {
        kept = first;
        first = first.nextSibling();
    }
    for (QDomNode node = first; !node.isNull();) {
        QDomNode next = node.nextSibling();
        if (IsPartOfElementText(node))
            element.removeChild(node);
        node = next;
    }
    if (!keepText)
        return true;
    if (kept.isNull())
        element.insertBefore(document.createTextNode(text), element.firstChild());
    else
        kept.setNodeValue(text);
    return true;
}

bool XmlElementText::SetAttribute(QDomElement& element, const QString& name, const QString& value)
{
    if (element.isNull())
        return false;
    const QDomAttr attribute = element.attributeNode(name);
    if (!attribute.isNull() && attribute.value() == value)
        return false;
    ++t_nChanges;
    element.setAttribute(name, value);
    return true;
}

bool XmlElementText::SetAttribute(QDomElement& element, const QString& name, qlonglong value)
{
    if (element.isNull())
        return false;
    // The digits as QString::number writes them, made a string only for a change: a save
    // compares thousands of numbers that did not change.
    char digits[24];
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, value);
    const QLatin1StringView text(digits, written.ptr - digits);
    const QDomAttr attribute = element.attributeNode(name);
    if (!attribute.isNull() && attribute.value() == text)
        return false;
    return SetAttribute(element, name, QString(text));
}

quint64 XmlElementText::ChangeCount()
{
    return t_nChanges;
}
