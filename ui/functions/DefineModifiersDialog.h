#pragma once

// The modifier dialog: the user checks keyboard keys and mouse buttons that are held together
// while the control is held, and gets a modifier function string "3|names|codes" with the
// codes in ascending order (1 Shift, 2 Alt, 3 Ctrl, 4 Space, 5 left, 6 right, 7 middle click,
// 8 wheel click). OK with nothing checked keeps the dialog open.
//
// Opened modally by a function menu, loaded with the control's string (SetCustomString) and
// read after OK (GetCustomString).

#include "ui/dialogs/PentabletDialog.h"

#include <array>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;

class DefineModifiersDialog : public PentabletDialog {
    Q_OBJECT

public:
    struct Form {
        QWidget* DefineModifiersDialogWidget;
        QWidget* DefineMDTitleWidget;
        QLabel* ModifiersTitlelabel;
        QWidget* KeyBoardKeysWidget;
        QLabel* KeyboardKeyLabel;
        QCheckBox* shiftcheckBox;
        QCheckBox* ctrlcheckBox;
        QCheckBox* altcheckBox;
        QCheckBox* SpacecheckBox;
        QCheckBox* cmdcheckBox;
        QWidget* KeyBoardKeysWidget2;
        QLabel* KeyboardKeyLabel2;
        QCheckBox* LeftClickcheckBox;
        QCheckBox* RightClickcheckBox;
        QCheckBox* MidClickcheckBox;
        QCheckBox* WheelcheckBox;
        QPushButton* ModifiersDiaOKBtn;
        QPushButton* ModifiersDiaCancelBtn;
    };

    static constexpr int kCodeCount = 8;

    explicit DefineModifiersDialog(QWidget* parent);
    ~DefineModifiersDialog() override;

    const Form& GetForm() const { return *ui; }
    // The box of a code 1 to 8.
    QCheckBox* CodeBox(int code) const;

    // Checks the boxes of the codes a stored modifier string holds; another string checks
    // nothing. The names field is not read.
    void SetCustomString(const QString& text);
    // After acceptance: the function string; returns the names.
    QString GetCustomString(QString& functionString) const;
    void SetLanguageTexts();

public slots:
    void on_ModifiersDiaOKBtn_clicked();

private:
    std::unique_ptr<Form> ui;
    std::array<QCheckBox*, kCodeCount> m_Boxes{};
    QString m_strNames;
    QString m_strCustom;
};
