#pragma once

// The keystroke dialog: the user presses the keys of one or more key combinations in the
// capture box, or picks special entries from the list, names the shortcut and gets a
// keystroke function string "2|name|keys text|codes". The capture itself is a
// KeyCaptureModel; the dialog feeds it the key events of the capture box and shows its text.
//
// Opened modally by a function menu, loaded with the control's string (SetCustomString) and
// read after OK (GetCustomString); Cancel or a close leaves the opener's string as it was.
// OK is enabled while there is a name and codes and the string fits a KEYFUNDATA.

#include "ui/dialogs/PentabletDialog.h"

#include <memory>

class KeyCaptureModel;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class KeyStrokeDialog : public PentabletDialog {
    Q_OBJECT

public:
    struct Form {
        QWidget* DefineKeystrokeWidget;
        QWidget* KeyStrokeTitleWidget;
        QLabel* DefineKeystrokelabel;
        QWidget* DefineKeystrokeWidget2;
        QLabel* CommonModifiersLabel;
        QComboBox* AddSpecialComboBox;
        QLabel* ShortcutNameLabel;
        QLineEdit* ShortcutNameLineEdit2;
        QLabel* MaxCharacterslabel;
        QLabel* BreakCharacterslabel;
        QLabel* DefineLabel;
        QLineEdit* KeyStroke_textEdit;
        QPushButton* clear_pushButton;
        QPushButton* delete_pushButton;
        QPushButton* KeyStrokeDialogCancelBtn;
        QPushButton* KeyStrokeDialogOKBtn;
    };

    // Where the capture box's key codes come from: as the key events carry them (Windows
    // codes), or from the Windows table by the event's key (platforms whose native codes are
    // not Windows's). The default follows the platform plugin.
    enum class NativeKeyCodes { FromEvent, FromWindowsTable };

    // The ids of CLEAR and DELETE in the button group.
    static constexpr int kClearId = 1;
    static constexpr int kDeleteId = 2;

    explicit KeyStrokeDialog(QWidget* parent);
    ~KeyStrokeDialog() override;

    const Form& GetForm() const { return *ui; }
    KeyCaptureModel* CaptureModel() const { return m_pCapture; }
    void SetNativeKeyCodes(NativeKeyCodes source) { m_KeyCodes = source; }

    // Loads a stored keystroke string; an empty or malformed one loads nothing.
    void SetCustomString(const QString& text);
    void ShowBreakCharactersLabel(bool show);
    // After acceptance: the function string and the keys text; returns the name to show (the
    // name, else the keys text cut to 15 characters when it has 16 or more).
    QString GetCustomString(QString& functionString, QString& keysText) const;
    void SetLanguageTexts();
    void AddKeyText(const QString& name, bool pending);

signals:
    // A special entry was chosen (delivered queued to on_addPrintScreen).
    void addPrintScreen(int index);

public slots:
    void buttonNumslot(int id);
    void on_KeyStrokeDialogOKBtn_clicked();
    void on_KeyStroke_textEdit_textChanged(const QString& text);
    void on_ShortcutNameLineEdit2_textChanged(const QString& text);
    void on_AddSpecialComboBox_currentIndexChanged(int index);
    void on_AddSpecialComboBox_currentTextChanged(const QString& text);
    void on_addPrintScreen(int index);
    void CloseMenu();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool CaptureKeyEvent(QEvent* event);
    QString ResultString() const;
    void UpdateOkButton();
    void ShowCapture();

    std::unique_ptr<Form> ui;
    KeyCaptureModel* m_pCapture;
    QButtonGroup* m_pButtonGroup;
    QWidget* m_pLastFocused = nullptr;
    NativeKeyCodes m_KeyCodes;
};
