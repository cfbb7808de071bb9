/*
 * A flat white tool button with extra data beside it: the setters store values only and ask for no
 * repaint.
 */
#include "ui/widgets/QTextIconButton.h"

QTextIconButton::QTextIconButton(QWidget* parent)
    : QToolButton(parent)
{
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QToolButton{background-color:rgb(255,255, 255);border-radius:0px;}"));
}

void QTextIconButton::SetButtonText(const QString& text)
{
    m_strItemText = text;
}

void QTextIconButton::SetClassValue(int value)
{
    m_iClassValue = value;
}
