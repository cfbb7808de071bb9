/*
 * Keeps the menu's actions in a fixed table filled from the front, with m_iLastIndex at the last
 * used place and -1 for an empty table. SetItems rebuilds table and menu together, and a triggered
 * action comes back through OnActionKeyStoke as MenuSelected.
 */
#include "ui/dialogs/ExportComAppList.h"

#include <QAction>
#include <QListView>
#include <QMenu>
#include <QVariant>

#include <algorithm>

ExportComAppList::ExportComAppList(QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto* view = new QListView(this);
    m_pMenu = new QMenu(view);
    m_pMenu->setObjectName(QStringLiteral("ExportComAppListMenu"));
    m_pMenu->setMinimumWidth(kMenuMinimumWidth);
    connect(m_pMenu, &QMenu::triggered, this, &ExportComAppList::OnActionKeyStoke);
}

void ExportComAppList::SetItems(const QStringList& items)
{
    // Deleting an action also takes it out of the menu.
    for (int i = 0; i <= m_iLastIndex; ++i)
        delete m_Entries[size_t(i)];
    m_iLastIndex = -1;
    for (int i = 0; i < items.size() && m_iLastIndex + 1 < kMaxEntries; ++i)
        CreateActionToMenu(short(i), items[i]);
}

void ExportComAppList::SetCurrentIndex(int index)
{
    for (int i = 0; i <= m_iLastIndex; ++i) {
        // Compares the stored position, not the table place: of "A", "", "B" the last lies at
        // place 1 but carries 2.
        if (m_Entries[size_t(i)]->data().toInt() == index) {
            m_Entries[size_t(i)]->setChecked(true);
            return;
        }
    }
}

bool ExportComAppList::CreateActionToMenu(short iAction, QString strText)
{
    if (strText.isEmpty() || m_iLastIndex + 1 >= kMaxEntries)
        return false;
    auto* action = new QAction(strText, this);
    action->setCheckable(true);
    action->setData(int(iAction));
    ++m_iLastIndex;
    m_Entries[size_t(m_iLastIndex)] = action;
    m_pMenu->addAction(action);
    return true;
}

void ExportComAppList::OnActionKeyStoke(QAction* action)
{
    // Places behind m_iLastIndex may still hold pointers to deleted actions, so the search stops
    // before them.
    const auto end = m_Entries.cbegin() + (m_iLastIndex + 1);
    if (std::find(m_Entries.cbegin(), end, action) != end)
        emit MenuSelected(action->text(), action->data().toInt());
}
