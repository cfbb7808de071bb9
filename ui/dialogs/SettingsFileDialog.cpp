/*
 * Passes each file question to the toolkit's dialog, or to a stored test function while one is
 * set. Both questions share that one function, and the parent is ignored when it answers.
 */
#include "ui/dialogs/SettingsFileDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Starts as an empty std::function, which tests as false, so the real dialogs are the default.
SettingsFileDialog::Answer& TestAnswer()
{
    static SettingsFileDialog::Answer answer;
    return answer;
}

} // namespace

QString SettingsFileDialog::GetSaveFileName(QWidget* parent, const QString& caption,
                                            const QString& path, const QString& filter)
{
    if (TestAnswer())
        return TestAnswer()(Request{ Kind::Save, caption, path, filter });
    // ReadOnly limits what the user can change while browsing in the dialog, not what may be done
    // with the returned path.
    return QFileDialog::getSaveFileName(parent, caption, path, filter, nullptr, QFileDialog::ReadOnly);
}

QString SettingsFileDialog::GetOpenFileName(QWidget* parent, const QString& caption,
                                            const QString& folder, const QString& filter)
{
    if (TestAnswer())
        return TestAnswer()(Request{ Kind::Open, caption, folder, filter });
    return QFileDialog::getOpenFileName(parent, caption, folder, filter, nullptr, QFileDialog::ReadOnly);
}

QString SettingsFileDialog::StartFolder()
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // The location can be empty or name a folder that does not exist; both cases fall back to the
    // home folder.
    if (!desktop.isEmpty() && QFileInfo(desktop).isDir())
        return desktop;
    return QDir::homePath();
}

void SettingsFileDialog::SetAnswerForTesting(Answer answer)
{
    TestAnswer() = std::move(answer);
}
