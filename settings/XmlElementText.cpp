#include "settings/XmlElementText.h"

namespace {

// A node that makes part of its parent's text: text, CDATA, or a reference to an entity.
bool IsPartOfElementText(const QDomNode& node)
{
    const QDomNode::NodeType type = node.nodeType();
    return type == QDomNode::TextNode || type == QDomNode::CDATASectionNode
        || type == QDomNode::EntityReferenceNode;
}

} // namespace

// The element's text becomes text: its text nodes, CDATA sections and entity references give
// way to one text node, its first child, and every other child stays where it stands.
// Written first, the text reads back as it was set: after a processing instruction the writer
// would start it with a line end. A CDATA section is never kept, as it cannot hold "]]>" and
// loses its carriage returns; a text node escapes both.
void XmlElementText::Set(QDomDocument& document, QDomElement& element, const QString& text,
                         Empty empty)
{
    if (element.isNull())
        return;
    const bool keepText = !text.isEmpty() || empty == Empty::KeepsText;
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
        return;
    if (kept.isNull())
        element.insertBefore(document.createTextNode(text), element.firstChild());
    else
        kept.setNodeValue(text);
}
