#pragma once

// The numbered function chooser (181 x 53) of a Key Pod key, a radial-menu sector or a
// receiver pairing slot: a number cell on the left and, beside it, the assigned function's
// name in bold over a detail line.
//
// A click (a release while the pointer is over the chooser) opens the function menu of the
// chooser's menu type beside it; choosing the keystroke, modifier or run-application entry
// runs its dialog. A new assignment is shown and reported by NumberComboxChange; a cancelled
// dialog or a closed menu changes and reports nothing. The chooser keeps no settings: its
// owner stores the reported assignment. In menu type 7 (pairing slots) no menu opens and the
// click is reported as "PAIRDEVICEMENU".
//
// HighLignSignal reports each style change with the chooser's number. MenuOpened tells, as the
// menu opens, that a choice may follow: the choice travels queued and its dialog runs before
// NumberComboxChange, so an owner whose view may change meanwhile notes here what the choice
// is for. DeleteDialog (sent by OnHideDialog and by the destructor) closes the chooser's open
// menu or dialog.

#include <QString>
#include <QWidget>

#include <memory>

class FixLengTextLabel;
class QLabel;

class NumberCombox : public QWidget {
    Q_OBJECT

public:
    // The menu types the owners use (what each menu offers is FunctionMenuLayout's).
    static constexpr int KeyPodMenuType = 4;
    static constexpr int RadialMenuType = 6;
    static constexpr int PairingMenuType = 7;
    // What a click on a pairing slot reports as its function string.
    static constexpr const char* kPairDeviceMenu = "PAIRDEVICEMENU";

    static constexpr int kWidth = 181;
    static constexpr int kHeight = 53;

    struct Form {
        QWidget* NumberComboxWidget;
        QLabel* NCMBLabel0;            // the number
        FixLengTextLabel* NCMBLabel1;  // the function's name
        FixLengTextLabel* NCMBLabel2;  // the detail line
        QLabel* NCMBLabel3;            // the prompt (pairing slots), hidden until set
    };

    explicit NumberCombox(QWidget* parent);
    ~NumberCombox() override;

    // A value above 0 becomes the chooser's number and is shown; other values are ignored.
    void SetNumber(int number);
    // The menu type of the next click (KeyPodMenuType after construction).
    void SetMenuType(int menuType);
    // With false, the first "$" of a name is shown as a blank (the remote's line break).
    void SetShowBreakCharacter(bool show);
    // Shows a stored assignment: its action and its function text, kept as the current
    // function string. Reports nothing.
    void SetAction(int actionId, QString functionText);
    // Shows texts the owner worked out itself and keeps the action; the function string stays.
    void SetShowText(QString name, QString detail, int actionId);
    // The two lines: an empty name changes nothing; else the name (its first "$" a blank while
    // break characters are not shown) and the detail replace the lines and the prompt hides.
    void SetLabelText(QString name, QString detail);
    // Shows text in the prompt in place of the two lines (the name line is emptied).
    void SetPromptText(const QString& text);

    // The styles; each first emits HighLignSignal with the number and on.
    void SetHighLight(bool on);
    void SetHoverLight(bool on);

    int GetNumber() const { return m_iNumber; }
    int GetMenuType() const { return m_iMenuType; }
    int GetAction() const { return m_iAction; }
    const QString& GetFunctionText() const { return m_strCustom; }
    bool IsChooserEnabled() const { return m_bChooserEnabled; }
    bool IsMenuOpen() const { return m_bMenuOpen; }
    bool IsShowBreakCharacter() const { return m_bShowBreakCharacter; }
    const Form& GetForm() const { return *ui; }

signals:
    void NumberComboxChange(int number, short functionId, short actionId, QString functionText);
    void HighLignSignal(int number, bool isHighLight);
    void MenuOpened(int number);
    void DeleteDialog();

public slots:
    // The chooser's own enabled flag (true after construction): while false the chooser
    // ignores the mouse. The widget's enabled state and look stay as they are.
    void setEnabled(bool on);
    // Back to the normal style once the menu hides.
    void MenuClose();
    // Closes the chooser's open menu or dialog.
    void OnHideDialog();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    // A menu choice: runs the function's dialog where it has one, then shows and reports.
    void MenuSelectedAction(QString text, short id, short actionId);

private:
    void OpenMenu();
    // Sets the frame's style sheet of one state (its own and its labels' looks).
    void ApplyStyle(const QString& style);

    std::unique_ptr<Form> ui;
    QString m_strCustom;
    int m_iAction = 0;
    int m_iNumber = 0;
    int m_iMenuType = KeyPodMenuType;
    bool m_bMenuOpen = false;
    bool m_bHovered = false;
    bool m_bChooserEnabled = true;
    bool m_bShowBreakCharacter = true;
};
