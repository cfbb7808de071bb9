/*
 * Gives dialogs a frameless window with a shadow, centring and dragging. Both shadow methods
 * record the frame in m_pShadowFrame, which the margin mask fetches through a callback, so the
 * frame may be set after this constructor has run. A press decides whether a drag is live, and
 * moves then shift the window.
 */
#include "ui/dialogs/PentabletDialog.h"

#include "ui/widgets/NinePatchShadow.h"
#include "ui/widgets/ShadowMarginMask.h"

#include <QGraphicsDropShadowEffect>
#include <QMouseEvent>

namespace {

constexpr qreal kDialogShadowBlurRadius = 12;

} // namespace

// QDialog gets a null parent, so the widget passed in does not own or delete this dialog.
PentabletDialog::PentabletDialog(QWidget* parent)
    : QDialog(nullptr)
    , m_pParent(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint);
    // The frame given to SetShadowEffect, as it is when the dialog is shown.
    m_pShadowMarginMask = new ShadowMarginMask(this, [this] { return m_pShadowFrame; }, kFrameCornerRadius);
}

void PentabletDialog::SetFrameCornerRadius(int radius)
{
    m_pShadowMarginMask->SetCornerRadius(radius);
}

void PentabletDialog::SetShadowEffect(QWidget* frame)
{
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setOffset(0, 0);
    shadow->setColor(Qt::black);
    shadow->setBlurRadius(kDialogShadowBlurRadius);
    frame->setGraphicsEffect(shadow);
    m_pShadowFrame = frame;
}

void PentabletDialog::SetTiledShadow(QWidget* frame)
{
    new NinePatchShadow(frame, kDialogShadowBlurRadius, Qt::black, NinePatchShadow::Shape::PaintedCorners);
    m_pShadowFrame = frame;
}

void PentabletDialog::MoveToParentCenter()
{
    if (!m_pParent)
        return;
    const QPoint p = m_pParent->mapToGlobal(QPoint(0, 0));
    // Uses the size at the time of the call, so resize first. A parent at x 100, 1000 wide, puts a
    // 420 wide dialog at 100 + 580 / 2 = 390.
    move(p.x() + (m_pParent->width() - width()) / 2, p.y() + (m_pParent->height() - height()) / 2);
}

void PentabletDialog::mousePressEvent(QMouseEvent* event)
{
    m_bPressed = event->position().y() < kDragBandHeight;
    if (m_bPressed)
        m_LastPos = event->globalPosition().toPoint();
}

void PentabletDialog::mouseReleaseEvent(QMouseEvent*)
{
    m_bPressed = false;
}

void PentabletDialog::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_bPressed)
        return;
    // Global coordinates, because local ones shift as the window moves under the pointer.
    const QPoint current = event->globalPosition().toPoint();
    const QPoint delta = current - m_LastPos;
    if (!delta.isNull() && delta.manhattanLength() <= kMaxDragStep)
        move(pos() + delta);
    // Updated even after a skipped jump, so the window does not catch up on the next move.
    m_LastPos = current;
}
