/*
 * Builds a function menu with submenus from a FunctionMenuLayout, shows it beside an owner widget
 * and reports the chosen entry. InitMenu fills m_Items, and each action carries its index in that
 * list, by which OnActionKeyStoke finds the entry again. The calls have an order: SetPenDisplay,
 * then InitMenu, then SetCheckedAction and ExecBeside, which work on the built menu.
 */
#include "ui/functions/KeyMenuListView.h"

#include "ui/functions/FunctionMenuLayout.h"
#include "ui/language/LanguageText.h"

#include <QAction>
#include <QDebug>
#include <QIcon>
#include <QListView>
#include <QMenu>

namespace {

const QLatin1String kKeyMenuObjectName("KeyMenu");

} // namespace

// Ownership runs through Qt parents: this widget owns the list view, which owns the menu, so
// deleting the widget frees them all.
KeyMenuListView::KeyMenuListView(QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint)
    , m_pListView(new QListView(this))
    , m_pMenu(new QMenu(m_pListView))
{
    setAttribute(Qt::WA_TranslucentBackground);
    m_pMenu->setObjectName(kKeyMenuObjectName);
    m_pMenu->setMinimumWidth(kMenuMinimumWidth);
}

KeyMenuListView::~KeyMenuListView() = default;

void KeyMenuListView::SetPenDisplay(bool on)
{
    m_bPenDisplay = on;
}

QMenu* KeyMenuListView::CreateSubmenu(short group)
{
    QMenu* submenu = new QMenu(FunctionMenuLayout::SubmenuTitle(group), m_pMenu);
    submenu->setObjectName(kKeyMenuObjectName);
    // The two lists run in parallel: Submenu finds the group's index in one and takes the menu at
    // that index from the other.
    m_Submenus.append(submenu);
    m_SubmenuGroups.append(group);
    return submenu;
}

QMenu* KeyMenuListView::Submenu(short group) const
{
    const qsizetype at = m_SubmenuGroups.indexOf(group);
    return at < 0 ? nullptr : m_Submenus.at(at);
}

void KeyMenuListView::AddMenuAction(short group, short id, const QString& text, QMenu* menu)
{
    const QString shown = text.isEmpty() ? LanguageText(FunctionMenuLayout::ActionKey(id), QString()) : text;
    QAction* action = new QAction(shown, menu);
    action->setCheckable(true);
    // The index the entry gets from the append below, 0 for the first. Removing or reordering
    // m_Items later would break the lookup in OnActionKeyStoke.
    action->setData(int(m_Items.size()));
    m_Items.append({ action, id, group, menu });
    menu->addAction(action);
}

void KeyMenuListView::InitMenu(int menuType)
{
    // A second build would append the same entries again, so it is refused.
    if (m_bBuilt) {
        qWarning() << "KeyMenuListView: the menu is already built";
        return;
    }
    m_bBuilt = true;
    m_iMenuType = menuType;
    const FunctionMenuLayout layout(menuType, m_bPenDisplay);
    using Kind = FunctionMenuLayout::TopLevelItem::Kind;
    for (const FunctionMenuLayout::TopLevelItem& item : layout.TopLevel()) {
        switch (item.kind) {
        case Kind::Submenu:
            m_pMenu->addMenu(CreateSubmenu(item.group));
            break;
        case Kind::Separator:
            m_pMenu->addSeparator();
            break;
        case Kind::Entry:
            // Remembers where the keystroke entry lands; SetCheckedAction falls back to it.
            if (item.id == FunctionMenuLayout::KeystrokeId)
                m_iDefaultIndex = int(m_Items.size());
            AddMenuAction(item.group, item.id, QString(), m_pMenu);
            break;
        }
    }
    // Runs after the top-level pass, which created the submenus that Submenu looks up here.
    for (const FunctionMenuLayout::Submenu& submenu : layout.Submenus())
        for (short id : submenu.ids)
            AddMenuAction(submenu.group, id, QString(), Submenu(submenu.group));
    // One connection is enough: QMenu also emits triggered for actions in its submenus.
    connect(m_pMenu, &QMenu::triggered, this, &KeyMenuListView::OnActionKeyStoke);
}

void KeyMenuListView::SetCheckedAction(short id)
{
    for (const KEYMENUITEM& item : std::as_const(m_Items)) {
        if (item.actionID != id)
            continue;
        item.action->setChecked(true);
        // The check mark is hidden until the submenu is opened, so the submenu's own title gets an
        // icon that leads to it.
        if (item.menu != m_pMenu)
            item.menu->setIcon(QIcon(QString::fromLatin1(kCheckIcon)));
        return;
    }
    // An id this menu does not offer checks the default entry instead; the size test covers a menu
    // without entries.
    if (m_iDefaultIndex < m_Items.size())
        m_Items.at(m_iDefaultIndex).action->setChecked(true);
}

QString KeyMenuListView::GetActionText(short id) const
{
    for (const KEYMENUITEM& item : m_Items)
        if (item.actionID == id)
            return item.action->text();
    return QString();
}

QPoint KeyMenuListView::MenuPosition(const QPoint& ownerTopLeft, int ownerHeight, int menuHeight)
{
    // For a menu 400 high and an owner 53 high, an owner at y 300 opens it at 353, and one at y
    // 500 opens it at 100.
    if (ownerTopLeft.y() <= menuHeight)
        return { ownerTopLeft.x(), ownerTopLeft.y() + ownerHeight };
    return { ownerTopLeft.x(), ownerTopLeft.y() - menuHeight };
}

void KeyMenuListView::ExecBeside(const QWidget* owner)
{
    // The menu has not been shown yet, so its height comes from the size hint, which depends on
    // the entries InitMenu added.
    const QPoint at = MenuPosition(owner->mapToGlobal(QPoint(0, 0)), owner->height(), m_pMenu->sizeHint().height());
    m_pMenu->exec(at);
}

void KeyMenuListView::OnActionKeyStoke(QAction* action)
{
    if (!action)
        return;
    bool ok = false;
    const int index = action->data().toInt(&ok);
    // Besides the range, the stored action must be the one triggered, so a foreign action that
    // happens to carry a valid number is not taken for an entry.
    if (!ok || index < 0 || index >= m_Items.size() || m_Items.at(index).action != action) {
        qWarning() << "KeyMenuListView: a triggered action that is no entry of the menu, ignored";
        return;
    }
    const KEYMENUITEM& item = m_Items.at(index);
    emit MenuSelected(action->text(), item.MenuID, item.actionID);
}
