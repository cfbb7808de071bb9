#pragma once

// The keystroke function of one dial mode of the Key Pod: a shortcut name and two keystroke
// lists, one for turning the dial left (the left box) and one for turning it right (the right
// box), read back as "4|name|left keys|right keys|left codes|right codes". Each box is a
// KeyCaptureModel of at most 20 combinations; a modifier held in one box is pending for both.
// The special list adds to the box that had the focus last, CLEAR and DELETE act on the box
// that has it. OK accepts only when both boxes hold a combination.
//
// The two boxes share the bytes of one function string: a key or special entry after which
// the string, with a name of the longest kind, could outgrow a ring's text is refused.

#include "ui/dialogs/PentabletDialog.h"

#include <QColor>

#include <memory>

class KeyCaptureModel;
class RemoteRingWidget;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class RemoteKeystoreDia : public PentabletDialog {
    Q_OBJECT

public:
    struct Form {
        QWidget* RemoteKeyStroke2;
        QWidget* RemoteKeyStrokeWidget;
        QWidget* RemoteKeyStrokeTitleWidget;
        QLabel* RemoteKeyStrokeTitleLabel;
        QLabel* ShortcutNameLabel;
        QLineEdit* ShortcutNameLineEdit;
        QComboBox* AddSpecialComboBox;
        QWidget* ClickSeqSetDialWheelWidget;
        RemoteRingWidget* ClickSeqSetDialRingWidget;
        QLabel* DefineLabel;
        QLineEdit* KL_textEdit;
        QLineEdit* KR_textEdit;
        QPushButton* clear_pushButton;
        QPushButton* delete_pushButton;
        QPushButton* RemoteKeystoreDiaCancelBtn;
        QPushButton* RemoteKeystoreDiaOKBtn;
    };

    // Where the boxes' key codes come from: as the key events carry them (Windows codes), or
    // from the Windows table by the event's key (platforms whose native codes are not
    // Windows's). The default follows the platform plugin.
    enum class NativeKeyCodes { FromEvent, FromWindowsTable };

    static constexpr int kClearId = 1;
    static constexpr int kDeleteId = 2;
    static constexpr int kMaxCombinations = 20;
    // The index of "Middle Click" in the special list.
    static constexpr int kMiddleClickIndex = 6;

    explicit RemoteKeystoreDia(QWidget* parent);
    ~RemoteKeystoreDia() override;

    const Form& GetForm() const { return *ui; }
    KeyCaptureModel* LeftCapture() const { return m_pLeft; }
    KeyCaptureModel* RightCapture() const { return m_pRight; }
    bool ModifierPending() const { return m_bModifierPending; }
    void SetNativeKeyCodes(NativeKeyCodes source) { m_KeyCodes = source; }

    // Loads a stored dial keystroke string; an empty or malformed one loads nothing.
    void SetCustomString(const QString& text);
    void SetRingColor(const QColor& colour);
    QString GetCustomString() const;
    // The left box's keys text; name gets the name field's text or, when that is empty, the
    // keys text cut to 15 characters.
    QString GetLeftKeys(QString& name) const;
    QString GetRightKeys(QString& name) const;
    // The bytes the keys texts and codes of both boxes may take together.
    static int CaptureBytes();

signals:
    // A special entry was chosen (delivered queued to on_addPrintScreen).
    void addPrintScreen(int num);

public slots:
    void buttonNumslot(int bn);
    void on_RemoteKeystoreDiaOKBtn_clicked();
    void on_AddSpecialComboBox_currentTextChanged(const QString& arg1);
    void on_AddSpecialComboBox_currentIndexChanged(int index);
    void on_addPrintScreen(int num);

protected:
    bool eventFilter(QObject* target, QEvent* event) override;

private:
    KeyCaptureModel* CaptureOf(const QObject* box) const;
    QLineEdit* BoxOf(const KeyCaptureModel* capture) const;
    // Runs step on capture with the shared pending modifier and the bytes the other box
    // leaves; takes the pending state it ends with.
    template <typename Step>
    bool WithSharedState(KeyCaptureModel* capture, Step step);
    bool CaptureKeyEvent(QObject* box, QEvent* event);
    void SetLanguageTexts();
    QString KeysWithName(const KeyCaptureModel* capture, QString& name) const;

    std::unique_ptr<Form> ui;
    bool m_bModifierPending = false;
    KeyCaptureModel* m_pLeft;
    KeyCaptureModel* m_pRight;
    QButtonGroup* m_pButtonGroup;
    QWidget* m_pLastFocused = nullptr;
    NativeKeyCodes m_KeyCodes;
};
