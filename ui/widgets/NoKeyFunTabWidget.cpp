/*
 * Accepts each key press before QTabWidget's own page switching can see it.
 */
#include "ui/widgets/NoKeyFunTabWidget.h"

#include <QKeyEvent>

NoKeyFunTabWidget::NoKeyFunTabWidget(QWidget* parent)
    : QTabWidget(parent)
{
}

void NoKeyFunTabWidget::keyPressEvent(QKeyEvent* event)
{
    event->accept();
}
