#pragma once

// The notice that offers the full driver when a pen tablet or pen display is connected to a
// program installed for the Key Pod alone. INSTALL accepts, CANCEL rejects; its "Don't show
// again" box (hidden unless SetCheckBoxVisible) writes "ShowChangeDriver" at once.

#include "ui/dialogs/PentabletDialog.h"

#include <memory>

class IconInTextEndLabel;
class QCheckBox;
class QLabel;
class QPushButton;

class NewDriverNeeds : public PentabletDialog {
    Q_OBJECT

public:
    // "ShowChangeDriver": the notice is never shown again / it is shown.
    static constexpr int kNeverShow = 2;
    static constexpr int kShow = 1;

    struct Form {
        QWidget* ApplyToAllAPPwidget;
        QWidget* ApplyAPPwidget_2;
        IconInTextEndLabel* TitleMessageBoxTitle;
        QLabel* NewDriverNeedsTips1;
        QLabel* NewDriverNeedsTips2;
        QPushButton* TitleMessageBox_ok;
        QPushButton* TitleMessageBox_cancel;
        QCheckBox* NewDriverNeedsCheckBox;
    };

    // parent: the window to centre on.
    explicit NewDriverNeeds(QWidget* parent);
    ~NewDriverNeeds() override;

    void SetCheckBoxVisible(bool visible);
    const Form& GetForm() const { return *m_pForm; }

public slots:
    void on_NewDriverNeedsCheckBox_stateChanged(int arg1);

private:
    void SetTexts();

    std::unique_ptr<Form> m_pForm;
};
