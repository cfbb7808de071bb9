#include "ui/functions/QAppItemWidget.h"

const QString QAppItemWidget::OtherAppName = QStringLiteral("Other.app");

QAppItemWidget::QAppItemWidget(QWidget* parent)
    : QWidget(parent)
{
}

QString QAppItemWidget::GetCurItemName() const
{
    return m_Items.value(m_iCurrent, OtherAppName);
}

void QAppItemWidget::ClearAppItems()
{
    m_Items = QStringList{OtherAppName};
    m_iCurrent = 0;
}

void QAppItemWidget::SetCurrentItem(int n)
{
    if (n >= 0 && n < m_Items.size())
        m_iCurrent = n;
}
