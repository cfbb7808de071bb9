#pragma once

// The pop-up menu of functions for one kind of control. The widget itself is never shown:
// its user builds it once (SetPenDisplay, InitMenu), marks the current function
// (SetCheckedAction), runs Menu() with QMenu::exec and destroys it. A chosen entry is reported
// by MenuSelected with the entry's text, group and id.
//
// Each entry's QAction carries its index in the entry table, so a choice reports the triggered
// entry itself, also where entries have equal (or empty, for a missing language text) texts.

#include <QList>
#include <QPoint>
#include <QString>
#include <QWidget>

class QAction;
class QListView;
class QMenu;

class KeyMenuListView : public QWidget {
    Q_OBJECT

public:
    // One entry of a built menu.
    struct KEYMENUITEM {
        QAction* action;  // owned by its menu
        short actionID;
        short MenuID;
        QMenu* menu;      // the top-level menu or a submenu
    };

    // The icon a submenu shows while it holds the current function.
    static constexpr const char* kCheckIcon = ":/image/Res/menu_check.png";
    static constexpr int kMenuMinimumWidth = 234;

    explicit KeyMenuListView(QWidget* parent);
    ~KeyMenuListView() override;

    // Before InitMenu: with on, the pen menus also offer the pen-display toggle.
    void SetPenDisplay(bool on);
    // Builds the menu for a menu type (FunctionMenuLayout::MenuType); once per object.
    void InitMenu(int menuType);
    // Checks the entry of id (the first one of it); its submenu gets the check icon. An id
    // the menu lacks checks the keystroke entry.
    void SetCheckedAction(short id);
    // The text of the first entry of id, else empty.
    QString GetActionText(short id) const;

    // Where the menu opens for a control whose top-left corner is at ownerTopLeft (global):
    // at the control's left edge, below it when that y is not greater than the menu's height,
    // else the menu's height above it.
    static QPoint MenuPosition(const QPoint& ownerTopLeft, int ownerHeight, int menuHeight);
    // Runs the menu modally beside owner (MenuPosition with the menu's size hint).
    void ExecBeside(const QWidget* owner);

    QMenu* Menu() const { return m_pMenu; }
    // The submenu of a group, when the menu type created one.
    QMenu* Submenu(short group) const;
    const QList<KEYMENUITEM>& Entries() const { return m_Items; }
    int DefaultIndex() const { return m_iDefaultIndex; }
    int GetMenuType() const { return m_iMenuType; }

signals:
    void MenuSelected(QString text, short MenuID, short actionID);

public slots:
    void OnActionKeyStoke(QAction* action);

private:
    void AddMenuAction(short group, short id, const QString& text, QMenu* menu);
    QMenu* CreateSubmenu(short group);

    QListView* m_pListView;
    QMenu* m_pMenu;
    QList<QMenu*> m_Submenus;     // index by the order of creation
    QList<short> m_SubmenuGroups;
    QList<KEYMENUITEM> m_Items;
    int m_iDefaultIndex = 0;
    bool m_bPenDisplay = false;
    int m_iMenuType = 0;
    bool m_bBuilt = false;
};
