#pragma once

// Setting the text of a settings-file element, as every writer of a settings file does it:
// the main program's store and the setup guide's.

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
    // null element is left alone.
    static void Set(QDomDocument& document, QDomElement& element, const QString& text, Empty empty);
};
