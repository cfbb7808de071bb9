/*
 * Keeps a menu of checkable entries in step with a fixed-size array that pairs each action with an
 * id. SetItems rebuilds both, and a triggered action is looked up in the array and sent on as
 * MenuSelected. Entries 0 to m_iLastIndex are the valid ones; -1 means none.
 */
#include "app/dialogs/ExportComAppList.h"

#include <QAction>
#include <QListView>
#include <QMenu>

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
        delete m_Entries[size_t(i)].action;
    m_iLastIndex = -1;
    // The first empty text ends the list: "A", "", "B" leaves only "A", with id 0.
    for (int i = 0; i < items.size() && i < kMaxEntries; ++i) {
        if (!CreateActionToMenu(short(i), items[i]))
            break;
    }
}

void ExportComAppList::SetCurrentIndex(int index)
{
    if (index >= 0 && index <= m_iLastIndex)
        m_Entries[size_t(index)].action->setChecked(true);
}

bool ExportComAppList::CreateActionToMenu(short iAction, QString strText)
{
    if (strText.isEmpty() || m_iLastIndex + 1 >= kMaxEntries)
        return false;
    auto* action = new QAction(strText, this);
    action->setCheckable(true);
    ++m_iLastIndex;
    m_Entries[size_t(m_iLastIndex)] = { action, iAction };
    m_pMenu->addAction(action);
    return true;
}

void ExportComAppList::OnActionKeyStoke(QAction* action)
{
    const QString text = action->text();
    // Matching goes by text, so the first entry with that text supplies the id.
    for (int i = 0; i <= m_iLastIndex; ++i) {
        if (m_Entries[size_t(i)].action->text() == text) {
            emit MenuSelected(text, m_Entries[size_t(i)].id);
            return;
        }
    }
}
