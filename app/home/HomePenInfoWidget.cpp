/*
 * Constructs a bare widget that adds nothing to QWidget yet.
 */
#include "app/home/HomePenInfoWidget.h"

HomePenInfoWidget::HomePenInfoWidget(QWidget* parent)
    : QWidget(parent)
{
}
