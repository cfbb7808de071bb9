#include "ui/mapping/VegaUISelectAreaWidget.h"

VegaUISelectAreaWidget::VegaUISelectAreaWidget(QWidget* parent)
    : QWidget(parent)
{
}
