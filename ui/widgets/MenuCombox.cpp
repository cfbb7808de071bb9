/*
 * Shows a short-lived menu in place of the combo box's own list. A mouse press fills a
 * MenuComboBoxList from m_ItemList and runs its menu; a choice reaches MenuSelectedAction while
 * exec is still running. AddItem puts a text in both m_ItemList and the combo, SetCustomText in
 * the combo alone.
 */
#include "ui/widgets/MenuCombox.h"

#include "ui/widgets/MenuComboBoxList.h"

#include <QMenu>

MenuCombox::MenuCombox(QWidget* parent)
    : QComboBox(parent)
{
    setStyleSheet(QStringLiteral("QComboBox:enable{font-size: 14px;font-weight: bold;color: #3B3B3C;}"));
}

void MenuCombox::AddItem(const QString& text)
{
    m_ItemList.append(text);
    addItem(text);
}

void MenuCombox::ClearItems()
{
    m_ItemList.clear();
    clear();
}

void MenuCombox::SetCurrentIndex(int index)
{
    if (index < 0 || index >= m_ItemList.size())
        return;
    setCurrentIndex(findText(m_ItemList[index]));
    emit MenuComboxActiveItem(index);
}

void MenuCombox::SetMenuOffset(int dx, int dy)
{
    m_iDx = dx;
    m_iDy = dy;
}

void MenuCombox::SetCustomText(const QString& text)
{
    // The former blocking state is put back afterwards, so a block set by the caller stays in
    // force.
    const bool wasBlocked = blockSignals(true);
    addItem(text);
    setCurrentIndex(count() - 1);
    blockSignals(wasBlocked);
}

void MenuCombox::MenuSelectedAction(const QString&, int index)
{
    setCurrentIndex(index);
    emit activated(index);
    emit MenuComboxActiveItem(index);
}

void MenuCombox::mousePressEvent(QMouseEvent*)
{
    // Lives on the stack: exec returns only when the menu has closed.
    MenuComboBoxList list;
    list.SetItemList(m_ItemList);
    QMenu* menu = list.GetMenu();
    // At least the list's own minimum: a narrow combo still gets a readable menu.
    menu->setMinimumWidth(qMax(width(), MenuComboBoxList::kMenuMinimumWidth));
    list.SetCurrentItem(currentText());
    const QPoint at = mapToGlobal(QPoint(0, 0)) + QPoint(m_iDx, height() + m_iDy);
    connect(&list, &MenuComboBoxList::MenuSelected, this, &MenuCombox::MenuSelectedAction,
            Qt::DirectConnection);
    menu->exec(at);
}
