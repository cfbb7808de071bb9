#pragma once

// The function menus as data: for one kind of control (the menu type) and the pen-display
// flag, which submenus and entries the menu has and in which order. KeyMenuListView builds
// its QMenu from it; the combo's name look-up and the tests read it without a menu.
//
// A function's group is the number of the submenu or top-level entry that offers it:
//   1 mouse clicks (101-105), 2 keystroke, 3 modifiers, 4 pen and display (401-412),
//   5 navigation (501-517), 6 programs (601-606), 7 eraser while held, 9 none, 10 default.

#include <QList>
#include <QString>

class FunctionMenuLayout {
public:
    // The kinds of control a menu is built for.
    enum MenuType {
        FullMenu = 0,          // none given; also the menu that names stored assignments
        LargePenMenu = 1,
        ThinPenMenu = 2,
        PenTabletKeyMenu = 3,
        KeyPodKeyMenu = 4,
        PenEraserMenu = 5,
        RadialSectorMenu = 6,
        PairingSlotMenu = 7,
        PenDisplayKeyMenu = 8,
    };

    // The submenus (their group numbers).
    static constexpr short MouseClicksGroup = 1;
    static constexpr short KeystrokeGroup = 2;
    static constexpr short ModifierGroup = 3;
    static constexpr short PenDisplayGroup = 4;
    static constexpr short NavigationGroup = 5;
    static constexpr short ProgramGroup = 6;
    static constexpr short EraserGroup = 7;
    static constexpr short NoFunctionGroup = 9;
    static constexpr short DefaultGroup = 10;

    // The function ids that open a dialog.
    static constexpr short KeystrokeId = 2;
    static constexpr short ModifierId = 3;
    static constexpr short RunApplicationId = 601;

    // The most entries a menu has (the full menu's).
    static constexpr int MaxEntries = 42;

    // One item of the top level: an entry (group and id), a submenu (its group) or the
    // separator.
    struct TopLevelItem {
        enum class Kind { Entry, Submenu, Separator };
        Kind kind;
        short group;
        short id; // entries only
        bool operator==(const TopLevelItem&) const = default;
    };
    // A submenu's group and its ids, in menu order (possibly none).
    struct Submenu {
        short group;
        QList<short> ids;
        bool operator==(const Submenu&) const = default;
    };
    // An entry of the menu, as the menu adds it.
    struct Entry {
        short group;
        short id;
        bool operator==(const Entry&) const = default;
    };

    // penDisplay adds the pen-display toggle (409) to the pen menus (types 1, 2 and 5). A type
    // outside 0 to 8 gets only what every type has (keystroke, modifiers, the programs and the
    // last three entries).
    FunctionMenuLayout(int menuType, bool penDisplay);

    const QList<TopLevelItem>& TopLevel() const { return m_TopLevel; }
    // The submenus in the order their contents are added: 1, 4, 5, 6 (those the type has).
    const QList<Submenu>& Submenus() const { return m_Submenus; }
    // Every entry in order of addition: the top level's first, then each submenu's.
    QList<Entry> Entries() const;
    // Whether the menu offers id.
    bool Offers(short id) const;

    // The language key of a function id's entry or of a submenu: "Actions." + number.
    static QString ActionKey(int number);
    // The language key of a modifier code's name: the engine runs code n as the function
    // 300 + n, named by that function's key.
    static QString ModifierKey(int code) { return ActionKey(ModifierActionBase + code); }
    static constexpr int ModifierActionBase = 300;
    // The name of a function id as the full menu shows it: its language text when the full
    // menu offers the id, else empty. Submenu titles: see SubmenuTitle.
    static QString ActionName(short id);
    // A submenu's title: its language text ("Mouse Clicks" for group 1 without one).
    static QString SubmenuTitle(short group);

private:
    QList<TopLevelItem> m_TopLevel;
    QList<Submenu> m_Submenus;
};
