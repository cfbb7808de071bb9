/*
 * Lets a widget paint opaquely and still look see-through: what its ancestors draw beneath it is
 * rendered once into m_picture, and Paint copies that. The event filter drops the picture when the
 * widget or an ancestor changes its look, and the next Paint calls Make again. The widget's paint
 * event has to call Paint before drawing its own content, because WA_OpaquePaintEvent stops Qt
 * from filling the area first.
 */
#include "ui/widgets/CachedBackdrop.h"

#include <QEvent>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QRegion>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

namespace {

// The window and the ancestors of widget, the window first.
QList<QWidget*> AncestorsOf(const QWidget* widget)
{
    // Empty for a window: a parent it may have is another window, not something it is drawn on.
    QList<QWidget*> ancestors;
    for (QWidget* w = widget->isWindow() ? nullptr : widget->parentWidget(); w;
         w = w->isWindow() ? nullptr : w->parentWidget())
        ancestors.prepend(w);
    return ancestors;
}

bool ChangesTheLook(QEvent::Type type)
{
    switch (type) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::StyleChange:
    case QEvent::PaletteChange:
    case QEvent::EnabledChange:
    case QEvent::LayoutDirectionChange:
        return true;
    default:
        return false;
    }
}

} // namespace

CachedBackdrop::CachedBackdrop(QWidget* widget) : QObject(widget), m_widget(widget)
{
    widget->setAttribute(Qt::WA_OpaquePaintEvent);
    widget->installEventFilter(this);
    Watch();
}

void CachedBackdrop::Watch()
{
    // Filters stay on former ancestors after a reparent; eventFilter ignores those by checking the
    // present chain.
    for (QWidget* ancestor : AncestorsOf(m_widget)) {
        ancestor->removeEventFilter(this);
        ancestor->installEventFilter(this);
    }
}

bool CachedBackdrop::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_widget) {
        if (event->type() == QEvent::ParentChange) {
            m_picture = QPixmap();
            Watch();
        } else if (ChangesTheLook(event->type())) {
            m_picture = QPixmap();
        }
    } else if (ChangesTheLook(event->type()) && AncestorsOf(m_widget).contains(watched)) {
        // The window moving on the desktop leaves what lies under the widget as it is.
        if (!(event->type() == QEvent::Move && static_cast<QWidget*>(watched)->isWindow()))
            m_picture = QPixmap();
    }
    return QObject::eventFilter(watched, event);
}

void CachedBackdrop::Make()
{
    const qreal dpr = m_widget->devicePixelRatioF();
    // Sized in device pixels: a 100 x 40 widget at ratio 1.5 needs 150 x 60.
    QImage picture((QSizeF(m_widget->size()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(dpr);
    picture.fill(Qt::transparent);
    // Each one paints itself over those below it, as in the window's painting; the window's own
    // background only when it is not translucent.
    for (QWidget* ancestor : AncestorsOf(m_widget)) {
        const QRect area(m_widget->mapTo(ancestor, QPoint(0, 0)), m_widget->size());
        const bool window = ancestor->isWindow() && !ancestor->testAttribute(Qt::WA_TranslucentBackground);
        // Neither flag set includes DrawChildren. With it, the widget would be rendered into its
        // own backdrop.
        ancestor->render(&picture, QPoint(), QRegion(area),
                         window ? QWidget::DrawWindowBackground : QWidget::RenderFlags());
    }
    m_picture = QPixmap::fromImage(picture);
    ++m_madeCount;
}

void CachedBackdrop::Paint(QPainter& painter)
{
    // Comparing the ratio also catches a move to a screen with another scale, for which no event
    // is watched.
    if (m_picture.isNull() || m_picture.devicePixelRatio() != m_widget->devicePixelRatioF()
        || m_picture.deviceIndependentSize().toSize() != m_widget->size())
        Make();
    // Source replaces the old pixels, alpha included; blending would let the previous frame show
    // through translucent parts.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawPixmap(0, 0, m_picture);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // What Qt paints of the widget's own background when the widget is not opaque.
    if (m_widget->autoFillBackground())
        painter.fillRect(m_widget->rect(), m_widget->palette().brush(m_widget->backgroundRole()));
    if (m_widget->testAttribute(Qt::WA_StyledBackground)) {
        QStyleOption option;
        option.initFrom(m_widget);
        m_widget->style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, m_widget);
    }
}
