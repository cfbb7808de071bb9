#pragma once

// The program's question and notice box: a message and one or two buttons, chosen among
// eight modes (SetTipsType). Run modally; the OK button accepts, anything else rejects.

#include "ui/dialogs/PentabletDialog.h"

#include <memory>

class QLabel;
class QPushButton;
class QTextEdit;

class ApplyToAllAPP : public PentabletDialog {
    Q_OBJECT

public:
    enum TipsType {
        OverwritePressure = 0,   // the pressure settings of all applications
        ResetNamed = 1,          // reset the named page ("###" in the text becomes the name)
        ResetTabs = 2,           // reset all tabs
        ResetApplication = 3,    // reset every page of the current application
        Notice = 4,              // one OK button; the caller sets the text (SetTipsText)
        RemoveApplication = 5,
        ImportSettings = 6,
        RemoveDevice = 7,
    };

    struct Form {
        QWidget* ApplyToAllAPPwidget;
        QTextEdit* ApplyTextEdit;
        QWidget* ApplyAPPwidget_2;
        QPushButton* ApplyAPP_ok;
        QPushButton* ApplyAPP_cancel;
        QWidget* ApplyToAllAppTitle;
        QLabel* ApplyToAllAppLogo;
    };

    explicit ApplyToAllAPP(QWidget* parent);
    ~ApplyToAllAPP() override;

    // type: a TipsType; any other value changes nothing. name is used by ResetNamed only.
    void SetTipsType(int type, QString name);
    // The message, centred, in the text box's message geometry.
    void SetTipsText(QString text);

    const Form& GetForm() const { return *m_pForm; }

private:
    std::unique_ptr<Form> m_pForm;
};
