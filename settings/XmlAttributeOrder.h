#pragma once

// The order in which settings files hold the attributes of an element: for the elements of
// the shipped Template.xml, the template's order (Key: id, Motid, Actid, Show, lock; Pen: p0,
// px, py, p2; ...); every other attribute after those, by name. The DOM keeps an element's
// attributes in a hash whose order follows the process's hash seed, so the writer puts them in
// this order: a file is written the same way every run, and an element made from the template
// reads as the template does.

#include <QStringView>

class XmlAttributeOrder {
public:
    struct Row;   // a tag and its attributes, in the template's order

    // The order of the attributes of an element with this tag.
    explicit XmlAttributeOrder(QStringView tag);

    // Whether the attribute named first comes before the one named second.
    bool Before(QStringView first, QStringView second) const;

private:
    // name's place in the tag's row; past the row for a name it does not hold.
    int Rank(QStringView name) const;

    const Row* m_pRow = nullptr;
};
