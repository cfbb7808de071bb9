#pragma once

// The form shared by the two dialogs that edit a display name and notes: the device rename
// dialog (EditDeviceName) and the application rename dialog (EditAppDialog). Both are 540 x 472
// with the same objects; only their texts and limits differ.

class QDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QString;
class QTextEdit;
class QWidget;

struct EditNameNotesForm {
    QWidget* EditAppMainWidget;
    QWidget* EditAppTitleWidget;
    QLabel* edit_app_label_title;
    QPushButton* edit_app_pushButton_cancel;
    QPushButton* edit_app_pushButton_ok;
    QGroupBox* EditAppGroupBox;
    QLabel* edit_app_label_name;
    QLabel* edit_app_label_name_text;
    QLabel* edit_app_label_display;
    QLineEdit* edit_app_lineEdit_display;
    QLabel* edit_app_label_notes;
    QTextEdit* edit_app_textEdit_notes;

    // The built-in texts of the title, the name caption and the display-name caption; the
    // notes caption and the buttons say "Notes", "CANCEL" and "OK".
    struct Texts {
        const char* title;
        const char* nameCaption;
        const char* displayCaption;
    };

    // Builds the form into dialog, sizes the dialog, sets the tab order (display name, notes,
    // OK, cancel) and makes CANCEL reject the dialog.
    void Build(QDialog* dialog, const Texts& texts);
    // The language texts of the title and the three captions (keys), and of the buttons
    // ("Common.cancel", "Common.ok"), each where the language file has one.
    void SetLanguageTexts(const char* titleKey, const char* nameKey, const char* displayKey, const char* notesKey);
    // Cuts the display name to its first maxCharacters characters; true when it was longer.
    bool CutDisplayName(int maxCharacters);
};

// The first maxCharacters characters of the text edit's plain text, the cursor put at the end
// of the text when it was cut; true when it was.
bool CutPlainText(QTextEdit* edit, int maxCharacters);
// Keeps the text edit's plain text at maxCharacters characters by removing the surplus just
// before the cursor (the text typed last); the cursor stays where the cut was. Surplus the
// cursor has not passed is cut from the end. True when the text was cut.
bool CutTypedText(QTextEdit* edit, int maxCharacters);
