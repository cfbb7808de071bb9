#pragma once

// The remote page's question before it imports a Key Pod file: "Save Your Settings!".
// BACKUP accepts (the page then exports first), CANCEL rejects; IMPORT asks once more
// (TitleMessageBox) and, when confirmed, emits clickImportRemoteConfig and rejects; when not,
// the dialog stays open as it was.

#include "ui/dialogs/PentabletDialog.h"

#include <memory>

class QLabel;
class QPushButton;

class SaveRemoteSettingDialog : public PentabletDialog {
    Q_OBJECT

public:
    struct Form {
        QWidget* SaveRemoteSettingWidget;
        QLabel* SaveRemoteSettingIcon;
        QLabel* TitleMessageBoxTitle;
        QLabel* TitleMessageBoxText;
        QWidget* SaveRemoteSettingLine;
        QPushButton* TitleMessageBox_cancel;
        QPushButton* SaveRemoteSettingImport;
        QPushButton* TitleMessageBox_ok;
    };

    explicit SaveRemoteSettingDialog(QWidget* parent);
    ~SaveRemoteSettingDialog() override;

    const Form& GetForm() const { return *ui; }

signals:
    void clickImportRemoteConfig();

public slots:
    void on_SaveRemoteSettingImport_clicked();

private:
    std::unique_ptr<Form> ui;
};
