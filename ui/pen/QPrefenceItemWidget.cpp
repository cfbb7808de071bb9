#include "ui/pen/QPrefenceItemWidget.h"

QPrefenceItemWidget::QPrefenceItemWidget(QWidget* parent)
    : QWidget(parent)
{
}
