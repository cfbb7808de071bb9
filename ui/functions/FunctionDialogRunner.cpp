/*
 * Opens the modal dialog that belongs to a function id and turns its outcome into an optional
 * result. Exec picks the dialog type and creates it on the stack, Run loads, centres and executes
 * it, and Exec reads the texts back only after acceptance. While the dialog runs, m_pRunning lets
 * Close() reach it from a signal.
 */
#include "ui/functions/FunctionDialogRunner.h"

#include "ui/functions/DefineModifiersDialog.h"
#include "ui/functions/FunctionMenuLayout.h"
#include "ui/functions/KeyStrokeDialog.h"
#include "ui/functions/RunApplicationDialog.h"

bool FunctionDialogRunner::HasDialog(short actionId)
{
    return actionId == FunctionMenuLayout::KeystrokeId || actionId == FunctionMenuLayout::ModifierId
           || actionId == FunctionMenuLayout::RunApplicationId;
}

FunctionDialogRunner::FunctionDialogRunner(QWidget* dialogParent)
    : m_pDialogParent(dialogParent)
{
}

template <typename Dialog>
bool FunctionDialogRunner::Run(Dialog& dialog, const QString& current)
{
    dialog.SetCustomString(current);
    dialog.MoveToParentCenter();
    // exec() blocks in its own event loop, and a Close() call delivered there finds the dialog
    // through this pointer. It is cleared afterwards because the dialog is a local of Exec.
    m_pRunning = &dialog;
    const int result = dialog.exec();
    m_pRunning = nullptr;
    return result == QDialog::Accepted;
}

std::optional<FunctionDialogRunner::Result> FunctionDialogRunner::Exec(short actionId, const QString& current,
                                                                        BreakCharacterHint hint)
{
    Result result;
    switch (actionId) {
    case FunctionMenuLayout::KeystrokeId: {
        KeyStrokeDialog dialog(m_pDialogParent);
        dialog.ShowBreakCharactersLabel(hint == BreakCharacterHint::Shown);
        if (!Run(dialog, current))
            return std::nullopt;
        // The dialog has closed but still exists until the case ends, so its texts can be read
        // here.
        result.name = dialog.GetCustomString(result.functionString, result.detail);
        return result;
    }
    case FunctionMenuLayout::ModifierId: {
        DefineModifiersDialog dialog(m_pDialogParent);
        if (!Run(dialog, current))
            return std::nullopt;
        result.detail = dialog.GetCustomString(result.functionString);
        return result;
    }
    case FunctionMenuLayout::RunApplicationId: {
        RunApplicationDialog dialog(m_pDialogParent);
        if (!Run(dialog, current))
            return std::nullopt;
        result.detail = dialog.GetCustomString(result.functionString);
        return result;
    }
    default:
        return std::nullopt;
    }
}

void FunctionDialogRunner::Close()
{
    // reject() makes exec() return Rejected, so Run gives false and the waiting Exec returns
    // nullopt.
    if (m_pRunning)
        m_pRunning->reject();
}
