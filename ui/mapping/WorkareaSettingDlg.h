#pragma once

// The work-area dialog of the mapping page: a portion of the tablet in hundredths of an inch
// of the rotated tablet, edited in a WorkAreaSettingWidget or tapped with the pen.
//
// The pen capture: "set work area" switches the device's set-area mode on, asks for the
// help text on the on-screen label (ShowHelpText, no time-out) and connects the device's
// SetAreaOk, emitted on the action thread, queued to onSetAreaOk, which shows the rectangle
// and drops the connection; the dialog stays open. Every way out (OK, Cancel, Escape, a close
// by the page's PenTabletChange) ends a capture in done(): the mode off, the label hidden
// (HideHelpText), the connection gone, before the modal run returns.
//
// The device is held by a guarded pointer: a device removed while the dialog is open is
// neither captured from nor written any more.

#include "ui/dialogs/PentabletDialog.h"

#include <QMetaObject>
#include <QPointer>
#include <QRect>
#include <QString>

class CTablet;
class QLabel;
class QPushButton;
class WorkAreaSettingWidget;

class WorkareaSettingDlg : public PentabletDialog {
    Q_OBJECT

public:
    static constexpr int kWidth = 611;
    static constexpr int kHeight = 492;

    explicit WorkareaSettingDlg(QWidget* parent);
    ~WorkareaSettingDlg() override;

    void SetWorkAreaInfo(CTablet* device, QRect tabletRect, QRect area, QRect pictureRect, QString picturePath,
                         int orientation);
    QRect GetWorkRect() const;

    // True while a pen capture runs.
    bool capturing() const { return static_cast<bool>(m_SetAreaConnection); }
    WorkAreaSettingWidget* editor() const { return m_pEditor; }
    QPushButton* okButton() const { return m_pOkButton; }
    QPushButton* cancelButton() const { return m_pCancelButton; }

    void done(int result) override;

signals:
    // The help text for the on-screen label, shown until HideHelpText.
    void ShowHelpText(QString text);
    void HideHelpText();

public slots:
    void on_btn_ok_clicked();
    void on_btn_cancel_clicked();
    void on_btn_setworkarea_clicked();
    void onSetAreaOk(short x, short y, short w, short h);

private:
    void EndCapture();

    QWidget* m_pFrame = nullptr;              // main_WorkareaSettingDlg
    QPushButton* m_pOkButton = nullptr;
    QPushButton* m_pCancelButton = nullptr;
    WorkAreaSettingWidget* m_pEditor = nullptr; // workareasetting_widget
    QLabel* m_pBackground = nullptr;          // label_bg
    QPointer<CTablet> m_pTablet;
    QMetaObject::Connection m_SetAreaConnection;
    bool m_bLabelShown = false;
};
