#include "settings/XmlAttributeOrder.h"

#include <array>
#include <string_view>

// The attributes of an element in the template's order. An element the template holds with
// fewer of them (a Key of an App: id, Actid) keeps the same order among those it has.
struct XmlAttributeOrder::Row {
    std::u16string_view tag;
    std::array<std::u16string_view, 7> names;
};

namespace {

constexpr int kRowNames = 7;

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

bool Same(QStringView text, std::u16string_view other)
{
    return text.size() == qsizetype(other.size())
        && std::u16string_view(text.utf16(), other.size()) == other;
}

} // namespace

XmlAttributeOrder::XmlAttributeOrder(QStringView tag)
{
    for (const Row& row : kRows) {
        if (Same(tag, row.tag)) {
            m_pRow = &row;
            return;
        }
    }
}

int XmlAttributeOrder::Rank(QStringView name) const
{
    if (m_pRow) {
        for (int i = 0; i < kRowNames && !m_pRow->names[i].empty(); ++i) {
            if (Same(name, m_pRow->names[i]))
                return i;
        }
    }
    return kRowNames;
}

bool XmlAttributeOrder::Before(QStringView first, QStringView second) const
{
    const int firstRank = Rank(first);
    const int secondRank = Rank(second);
    if (firstRank != secondRank)
        return firstRank < secondRank;
    return firstRank == kRowNames && first.compare(second) < 0;
}
