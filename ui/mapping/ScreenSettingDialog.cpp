/*
 * Puts a ScreenSettingWidget and two buttons into a dialog and passes the screen table in and the
 * rectangle out. SetScreenInfo has to run before the dialog is shown, as the editor draws and
 * clamps with that table.
 */
#include "ui/mapping/ScreenSettingDialog.h"

#include "ui/language/LanguageText.h"
#include "ui/mapping/ScreenSettingWidget.h"

#include <QPushButton>

ScreenSettingDialog::ScreenSettingDialog(QWidget* parent) : PentabletDialog(parent)
{
    setObjectName(QStringLiteral("ScreenSettingDialog"));
    resize(kWidth, kHeight);
    setWindowTitle(QStringLiteral("Dialog"));
    m_pFrame = new QWidget(this);
    m_pFrame->setObjectName(QStringLiteral("screenSettingDlg_widget"));
    m_pFrame->setGeometry(10, 10, 591, 461);
    m_pEditor = new ScreenSettingWidget(m_pFrame);
    m_pEditor->setObjectName(QStringLiteral("screensettingwidget"));
    m_pEditor->setGeometry(0, 0, 591, 461);
    m_pCancelButton = new QPushButton(QStringLiteral("Cancel"), m_pFrame);
    m_pCancelButton->setObjectName(QStringLiteral("btn_cancel"));
    m_pCancelButton->setGeometry(270, 405, 138, 40);
    m_pOkButton = new QPushButton(QStringLiteral("OK"), m_pFrame);
    m_pOkButton->setObjectName(QStringLiteral("btn_ok"));
    m_pOkButton->setGeometry(430, 405, 138, 40);
    for (QPushButton* button : {m_pCancelButton, m_pOkButton}) {
        button->setFocusPolicy(Qt::NoFocus);
        // The editor covers the whole 591 by 461 frame, the buttons' places included, so the
        // buttons have to lie above it to be seen and clicked.
        button->raise();
    }
    LanguageTextKeepForm(m_pOkButton, QStringLiteral("Common.ok"));
    LanguageTextKeepForm(m_pCancelButton, QStringLiteral("Common.cancel"));
    SetShadowEffect(m_pFrame);
    connect(m_pOkButton, &QPushButton::clicked, this, &ScreenSettingDialog::on_btn_ok_clicked);
    connect(m_pCancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void ScreenSettingDialog::SetScreenInfo(const QRect* screens, int count, QRect area)
{
    m_pEditor->SetScreenInfo(screens, count, area);
}

QRect ScreenSettingDialog::GetScreenRect() const
{
    return m_pEditor->GetScreenRect();
}

void ScreenSettingDialog::on_btn_ok_clicked()
{
    // Nothing is copied here: the rectangle stays in the editor's spin boxes, so the caller reads
    // GetScreenRect while the dialog still exists.
    accept();
}
