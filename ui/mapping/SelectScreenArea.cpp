/*
 * Collects two presses on a see-through window and emits the rectangle between them. m_bWaitFirst
 * decides how a press is read: the first stores its corner and switches the cursor picture, the
 * second builds the rectangle, emits it and closes.
 */
#include "ui/mapping/SelectScreenArea.h"

#include "ui/mapping/QRubber.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>

#include <cmath>

namespace {

const QString kSelectFirstCorner = QStringLiteral(":/image/Res/leftTop.png");
const QString kSelectSecondCorner = QStringLiteral(":/image/Res/rightbottom.png");

// The hot spot (32, 32) is the pixel of the picture that counts as the press position.
QCursor SelectAreaCursor(const QString& picture)
{
    return QCursor(QPixmap(picture), SelectScreenArea::kCursorHotSpot, SelectScreenArea::kCursorHotSpot);
}

} // namespace

SelectScreenArea::SelectScreenArea(QWidget* parent) : QWidget(parent)
{
    resize(170, 134);
    setFocusPolicy(Qt::StrongFocus);
    setStyleSheet(QStringLiteral("background-color: rgb(185, 185, 185);"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setWindowOpacity(kOpacity);
    setCursor(SelectAreaCursor(kSelectFirstCorner));
}

QPoint SelectScreenArea::RoundedPoint(QPointF global)
{
    return QPoint(static_cast<int>(std::lround(global.x())), static_cast<int>(std::lround(global.y())));
}

void SelectScreenArea::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = RoundedPoint(event->globalPosition());
    if (m_bWaitFirst) {
        m_ptFirst = point;
        m_bWaitFirst = false;
        setCursor(SelectAreaCursor(kSelectSecondCorner));
        return;
    }
    m_PickedRect = QRubber::SpanOf(m_ptFirst, point);
    // Set back before the emit, so that a slot already sees the pick as finished; close() comes
    // last, since it may have the window deleted.
    m_bWaitFirst = true;
    emit SetScreenRect(m_PickedRect);
    close();
}

void SelectScreenArea::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
