#pragma once

// The import's question when an application file names an application that is not
// registered: CONTINUE (accept) lets the user choose another application to import into,
// CANCEL (reject) ends the import.

#include "ui/dialogs/PentabletDialog.h"

#include <memory>

class QLabel;
class QPushButton;
class QTextEdit;

class MissAppDialog : public PentabletDialog {
    Q_OBJECT

public:
    struct Form {
        QWidget* MissAppMainWidget;
        QLabel* MissAppLogoLabel;
        QLabel* MissAppTitleLabel;
        QTextEdit* MissAppTextEdit;
        QTextEdit* MissAppTextEdit2;
        QLabel* MissAppTipsLabel;
        QPushButton* MissAppCancelPushButton;
        QPushButton* MissAppContinuePushButton;
    };

    explicit MissAppDialog(QWidget* parent);
    ~MissAppDialog() override;

    // Puts the application's name (an executable's loses its extension) into the texts.
    void SetAppName(QString name);

    const Form& GetForm() const { return *ui; }

private:
    std::unique_ptr<Form> ui;
};
