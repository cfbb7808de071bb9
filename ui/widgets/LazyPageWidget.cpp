#include "ui/widgets/LazyPageWidget.h"

#include <QList>

LazyPageWidget::LazyPageWidget(QWidget* parent) : QWidget(parent)
{
}

void LazyPageWidget::build()
{
    if (m_built || !m_builder)
        return;
    m_built = true;
    m_builder();
    if (!isVisible())
        return;
    // The page was shown before its children were made: show them as its show does, those
    // hidden on purpose left hidden.
    const QList<QWidget*> children = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        if (child->isWindow() || child->isVisible())
            continue;
        if (!(child->testAttribute(Qt::WA_WState_ExplicitShowHide) && child->testAttribute(Qt::WA_WState_Hidden)))
            child->show();
    }
}

void LazyPageWidget::showEvent(QShowEvent* event)
{
    build();
    QWidget::showEvent(event);
}
