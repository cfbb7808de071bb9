#pragma once

// A question with a title line and two buttons, in two modes (SetTipsType). Run modally; the
// OK button accepts, anything else rejects.

#include "ui/dialogs/PentabletDialog.h"

#include <memory>

class QLabel;
class QPushButton;

class TitleMessageBox : public PentabletDialog {
    Q_OBJECT

public:
    enum TipsType {
        AppAlreadyAdded = 1,     // the application is already in the application bar
        OverwriteSettings = 2,   // an import overwrites the current settings
    };

    struct Form {
        QWidget* ApplyToAllAPPwidget;
        QWidget* ApplyAPPwidget_2;
        QPushButton* TitleMessageBox_ok;
        QPushButton* TitleMessageBox_cancel;
        QLabel* TitleMessageBoxTitle;
        QLabel* TitleMessageBoxText;
    };

    explicit TitleMessageBox(QWidget* parent);
    ~TitleMessageBox() override;

    // type: a TipsType; any other value changes nothing. name is not used.
    void SetTipsType(int type, QString name);

    const Form& GetForm() const { return *m_pForm; }

private:
    std::unique_ptr<Form> m_pForm;
};
