#pragma once

// Runs the dialog of a function that has one (keystroke 2, modifiers 3, run application 601)
// for a function combo or a numbered chooser: the dialog is made for the opener's parent
// widget, loaded with the control's current function string, centred on that widget and run
// modally. Only an accepted dialog gives a result.
//
// The opener connects its own close signal to Close(), which ends a running dialog as
// rejected. An opener that may be destroyed while the dialog runs checks itself (a QPointer)
// after Exec returns: the runner does not touch it.

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class QDialog;
class QWidget;

class FunctionDialogRunner : public QObject {
    Q_OBJECT

public:
    // What an accepted dialog gives.
    struct Result {
        QString functionString;
        // The name to show: the keystroke dialog's shortcut name (or its keys cut to 15
        // characters); empty for the other dialogs, whose name is the menu entry's.
        QString name;
        // The line under it: the keys text, the modifier names or the program's name.
        QString detail;
    };

    // Whether the keystroke dialog shows its line-break hint ("$" breaks the remote's label).
    enum class BreakCharacterHint { Hidden, Shown };

    // Whether actionId opens a dialog.
    static bool HasDialog(short actionId);

    // dialogParent: the widget the dialog is made for and centred on (the opener's parent).
    explicit FunctionDialogRunner(QWidget* dialogParent);

    // Runs the dialog of actionId loaded with current; nothing when the dialog was cancelled
    // or closed, or when actionId has no dialog.
    std::optional<Result> Exec(short actionId, const QString& current,
                               BreakCharacterHint hint = BreakCharacterHint::Hidden);

public slots:
    // Ends a running dialog as rejected; nothing when none runs.
    void Close();

private:
    template <typename Dialog>
    bool Run(Dialog& dialog, const QString& current);

    QWidget* m_pDialogParent;
    QPointer<QDialog> m_pRunning;
};
