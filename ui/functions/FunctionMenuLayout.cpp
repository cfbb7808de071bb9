/*
 * Builds the content of a function menu as plain lists, chosen by control type and pen-display
 * flag, and answers look-ups on them. The constructor fills the top level and the submenus
 * separately; a submenu item and its ids are linked only by group number, so both parts must use
 * the same conditions. Entries and Offers walk the two lists, and the static name functions turn
 * ids into language texts, using a full menu to decide which ids have a name.
 */
#include "ui/functions/FunctionMenuLayout.h"

#include "ui/language/LanguageText.h"

#include <QString>

namespace {

bool menuTypeIsOneOf(int type, std::initializer_list<int> types)
{
    for (int t : types)
        if (t == type)
            return true;
    return false;
}

} // namespace

FunctionMenuLayout::FunctionMenuLayout(int type, bool penDisplay)
{
    using Kind = TopLevelItem::Kind;
    // Submenu items carry id 0; a top-level entry uses its id as its group too.
    auto submenu = [this](short group) { m_TopLevel.append({ Kind::Submenu, group, 0 }); };
    auto entry = [this](short id) { m_TopLevel.append({ Kind::Entry, id, id }); };

    // The top level.
    const bool mouseClicksFirst = menuTypeIsOneOf(type, { 0, 1, 2, 4, 5 });
    // Types 6 and 7 are in neither list, so they get no mouse clicks at all.
    const bool mouseClicksLast = menuTypeIsOneOf(type, { 3, 8 });
    const bool hasPenDisplayGroup = menuTypeIsOneOf(type, { 0, 1, 2, 3, 4, 5, 6, 8 });
    if (mouseClicksFirst)
        submenu(MouseClicksGroup);
    entry(KeystrokeId);
    entry(ModifierId);
    if (hasPenDisplayGroup)
        submenu(PenDisplayGroup);
    submenu(NavigationGroup);
    submenu(ProgramGroup);
    if (mouseClicksLast)
        submenu(MouseClicksGroup);
    entry(EraserGroup);
    entry(NoFunctionGroup);
    m_TopLevel.append({ Kind::Separator, 0, 0 });
    entry(DefaultGroup);

    // The submenus' contents, in the order 1, 4, 5, 6.
    if (mouseClicksFirst || mouseClicksLast)
        m_Submenus.append({ MouseClicksGroup, { 101, 102, 103, 104, 105 } });
    if (hasPenDisplayGroup) {
        QList<short> ids{ 401, 402 };
        // 409 goes in third place. Type 1 gives 401, 402, 403, 404, 405, 407, 408, 412, and with
        // penDisplay set 409 follows 402; type 3 ends at 407.
        if (menuTypeIsOneOf(type, { 0, 4, 8 }) || (penDisplay && menuTypeIsOneOf(type, { 1, 2, 5 })))
            ids.append(409);
        ids.append({ 403, 404, 405, 407 });
        if (menuTypeIsOneOf(type, { 0, 1, 2, 4, 5 }))
            ids.append(408);
        if (!menuTypeIsOneOf(type, { 3, 7 }))
            ids.append(412);
        m_Submenus.append({ PenDisplayGroup, ids });
    }
    QList<short> navigation;
    if (menuTypeIsOneOf(type, { 0, 1, 2, 3, 4, 5, 8 })) {
        navigation = { 501, 502 };
        if (type != PenEraserMenu)
            navigation.append(517);
        navigation.append({ 503, 504, 505, 506, 514, 507, 508, 509, 510, 511, 512, 513 });
    } else if (type == RadialSectorMenu) {
        navigation = { 501, 502, 503, 504, 505, 506, 507, 508, 509, 510, 511, 512, 513, 514 };
    }
    if (menuTypeIsOneOf(type, { 0, 5 }))
        navigation.append({ 515, 516 });
    // Added even when empty, as for type 7, because the top level has the navigation item for
    // every type.
    m_Submenus.append({ NavigationGroup, navigation });
    QList<short> programs{ 601, 602, 603, 604, 605 };
    if (!menuTypeIsOneOf(type, { 5, 7 }))
        programs.append(606);
    m_Submenus.append({ ProgramGroup, programs });
}

QList<FunctionMenuLayout::Entry> FunctionMenuLayout::Entries() const
{
    // For type 0 this gives 5 top-level entries, 5 mouse clicks, 9 pen and display, 17 navigation
    // and 6 program ids: 42, the value of MaxEntries. A new id in the full menu must raise that
    // constant.
    QList<Entry> entries;
    for (const TopLevelItem& item : m_TopLevel)
        if (item.kind == TopLevelItem::Kind::Entry)
            entries.append({ item.group, item.id });
    for (const Submenu& submenu : m_Submenus)
        for (short id : submenu.ids)
            entries.append({ submenu.group, id });
    return entries;
}

bool FunctionMenuLayout::Offers(short id) const
{
    // The kind test keeps submenus and the separator out, so Offers(0) and Offers(4) are false.
    for (const TopLevelItem& item : m_TopLevel)
        if (item.kind == TopLevelItem::Kind::Entry && item.id == id)
            return true;
    for (const Submenu& submenu : m_Submenus)
        if (submenu.ids.contains(id))
            return true;
    return false;
}

QString FunctionMenuLayout::ActionKey(int number)
{
    return QStringLiteral("Actions.") + QString::number(number);
}

QString FunctionMenuLayout::ActionName(short id)
{
    // Built once, on the first call. The full type includes 409 whatever the flag, and every id
    // the other types offer.
    static const FunctionMenuLayout full(FullMenu, false);
    return full.Offers(id) ? LanguageText(ActionKey(id), QString()) : QString();
}

QString FunctionMenuLayout::SubmenuTitle(short group)
{
    return LanguageText(ActionKey(group), group == MouseClicksGroup ? QStringLiteral("Mouse Clicks") : QString());
}
