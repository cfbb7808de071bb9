#pragma once

// The notice that asks the user to switch a wireless receiver to the USB cable, with a
// "don't show this again" check box whose state the caller reads after an accepted run. It
// never takes the keyboard focus from the application in use.

#include "ui/dialogs/PentabletDialog.h"

#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;

class WireHPMessage : public PentabletDialog {
    Q_OBJECT

public:
    struct Form {
        QWidget* MissAppMainWidget;
        QLabel* WiredConnectionTitle;
        QLabel* WiredConnectionTips3;
        QLabel* WiredConnectionTips2;
        QLabel* MissAppLogoLabel;
        QWidget* SeparatorLine;
        QCheckBox* WiredConnectionTips1;
        QPushButton* MissAppContinuePushButton;
    };

    explicit WireHPMessage(QWidget* parent);
    ~WireHPMessage() override;

    const Form& GetForm() const { return *m_pForm; }

    // The check box's state.
    bool m_bDontShowAgain = false;

public slots:
    void on_WiredConnectionTips1_clicked(bool checked);

private:
    void SetTexts();

    std::unique_ptr<Form> m_pForm;
};
