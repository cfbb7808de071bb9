#pragma once

// Helpers of the function tests: answering the pop-up menus and modal dialogs that a function
// combo opens, from a timer, while the combo's own code runs them.

#include "ui/functions/KeyMenuListView.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <QTimer>

#include <functional>

namespace FunctionsTest {

// The KeyMenuListView of an open function menu.
inline KeyMenuListView* MenuView(QMenu* menu)
{
    QObject* listView = menu ? menu->parent() : nullptr;
    return listView ? qobject_cast<KeyMenuListView*>(listView->parent()) : nullptr;
}

// The action of the entry with a function id, or null.
inline QAction* EntryAction(const KeyMenuListView* view, short id)
{
    for (const KeyMenuListView::KEYMENUITEM& item : view->Entries())
        if (item.actionID == id)
            return item.action;
    return nullptr;
}

// Polls the open pop-up and modal windows: the first function menu that opens goes to
// onMenu, each modal dialog that opens to onDialog (once per dialog). A dialog left open is
// rejected after a few seconds so that a failing test ends.
class Answerer : public QObject {
public:
    std::function<void(QMenu*)> onMenu;
    std::function<void(QDialog*)> onDialog;
    int menusSeen = 0;
    int dialogsSeen = 0;
    QRect menuGeometry;

    Answerer()
    {
        m_Timer.setInterval(10);
        QObject::connect(&m_Timer, &QTimer::timeout, this, [this] { Poll(); });
        m_Timer.start();
    }

private:
    void Poll()
    {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()); menu && menu != m_LastMenu.data()) {
            m_LastMenu = menu;
            ++menusSeen;
            menuGeometry = menu->geometry();
            if (onMenu)
                onMenu(menu);
            else
                menu->close();
            return;
        }
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        if (dialog != m_LastDialog.data()) {
            m_LastDialog = dialog;
            m_Ticks = 0;
            ++dialogsSeen;
            if (onDialog)
                onDialog(dialog);
            else
                dialog->reject();
        } else if (++m_Ticks > kGiveUpTicks) {
            dialog->done(-1);
        }
    }

    static constexpr int kGiveUpTicks = 500;
    QTimer m_Timer;
    // Guarded: a later menu or dialog may be made at a freed one's address.
    QPointer<QMenu> m_LastMenu;
    QPointer<QDialog> m_LastDialog;
    int m_Ticks = 0;
};

} // namespace FunctionsTest
