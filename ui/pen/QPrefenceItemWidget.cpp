#include "ui/pen/QPrefenceItemWidget.h"

QPrefenceItemWidget::QPrefenceItemWidget(QWidget* parent)
    : QWidget(parent)
{
}

void QPrefenceItemWidget::AddItem(short deviceType)
{
    if (m_Types.size() >= kMaxItems)
        return;
    m_Types.append(deviceType);
}

void QPrefenceItemWidget::RemoveItem(int index)
{
    if (index < 0 || index >= m_Types.size())
        return;
    m_Types.removeAt(index);
    m_iCurrent = m_Types.isEmpty() ? -1 : qMax(0, index - 1);
}

void QPrefenceItemWidget::ClearItems()
{
    m_Types.clear();
    m_iCurrent = -1;
}

void QPrefenceItemWidget::SetCurrentItem(int index, bool emitSignal)
{
    if (index < 0 || index > kMaxItems)
        index = 0;
    if (index >= m_Types.size())
        return;
    m_iCurrent = index;
    if (emitSignal)
        emit onSelectItem(m_Types.at(index), index + 1);
}
