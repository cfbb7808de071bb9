#include "ui/functions/KeyCombox.h"

KeyCombox::KeyCombox(QWidget* parent)
    : QWidget(parent)
{
}

void KeyCombox::SetMenuType(int MenuType)
{
    m_iMenuType = MenuType;
}

void KeyCombox::SetAction(short iAction, const char* text)
{
    m_iAction = iAction;
    m_strActionText = text ? QString::fromUtf8(text) : QString();
}

void KeyCombox::SetPenDisplay(bool on)
{
    m_bPenDisplay = on;
}

void KeyCombox::setEnabled(bool on)
{
    m_bMenuEnabled = on;
}

void KeyCombox::OnHideDialog()
{
    // Nothing opens yet.
}

void KeyCombox::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    emit HighLignSignal(true);
}

void KeyCombox::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    emit HighLignSignal(false);
}
