/*
 * Fills a menu with entries and turns a chosen action back into its text and id.
 * CreateActionToMenu appends to m_Entries, whose last used slot is m_iLastIndex; SetCurrentItem
 * and OnActionKeyStoke search that table by text, from the front. Entries must therefore be added
 * before SetCurrentItem is called.
 */
#include "ui/widgets/MenuComboBoxList.h"

#include <QAction>
#include <QDebug>
#include <QEvent>
#include <QMenu>

MenuComboBoxList::MenuComboBoxList(QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    m_pMenu = new QMenu(this);
    m_pMenu->setObjectName(QStringLiteral("MenuComboBoxList"));
    m_pMenu->setMinimumWidth(kMenuMinimumWidth);
    connect(m_pMenu, &QMenu::triggered, this, &MenuComboBoxList::OnActionKeyStoke);
    m_pMenu->installEventFilter(this);
}

void MenuComboBoxList::SetItemList(const QStringList& items)
{
    const int count = qMin(int(items.size()), kMaxListItems);
    for (int i = 0; i < count; ++i) {
        // A skipped empty item still uses up its position: "A", "", "C" get the ids 0 and 2.
        if (!items[i].isEmpty())
            CreateActionToMenu(short(i), items[i]);
    }
}

void MenuComboBoxList::SetCurrentItem(const QString& text)
{
    for (int i = 0; i <= m_iLastIndex; ++i) {
        QAction* action = m_Entries[size_t(i)].action;
        if (action->text() == text) {
            // An action shows a check mark only when it is checkable, so this comes first.
            action->setCheckable(true);
            action->setChecked(true);
            return;
        }
    }
}

void MenuComboBoxList::CreateActionToMenu(short iAction, const QString& strText)
{
    if (strText.isEmpty())
        return;
    // m_iLastIndex starts at -1, so slots 0 to 19 get filled; at 19 the next entry is refused.
    if (m_iLastIndex + 1 >= kMaxEntries) {
        qWarning().nospace() << "MenuComboBoxList: menu full (" << kMaxEntries
                             << " entries), entry not added: " << strText;
        return;
    }
    auto* action = new QAction(strText, this);
    ++m_iLastIndex;
    m_Entries[size_t(m_iLastIndex)] = { action, iAction };
    m_pMenu->addAction(action);
}

void MenuComboBoxList::OnActionKeyStoke(QAction* action)
{
    const QString text = action->text();
    for (int i = 0; i <= m_iLastIndex; ++i) {
        if (m_Entries[size_t(i)].action->text() == text) {
            emit MenuSelected(text, m_Entries[size_t(i)].id);
            return;
        }
    }
}

bool MenuComboBoxList::eventFilter(QObject* target, QEvent* event)
{
    if (target != m_pMenu || event->type() != QEvent::Show)
        return false;
    // A menu wider than its minimum opens leftwards, its right edge at x + 200.
    const int overhang = m_pMenu->width() - kMenuMinimumWidth;
    // A menu 260 wide moves left by 60.
    if (overhang > 0)
        m_pMenu->move(m_pMenu->x() - overhang, m_pMenu->y());
    return true;
}
