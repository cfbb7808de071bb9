/*
 * Ranks the attributes of an XML element by a fixed table, one row per tag. The constructor looks
 * up the row once, and Rank, Count and Name then work on it through m_pRow. A tag without a row
 * has no ranked names: Rank gives kUnranked for each name and Count gives 0.
 */
#include "settings/XmlAttributeOrder.h"

#include <array>
#include <cstddef>
#include <string_view>

// The attributes of an element in the template's order. An element the template holds with
// fewer of them (a Key of an App: id, Actid) keeps the same order among those it has.
struct XmlAttributeOrder::Row {
    std::u16string_view tag;
    // Places a row does not fill stay empty views, and the first empty one marks the end of its
    // names. kUnranked is both the array's size and the rank of an unknown name, so it is never a
    // valid index.
    std::array<std::u16string_view, XmlAttributeOrder::kUnranked> names;
};

namespace {

constexpr XmlAttributeOrder::Row kRows[] = {
    { u"Key", { u"id", u"Motid", u"Actid", u"Show", u"lock" } },
    { u"Set", { u"id", u"enable", u"lock", u"name" } },
    { u"Pen", { u"p0", u"px", u"py", u"p2" } },
    { u"Erase", { u"p0", u"px", u"py", u"p2" } },
    { u"PenBtn0", { u"id", u"Actid" } },
    { u"PenBtn1", { u"id", u"Actid" } },
    { u"PenBtn2", { u"id", u"Actid" } },
    { u"PenBtn3", { u"id", u"Actid" } },
    { u"RingMode", { u"id", u"color", u"orderid", u"colorbright", u"speed", u"enable", u"name" } },
    { u"color", { u"id", u"colorbright" } },
    { u"Tablet", { u"name", u"notes" } },
    { u"DisplayTablet", { u"name", u"notes" } },
    { u"Remote", { u"name", u"rotation", u"id" } },
    { u"ScreenMapping", { u"id", u"DisbleChangeScreen" } },
    { u"TabletPannel", { u"Orientation", u"id" } },
    { u"PenOffSet", { u"X", u"Y" } },
    { u"Picture", { u"X", u"Y", u"W", u"H" } },
    { u"RGB", { u"R", u"G", u"B" } },
    { u"BCG", { u"B", u"C", u"G" } },
    { u"SC", { u"fKX", u"fKY", u"fXLC", u"fYLC" } },
};

// Compares code unit by code unit, so case matters: "Color" does not match the row "color". The
// sizes are compared first, which keeps the loop within both texts.
inline bool Same(QStringView text, std::u16string_view other)
{
    if (text.size() != qsizetype(other.size()))
        return false;
    const char16_t* characters = text.utf16();
    for (std::size_t i = 0; i < other.size(); ++i) {
        if (characters[i] != other[i])
            return false;
    }
    return true;
}

} // namespace

XmlAttributeOrder::XmlAttributeOrder(QStringView tag)
{
    for (const Row& row : kRows) {
        if (Same(tag, row.tag)) {
            // The row lies in a constant table that outlives every object, so keeping a bare
            // pointer is enough.
            m_pRow = &row;
            return;
        }
    }
}

int XmlAttributeOrder::Rank(QStringView name, int hint) const
{
    if (!m_pRow)
        return kUnranked;
    // The search starts at hint and wraps round to the front, so a good guess is found at the
    // first comparison and a wrong one only costs time. For a Key with hint 2 it tries Actid,
    // Show, lock, then id, Motid. The hint must not be negative.
    for (int i = hint; i < kUnranked && !m_pRow->names[i].empty(); ++i) {
        if (Same(name, m_pRow->names[i]))
            return i;
    }
    for (int i = 0; i < hint && i < kUnranked; ++i) {
        if (Same(name, m_pRow->names[i]))
            return i;
    }
    return kUnranked;
}

int XmlAttributeOrder::Count() const
{
    int count = 0;
    while (m_pRow && count < kUnranked && !m_pRow->names[std::size_t(count)].empty())
        ++count;
    return count;
}

// Needs a tag that has a row and a rank from 0 to Count() - 1. The view points into the table's
// literals, so it stays valid.
QStringView XmlAttributeOrder::Name(int rank) const
{
    const std::u16string_view name = m_pRow->names[std::size_t(rank)];
    return QStringView(name.data(), qsizetype(name.size()));
}

bool XmlAttributeOrder::Before(QStringView first, QStringView second) const
{
    return Before(Rank(first), first, Rank(second), second);
}
