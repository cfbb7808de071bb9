#pragma once

// The one-button success notice of the settings export and import: a title band with the
// logo, the title "Success!", a centred message and OK, which accepts.

#include "ui/dialogs/PentabletDialog.h"

#include <memory>

class QLabel;
class QPushButton;
class QTextEdit;

class ExportSuccessMessageBox : public PentabletDialog {
    Q_OBJECT

public:
    struct Form {
        QWidget* ExportSuccessWidget;     // the frame, 10 px in
        QWidget* ExportSuccessTitle;      // the dark band with the logo
        QLabel* ExportSuccessLogo;
        QLabel* ExportSuccessTitleLabel;
        QTextEdit* ExportSuccessTextEdit;
        QWidget* ExportSuccessLine;
        QPushButton* ExportSuccessOkBtn;
    };

    explicit ExportSuccessMessageBox(QWidget* parent);
    ~ExportSuccessMessageBox() override;

    // The message, centred horizontally and vertically in its box.
    void SetMessageText(QString text);

    const Form& GetForm() const { return *ui; }

private:
    std::unique_ptr<Form> ui;
};
