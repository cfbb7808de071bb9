#pragma once

// The attribute order of a settings file as it was read, put back into the text written for
// it. The DOM keeps an element's attributes in a hash: a document written back lists them in
// an order of the hash's own, another in every process, so that a save that changes four
// values would rewrite nearly every line of config.xml. The XML declaration, which the DOM
// gives with its values in single quotes, keeps the file's quotes too.
//
// Elements are known by their place: the index among the element children of their parent at
// every level from the document element down. The guide's changes only set values and append
// elements, which leaves every place the file had as it was; an element whose place now holds
// an element of another name keeps the writer's order. Attributes the file's element did not
// have follow those it had, in the writer's order.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace guide {

class AttributeOrder {
public:
    // The order of every element of the file's bytes (any encoding the XML reader knows).
    // Bytes that are no well-formed XML give the elements read before the fault.
    explicit AttributeOrder(const QByteArray& fileBytes);

    // text, a document as the settings writer writes it (every start tag "<name a="v" b="w">"
    // or "<name .../>", attribute values in double quotes, "<" escaped in them), with the
    // attributes of every element in the file's order. Text the scan does not understand (a
    // document type declaration, a tag that does not end) is given back as it is.
    QString Apply(const QString& text) const;

    // The file's elements with attributes (tests).
    qsizetype Size() const { return m_Order.size(); }

private:
    struct Element {
        QString name;
        QStringList attributes;
    };
    // The place of an element: its index among its parent's element children, at every level.
    using Place = QList<int>;

    // The start tag tag (from "<" to ">") with its attributes in the order of the file's
    // element at place; tag itself when there is none or the tag cannot be read.
    QString Reordered(QStringView tag, const Place& place) const;

    QHash<Place, Element> m_Order;
    QString m_Declaration;   // the file's "<?xml ...?>", empty when it has none
};

} // namespace guide
