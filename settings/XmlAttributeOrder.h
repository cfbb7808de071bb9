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

    // An attribute's place: attributes come in the order of their ranks, those of the same
    // rank (kUnranked: those the template does not give this tag) by name.
    static constexpr int kUnranked = 7;
    // hint: the rank looked at first (a file in this order names the attributes in turn).
    int Rank(QStringView name, int hint = 0) const;

    // The attributes the template gives this tag, in its order: names 0 to Count() - 1 (none
    // for a tag it does not hold). The names stay valid for the life of the program.
    int Count() const;
    QStringView Name(int rank) const;

    // Whether the attribute named first comes before the one named second.
    bool Before(QStringView first, QStringView second) const;
    // The same for attributes whose ranks are known.
    static bool Before(int firstRank, QStringView first, int secondRank, QStringView second)
    {
        if (firstRank != secondRank)
            return firstRank < secondRank;
        return firstRank == kUnranked && first.compare(second) < 0;
    }

private:
    const Row* m_pRow = nullptr;
};
