/*
 * Walks both trees together, depth first, and stops at the first mismatch: a node's type, name and
 * value come first, then its attributes, then the number of its children, then each pair of
 * children by recursion.
 */
#include "tests/support/DomTreeDifference.h"

#include <QDomNamedNodeMap>
#include <QDomNodeList>

QString DomTreeDifference(const QDomNode& a, const QDomNode& b)
{
    if (a.nodeType() != b.nodeType() || a.nodeName() != b.nodeName() || a.nodeValue() != b.nodeValue()) {
        return QStringLiteral("%1 \"%2\" against %3 \"%4\"")
            .arg(a.nodeName(), a.nodeValue(), b.nodeName(), b.nodeValue());
    }
    const QDomNamedNodeMap attributesA = a.attributes();
    const QDomNamedNodeMap attributesB = b.attributes();
    if (attributesA.count() != attributesB.count())
        return QStringLiteral("attributes of %1").arg(a.nodeName());
    // Equal counts make this one-way lookup enough: names are unique within an element, so when
    // each attribute of a is found in b with the same value, b can have none left over.
    for (int i = 0; i < attributesA.count(); ++i) {
        const QDomNode attribute = attributesA.item(i);
        const QDomNode other = attributesB.namedItem(attribute.nodeName());
        if (other.isNull() || other.nodeValue() != attribute.nodeValue())
            return QStringLiteral("attribute %1 of %2").arg(attribute.nodeName(), a.nodeName());
    }
    const QDomNodeList childrenA = a.childNodes();
    const QDomNodeList childrenB = b.childNodes();
    if (childrenA.count() != childrenB.count()) {
        return QStringLiteral("children of %1: %2 against %3")
            .arg(a.nodeName())
            .arg(childrenA.count())
            .arg(childrenB.count());
    }
    for (int i = 0; i < childrenA.count(); ++i) {
        const QString difference = DomTreeDifference(childrenA.item(i), childrenB.item(i));
        if (!difference.isEmpty())
            return difference;
    }
    return QString();
}
