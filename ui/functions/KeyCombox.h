#pragma once

// The function combo of one pen button, eraser end or device key (181 x 53): two lines that
// show the current assignment (KeyComboxLabels), and on a click the function menu of its menu
// type (KeyMenuListView) placed below the combo, or above it when the combo stands lower than
// the menu is high. Choosing the keystroke, modifier or run-application entry runs its dialog,
// centred on the combo's parent; a cancelled dialog or a closed menu reports nothing. A new
// assignment is reported by KeyComBoxChange; the owner stores it and shows it with SetAction
// (the combo does not change its lines itself).
//
// HighLignSignal follows the pointer over the combo and the open menu; HideDialog (also sent
// by OnHideDialog) closes an open menu or dialog.

#include "ui/functions/FunctionMenuLayout.h"

#include <QString>
#include <QWidget>

class FixLengTextLabel;

class KeyCombox : public QWidget {
    Q_OBJECT

public:
    // The kinds of function menu (SetMenuType).
    enum MenuType {
        FullMenu = FunctionMenuLayout::FullMenu,
        LargePenMenu = FunctionMenuLayout::LargePenMenu,
        ThinPenMenu = FunctionMenuLayout::ThinPenMenu,
        PenTabletKeyMenu = FunctionMenuLayout::PenTabletKeyMenu,
        KeyPodKeyMenu = FunctionMenuLayout::KeyPodKeyMenu,
        PenEraserMenu = FunctionMenuLayout::PenEraserMenu,
        RadialSectorMenu = FunctionMenuLayout::RadialSectorMenu,
        PairingSlotMenu = FunctionMenuLayout::PairingSlotMenu,
        PenDisplayKeyMenu = FunctionMenuLayout::PenDisplayKeyMenu,
    };

    static constexpr int kWidth = 181;
    static constexpr int kHeight = 53;

    explicit KeyCombox(QWidget* parent);

    void SetMenuType(int MenuType);
    // Shows a stored assignment: the function and its string (UTF-8, may be null).
    void SetAction(short iAction, const char* text);
    // With on, the pen menus (types 1, 2 and 5) also offer the pen-display toggle.
    void SetPenDisplay(bool on);

    int GetMenuType() const { return m_iMenuType; }
    short GetAction() const { return m_iAction; }
    // The current function string.
    const QString& GetActionText() const { return m_strCustom; }
    bool IsPenDisplay() const { return m_bPenDisplay; }
    bool IsMenuEnabled() const { return m_bMenuEnabled; }
    bool IsMenuOpen() const { return m_bMenuOpen; }
    FixLengTextLabel* FirstLabel() const { return m_pLabel1; }
    FixLengTextLabel* SecondLabel() const { return m_pLabel2; }
    QWidget* Frame() const { return m_pFrame; }

    // Where the menu opens for a combo whose top-left corner is at comboTopLeft (global):
    // below it when that y is not greater than the menu's height, else the menu's height
    // above it.
    static QPoint MenuPosition(const QPoint& comboTopLeft, int comboHeight, int menuHeight);

    // The styles: the argument is emitted by HighLignSignal first; false gives the normal one.
    void SetHighLight(bool on);
    void SetHoverLight(bool on);

signals:
    void KeyComBoxChange(short id, short iAction, QString strCustom);
    void HighLignSignal(bool isHighLight);
    void HideDialog();

public slots:
    // Allows or forbids opening the menu; the widget's own enabled state and look stay.
    void setEnabled(bool on);
    // Closes the combo's open menu or dialog.
    void OnHideDialog();
    void SetWidgetHightLightFalse();
    // A menu choice: runs the function's dialog where it has one, then reports.
    void MenuSelectedAction(QString text, short id, short ActionId);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OpenMenu();
    void ApplyFrameStyle(const QString& frameStyle);

    QWidget* m_pFrame;
    FixLengTextLabel* m_pLabel1;
    FixLengTextLabel* m_pLabel2;
    QString m_strCustom;
    short m_iAction = 0;
    int m_iMenuType = 0;
    bool m_bPenDisplay = false;
    bool m_bOverFrame = false;
    bool m_bMenuOpen = false;
    bool m_bMenuEnabled = true;
};
