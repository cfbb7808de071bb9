/*
 * Runs a page's builder once, on first show or at an earlier build().
 */
#include "ui/widgets/LazyPageWidget.h"

#include <QList>

LazyPageWidget::LazyPageWidget(QWidget* parent) : QWidget(parent)
{
}

void LazyPageWidget::build()
{
    if (m_built || !m_builder)
        return;
    // Set before the builder runs, so that a build() call from inside it returns at once.
    m_built = true;
    m_builder();
    showChildrenMadeLate(this);
}

void LazyPageWidget::showChildrenMadeLate(QWidget* page)
{
    if (!page->isVisible())
        return;
    const QList<QWidget*> children = page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        if (child->isWindow() || child->isVisible())
            continue;
        // A child hidden by an explicit hide() carries both attributes and stays hidden.
        if (!(child->testAttribute(Qt::WA_WState_ExplicitShowHide) && child->testAttribute(Qt::WA_WState_Hidden)))
            child->show();
    }
}

void LazyPageWidget::showEvent(QShowEvent* event)
{
    build();
    QWidget::showEvent(event);
}
