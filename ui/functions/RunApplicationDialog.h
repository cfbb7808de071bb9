#pragma once

// The run-application dialog: PREVIEW chooses a program or file (through SettingsFileDialog,
// which tests answer), the name shown is its file name without extension, and OK gives a
// run-application function string "6|1|name|path". Neither field is typed by the user.
//
// Opened modally by a function menu, loaded with the control's string (SetCustomString) and
// read after OK (GetCustomString).

#include "ui/dialogs/PentabletDialog.h"

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

class RunApplicationDialog : public PentabletDialog {
    Q_OBJECT

public:
    struct Form {
        QWidget* RunApplicationwidget;
        QWidget* RunApplicationTitlewidget;
        QLabel* RunAPPTitlelabel;
        QLabel* RunAPPlabel1;
        QTextEdit* RunApptextEdit;
        QLabel* RunAPPlabel2;
        QLineEdit* RunApplineEdit;
        QPushButton* RunAppPreviewBtn;
        QPushButton* RunAppDiaCancelBtn;
        QPushButton* RunAppDiaOKBtn;
    };

    // What the chooser is asked for.
    static constexpr const char* kChooserFolder = ".";
    static constexpr const char* kChooserFilter = "exe(*.exe);;All file(*.*)";

    explicit RunApplicationDialog(QWidget* parent);
    ~RunApplicationDialog() override;

    const Form& GetForm() const { return *ui; }

    // Loads the name and path of a stored run-application string; another string loads
    // nothing.
    void SetCustomString(const QString& text);
    // The function string of the fields shown; returns the name.
    QString GetCustomString(QString& functionString) const;
    void SetLanguageTexts();

public slots:
    void on_RunAppPreviewBtn_clicked();
    void on_RunAppDiaOKBtn_clicked();

private:
    QString ResultString() const;

    std::unique_ptr<Form> ui;
};
