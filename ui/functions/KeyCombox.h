#pragma once

// The function combo of one pen button, eraser or device key. For now it keeps what it is
// given (the menu type, the stored assignment, the pen-display flag and its own menu flag)
// and reports the mouse entering and leaving it; the function menu and its dialogs come with
// the functions page.

#include <QString>
#include <QWidget>

class KeyCombox : public QWidget {
    Q_OBJECT

public:
    // The kinds of function menu (SetMenuType).
    enum MenuType {
        LargePenMenu = 1,
        ThinPenMenu = 2,
        PenTabletKeyMenu = 3,
        PenEraserMenu = 5,
        PenDisplayKeyMenu = 8,
    };

    explicit KeyCombox(QWidget* parent);

    void SetMenuType(int MenuType);
    // Keeps the stored assignment: its function and its text.
    void SetAction(short iAction, const char* text);
    // With on, the pen menus (types 1, 2 and 5) also offer the pen-display toggle.
    void SetPenDisplay(bool on);
    // The combo's own flag that lets its function menu open (true after construction); the
    // widget's enabled state stays as it is.
    void setEnabled(bool on);

    int GetMenuType() const { return m_iMenuType; }
    short GetAction() const { return m_iAction; }
    const QString& GetActionText() const { return m_strActionText; }
    bool IsPenDisplay() const { return m_bPenDisplay; }
    bool IsMenuEnabled() const { return m_bMenuEnabled; }

signals:
    void KeyComBoxChange(short id, short iAction, QString strCustom);
    void HighLignSignal(bool isHighLight);

public slots:
    // Closes the combo's open menu or dialog.
    void OnHideDialog();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int m_iMenuType = 0;
    short m_iAction = 0;
    QString m_strActionText;
    bool m_bPenDisplay = false;
    bool m_bMenuEnabled = true;
};
