#pragma once

// Helpers of the export and import tests: the file dialogs answered beforehand, and the
// notices of the exports answered from a timer with what they said kept.

#include "ui/dialogs/ApplyToAllAPP.h"
#include "ui/dialogs/ExportSuccessMessageBox.h"
#include "ui/dialogs/SettingsFileDialog.h"

#include <QApplication>
#include <QList>
#include <QStringList>
#include <QTextEdit>
#include <QTimer>

namespace ExportTest {

// While it lives, every file dialog is answered with answer (empty: cancelled) and its request
// is kept.
class FileDialogs {
public:
    FileDialogs()
    {
        SettingsFileDialog::SetAnswerForTesting([this](const SettingsFileDialog::Request& request) {
            requests.append(request);
            return answer;
        });
    }
    ~FileDialogs() { SettingsFileDialog::SetAnswerForTesting(nullptr); }
    FileDialogs(const FileDialogs&) = delete;
    FileDialogs& operator=(const FileDialogs&) = delete;

    QString answer;
    QList<SettingsFileDialog::Request> requests;
};

// While it lives, answers every success notice and OK-only notice that comes up, with OK,
// and keeps "success: <text>" or "notice: <text>".
class Notices : public QObject {
public:
    Notices()
    {
        connect(&m_Timer, &QTimer::timeout, this, &Notices::Answer);
        m_Timer.start(5);
    }

    QStringList seen;

private:
    void Answer()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* success = qobject_cast<ExportSuccessMessageBox*>(modal)) {
            seen << QStringLiteral("success: ") + success->GetForm().ExportSuccessTextEdit->toPlainText();
            success->accept();
        } else if (auto* notice = qobject_cast<ApplyToAllAPP*>(modal)) {
            seen << QStringLiteral("notice: ") + notice->GetForm().ApplyTextEdit->toPlainText();
            notice->accept();
        }
    }

    QTimer m_Timer;
};

} // namespace ExportTest
