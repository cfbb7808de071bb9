#pragma once

// Setting the text and the attributes of a settings-file element, as every writer of a
// settings file does it: the main program's store and the setup guide's.
//
// Both change the element only where it differs from what is set (setting an attribute in
// Qt's DOM makes a new text node for its value even when the value is the same), and count
// the changes they make on the calling thread: a writer that fills an element from a record
// learns from ChangeCount whether the element changed at all.

#include <QDomDocument>
#include <QDomElement>
#include <QString>

class XmlElementText {
public:
    // What an empty text does: leaves an empty text node (a number's element keeps its text
    // child) or removes the element's text.
    enum class Empty { KeepsText, RemovesText };

    // The element's text becomes text: its text nodes, CDATA sections and entity references
    // give way to one text node, its first child; every other child stays where it stands. A
    // null element is left alone. True when the element changed.
    static bool Set(QDomDocument& document, QDomElement& element, const QString& text, Empty empty);
    // The element's text as Set writes it: its text nodes, CDATA sections and entity
    // references, in order. Not QDomElement::text(), which takes its child elements' text
    // too: a save would write that back as the element's own text, and every save after it
    // would add it again (a damaged file with elements inside a key's or a path's element).
    static QString Text(const QDomElement& element);
    // The attribute name of element becomes value (added when missing). A null element is
    // left alone. True when the element changed.
    static bool SetAttribute(QDomElement& element, const QString& name, const QString& value);
    static bool SetAttribute(QDomElement& element, const QString& name, qlonglong value);

    // How many changes Set and SetAttribute made on this thread so far.
    static quint64 ChangeCount();
};
