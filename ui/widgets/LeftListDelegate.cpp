/*
 * Lets the base class fill the option, then sets or clears its enabled state by the item's own
 * flag.
 */
#include "ui/widgets/LeftListDelegate.h"

LeftListDelegate::LeftListDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

void LeftListDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (index.flags().testFlag(Qt::ItemIsEnabled))
        option->state |= QStyle::State_Enabled;
    else
        option->state &= ~QStyle::State_Enabled;
}
