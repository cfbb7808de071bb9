#pragma once

// The import's incompatibility notice: a file written by another driver version (type 1) or on
// another operating system (type 2) cannot be imported. One OK button, which accepts.

#include "ui/dialogs/PentabletDialog.h"

#include <memory>

class QLabel;
class QPushButton;
class QTextEdit;

class DifferentKeyboard : public PentabletDialog {
    Q_OBJECT

public:
    enum TipType { DriverVersion = 1, OperatingSystem = 2 };

    struct Form {
        QWidget* DifferentKeyboardWidget;
        QLabel* DifferentKeyboardLogo;
        QLabel* DifferentKeyboardTitle;
        QTextEdit* DifferentKeyboardText;
        QWidget* DifferentKeyboardLine;
        QPushButton* DifferentKeyboardCancel;
        QPushButton* DifferentKeyboardOk;
    };

    explicit DifferentKeyboard(QWidget* parent);
    ~DifferentKeyboard() override;

    // The title and message of a TipType, with OK alone in the middle; other types change
    // nothing.
    void SetTipType(int type);
    // The message, centred.
    void SetTipsText(QString text);

    const Form& GetForm() const { return *ui; }

private:
    std::unique_ptr<Form> ui;
};
