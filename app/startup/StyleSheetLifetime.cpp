#include "app/startup/StyleSheetLifetime.h"

#include <QApplication>
#include <QEvent>
#include <QStyle>
#include <QWidget>

StyleSheetLifetime::StyleSheetLifetime(QObject* parent) : QObject(parent)
{
}

void StyleSheetLifetime::install(QApplication& app)
{
    if (app.findChild<StyleSheetLifetime*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    app.installEventFilter(new StyleSheetLifetime(&app));
}

bool StyleSheetLifetime::eventFilter(QObject* watched, QEvent* event)
{
    // A widget gets its own style sheet: the style's proxy is set and the widget told so. The
    // style marks each widget it has taken in with Qt::WA_StyleSheet; any question about one it
    // has not takes it in, and it forgets the widget's entries when the widget goes.
    if (event->type() == QEvent::StyleChange && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (!widget->testAttribute(Qt::WA_StyleSheet) && !widget->styleSheet().isEmpty())
            widget->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, widget);
    }
    return QObject::eventFilter(watched, event);
}
