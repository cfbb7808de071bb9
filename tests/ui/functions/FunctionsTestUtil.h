#pragma once

// Helpers of the function tests: answering the pop-up menus and modal dialogs that a function
// combo opens, from a timer, while the combo's own code runs them.

#include "ui/dialogs/SettingsFileDialog.h"
#include "ui/functions/DefineModifiersDialog.h"
#include "ui/functions/KeyMenuListView.h"
#include "ui/functions/KeyStrokeDialog.h"
#include "ui/functions/RunApplicationDialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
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

// Chooses the entry of id in an open function menu, as a click on it does.
inline void ChooseEntry(QMenu* menu, short id)
{
    KeyMenuListView* view = MenuView(menu);
    QAction* action = view ? EntryAction(view, id) : nullptr;
    if (action)
        action->trigger();
    menu->close();
}

// Answers an open function dialog: "cancel" rejects it; otherwise OK is clicked, the keystroke
// dialog as loaded, the modifier dialog with Shift checked for "shift" (else unchecked), the
// run-application dialog after its chooser (ProgramChooserAnswer) gave a path. A dialog that
// is still open then ends with -1.
inline void AnswerFunctionDialog(QDialog* dialog, const QString& answer)
{
    if (answer == QLatin1String("cancel")) {
        dialog->reject();
    } else if (auto* keystroke = qobject_cast<KeyStrokeDialog*>(dialog)) {
        keystroke->GetForm().KeyStrokeDialogOKBtn->click();
    } else if (auto* modifiers = qobject_cast<DefineModifiersDialog*>(dialog)) {
        modifiers->GetForm().shiftcheckBox->setChecked(answer == QLatin1String("shift"));
        modifiers->GetForm().ModifiersDiaOKBtn->click();
    } else if (auto* program = qobject_cast<RunApplicationDialog*>(dialog)) {
        program->GetForm().RunAppPreviewBtn->click();
        program->GetForm().RunAppDiaOKBtn->click();
    }
    if (dialog->isVisible())
        dialog->done(-1);
}

// While it lives, the run-application dialog's file chooser answers answer when it holds a
// "/" (a path), else nothing (cancelled).
class ProgramChooserAnswer {
public:
    explicit ProgramChooserAnswer(const QString& answer)
    {
        SettingsFileDialog::SetAnswerForTesting([answer](const SettingsFileDialog::Request&) {
            return answer.contains(QLatin1Char('/')) ? answer : QString();
        });
    }
    ~ProgramChooserAnswer() { SettingsFileDialog::SetAnswerForTesting({}); }
    ProgramChooserAnswer(const ProgramChooserAnswer&) = delete;
    ProgramChooserAnswer& operator=(const ProgramChooserAnswer&) = delete;
};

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
