/*
 * Puts the work-area editor in a framed dialog and lets the pen set the rectangle as well as the
 * spin boxes. SetWorkAreaInfo hands over the device and fills the editor, and GetWorkRect reads
 * the result back from it. A capture lives in three pieces of state, the connection, the device's
 * mode and the label flag; EndCapture clears them together and can be called repeatedly.
 */
#include "ui/mapping/WorkareaSettingDlg.h"

#include "engine/devices/CTablet.h"
#include "engine/devices/IniSettingsFiles.h"
#include "ui/language/LanguageText.h"
#include "ui/mapping/WorkAreaSettingWidget.h"

#include <QDebug>
#include <QLabel>
#include <QPushButton>

WorkareaSettingDlg::WorkareaSettingDlg(QWidget* parent) : PentabletDialog(parent)
{
    setObjectName(QStringLiteral("WorkareaSettingDlg"));
    resize(kWidth, kHeight);
    setWindowTitle(QStringLiteral("Dialog"));
    m_pFrame = new QWidget(this);
    m_pFrame->setObjectName(QStringLiteral("main_WorkareaSettingDlg"));
    m_pFrame->setGeometry(10, 10, 591, 471);
    m_pFrame->setStyleSheet(QString());
    m_pBackground = new QLabel(m_pFrame);
    m_pBackground->setObjectName(QStringLiteral("label_bg"));
    m_pBackground->setGeometry(0, 0, 591, 461);
    m_pBackground->setStyleSheet(QStringLiteral("image: url(:/image/Res/workareaSetting.png);"));
    m_pEditor = new WorkAreaSettingWidget(m_pFrame);
    m_pEditor->setObjectName(QStringLiteral("workareasetting_widget"));
    m_pEditor->setGeometry(10, 30, 555, 365);
    m_pOkButton = new QPushButton(QStringLiteral("OK"), m_pFrame);
    m_pOkButton->setObjectName(QStringLiteral("btn_ok"));
    m_pOkButton->setGeometry(450, 410, 138, 40);
    m_pCancelButton = new QPushButton(QStringLiteral("Cancel"), m_pFrame);
    m_pCancelButton->setObjectName(QStringLiteral("btn_cancel"));
    m_pCancelButton->setGeometry(290, 410, 138, 40);
    // The background covers the editor and the buttons, so it is raised first and they are raised
    // above it.
    m_pBackground->raise();
    m_pEditor->raise();
    for (QPushButton* button : {m_pOkButton, m_pCancelButton}) {
        button->setFocusPolicy(Qt::NoFocus);
        button->raise();
    }
    LanguageTextKeepForm(m_pOkButton, QStringLiteral("Common.ok"));
    LanguageTextKeepForm(m_pCancelButton, QStringLiteral("Common.cancel"));
    SetShadowEffect(m_pFrame);
    connect(m_pOkButton, &QPushButton::clicked, this, &WorkareaSettingDlg::on_btn_ok_clicked);
    connect(m_pCancelButton, &QPushButton::clicked, this, &WorkareaSettingDlg::on_btn_cancel_clicked);
    connect(m_pEditor->setAreaButton(), &QPushButton::clicked, this, &WorkareaSettingDlg::on_btn_setworkarea_clicked);
}

WorkareaSettingDlg::~WorkareaSettingDlg()
{
    // Covers a dialog destroyed without passing through done(), which would otherwise leave the
    // device in set-area mode.
    EndCapture();
}

void WorkareaSettingDlg::SetWorkAreaInfo(CTablet* device, QRect tabletRect, QRect area, QRect pictureRect,
                                         QString picturePath, int orientation)
{
    m_pTablet = device;
    m_pEditor->SetWorkAreaInfo(tabletRect, area, pictureRect, picturePath, orientation);
}

QRect WorkareaSettingDlg::GetWorkRect() const
{
    return m_pEditor->GetWorkRect();
}

void WorkareaSettingDlg::on_btn_ok_clicked()
{
    EndCapture();
    accept();
}

void WorkareaSettingDlg::on_btn_cancel_clicked()
{
    EndCapture();
    reject();
}

void WorkareaSettingDlg::done(int result)
{
    // Escape and a close by PenTabletChange come here without the buttons.
    EndCapture();
    PentabletDialog::done(result);
}

void WorkareaSettingDlg::on_btn_setworkarea_clicked()
{
    // The guarded pointer is null before SetWorkAreaInfo and after the device is deleted.
    if (!m_pTablet) {
        qWarning() << "work-area dialog: no device to tap the work area with";
        return;
    }
    // A capture already running starts again at its first tap.
    if (m_SetAreaConnection)
        QObject::disconnect(m_SetAreaConnection);
    m_pTablet->m_bSetAreaMode.store(CTablet::SetAreaOn);
    const QString text = IniSettingsFiles::languageValue(QStringLiteral("PreferMapping.TabeltHelpInfo1"));
    // Without a help text the capture still runs, just with no label to hide later.
    if (!text.isEmpty()) {
        m_bLabelShown = true;
        emit ShowHelpText(text);
    }
    // The slot changes widgets, so it has to run in this object's thread; a direct connection
    // would run it in the emitting one.
    m_SetAreaConnection =
        connect(m_pTablet.data(), &CTablet::SetAreaOk, this, &WorkareaSettingDlg::onSetAreaOk, Qt::QueuedConnection);
}

void WorkareaSettingDlg::onSetAreaOk(short x, short y, short w, short h)
{
    // A result queued before the capture ended belongs to no capture any more.
    if (!m_SetAreaConnection)
        return;
    // One result per capture. The mode and the help label stay as they are here and are cleared by
    // EndCapture.
    QObject::disconnect(m_SetAreaConnection);
    m_SetAreaConnection = QMetaObject::Connection();
    m_pEditor->ShowWorkArea(QRect(x, y, w, h));
}

void WorkareaSettingDlg::EndCapture()
{
    const bool running = static_cast<bool>(m_SetAreaConnection);
    if (running) {
        QObject::disconnect(m_SetAreaConnection);
        m_SetAreaConnection = QMetaObject::Connection();
    }
    // The mode is tested as well because onSetAreaOk drops the connection without changing the
    // mode.
    if (m_pTablet && (running || m_pTablet->m_bSetAreaMode.load() != CTablet::SetAreaOff))
        m_pTablet->m_bSetAreaMode.store(CTablet::SetAreaOff);
    if (m_bLabelShown) {
        // Clearing the flag keeps later calls from emitting again, as a button, done() and the
        // destructor each call here.
        m_bLabelShown = false;
        emit HideHelpText();
    }
}
