#pragma once

// Finding the entries of the remote pages' menus by the id their QAction carries.

#include <QAction>
#include <QList>
#include <QMenu>

namespace RemoteMenuTest {

// The entry of id in menu or its submenus; null when there is none.
inline QAction* actionOf(const QMenu* menu, int id)
{
    for (QAction* action : menu->actions()) {
        if (action->menu()) {
            if (QAction* inner = actionOf(action->menu(), id))
                return inner;
        } else if (!action->isSeparator() && action->data().toInt() == id) {
            return action;
        }
    }
    return nullptr;
}

// The ids of the checked entries of menu and its submenus, in menu order.
inline QList<int> checkedIdsOf(const QMenu* menu)
{
    QList<int> ids;
    for (const QAction* action : menu->actions()) {
        if (action->menu())
            ids << checkedIdsOf(action->menu());
        else if (action->isChecked())
            ids << action->data().toInt();
    }
    return ids;
}

} // namespace RemoteMenuTest
