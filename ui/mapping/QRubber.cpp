/*
 * Turns a press, a drag and a release into a rectangle: the press fixes the origin, a move
 * rebuilds the band from it, and the release emits the last band. m_bMoved tells a drag from a
 * click.
 */
#include "ui/mapping/QRubber.h"

#include <QMouseEvent>
#include <QRubberBand>

QRubber::QRubber(QWidget* parent) : QWidget(parent)
{
    m_pRubberBand = new QRubberBand(QRubberBand::Rectangle, this);
    m_pRubberBand->hide();
}

QRect QRubber::SpanOf(const QPoint& a, const QPoint& b)
{
    return QRect(QPoint(qMin(a.x(), b.x()), qMin(a.y(), b.y())), QPoint(qMax(a.x(), b.x()), qMax(a.y(), b.y())));
}

void QRubber::mousePressEvent(QMouseEvent* event)
{
    m_ptOrigin = event->position().toPoint();
    m_bMoved = false;
}

void QRubber::mouseMoveEvent(QMouseEvent* event)
{
    m_bMoved = true;
    if (m_pRubberBand->isHidden())
        m_pRubberBand->show();
    const QPoint p = event->position().toPoint();
    const QPoint limited(qBound(0, p.x(), width() - 1), qBound(0, p.y(), height() - 1));
    const QRect band = SpanOf(m_ptOrigin, limited);
    m_pRubberBand->setGeometry(band);
    // Adding pos() gives parent coordinates: a band at (5, 5) in a widget at (270, 20) becomes
    // (275, 25).
    m_RubberRect = band.translated(pos());
}

void QRubber::mouseReleaseEvent(QMouseEvent*)
{
    if (!m_bMoved)
        return;
    m_bMoved = false;
    const QRect band = m_pRubberBand->geometry();
    m_pRubberBand->hide();
    emit RubberRectChange(m_RubberRect, band);
}

void QRubber::resizeEvent(QResizeEvent*)
{
    m_pRubberBand->setGeometry(rect());
}
