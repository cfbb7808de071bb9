/*
 * Shows a text in a frameless window that stays on top for a limited time. ShowName starts the
 * timer, whose timeout only hides the window for reuse, whereas CloseTip also has it deleted, so
 * the object must not be used afterwards.
 */
#include "ui/mapping/ChangeScreenNameTips.h"

#include <QLabel>
#include <QTimer>

ChangeScreenNameTips::ChangeScreenNameTips(QWidget* parent) : QWidget(parent)
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    m_pLabel = new QLabel(this);
    m_pLabel->setObjectName(QStringLiteral("ChangeScreenNameTips"));
    m_pLabel->setGeometry(0, 0, 520, 100);
    m_pLabel->setAlignment(Qt::AlignCenter);
    resize(520, 100);
    m_pTimer = new QTimer(this);
    connect(m_pTimer, &QTimer::timeout, this, &ChangeScreenNameTips::handleTimeout);
}

void ChangeScreenNameTips::ShowName(QString text, int x, int y)
{
    if (text.isEmpty())
        return;
    m_pLabel->setText(text);
    move(x, y);
    show();
    m_pTimer->start(kShowMs);
    update();
}

void ChangeScreenNameTips::handleTimeout()
{
    // The timer repeats by default; without the stop it would fire again every kShowMs.
    m_pTimer->stop();
    hide();
    update();
}

void ChangeScreenNameTips::CloseTip()
{
    if (m_pTimer->isActive())
        m_pTimer->stop();
    close();
}
