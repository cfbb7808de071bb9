#pragma once

// The screen-area dialog of the mapping page: a portion of the desktop in native pixels,
// edited in a ScreenSettingWidget. It only returns the rectangle (GetScreenRect after an
// accepted run); the page writes and saves it.

#include "ui/dialogs/PentabletDialog.h"

#include <QRect>

class QPushButton;
class ScreenSettingWidget;

class ScreenSettingDialog : public PentabletDialog {
    Q_OBJECT

public:
    static constexpr int kWidth = 618;
    static constexpr int kHeight = 484;

    // parent: the widget to centre on; the dialog is a window of its own.
    explicit ScreenSettingDialog(QWidget* parent);

    // The native screen table ([0] the desktop, [1..count] the monitors) and the area to
    // start from.
    void SetScreenInfo(const QRect* screens, int count, QRect area);
    QRect GetScreenRect() const;

    ScreenSettingWidget* editor() const { return m_pEditor; }
    QPushButton* okButton() const { return m_pOkButton; }
    QPushButton* cancelButton() const { return m_pCancelButton; }

public slots:
    void on_btn_ok_clicked();

private:
    QWidget* m_pFrame = nullptr;         // screenSettingDlg_widget
    ScreenSettingWidget* m_pEditor = nullptr; // screensettingwidget
    QPushButton* m_pCancelButton = nullptr;
    QPushButton* m_pOkButton = nullptr;
};
