/*
 * Paints a dial ring as two circles of one diameter, both colours and the diameter being set by
 * SetColor and read by paintEvent.
 */
#include "ui/remote/RemoteRingWidget.h"

#include <QPainter>
#include <QPen>

namespace {

const QSize kRingDefaultSize(216, 194);
constexpr int kRingGlowPenWidth = 6;
constexpr int kRingPenWidth = 4;
constexpr int kRingGlowOffset = 1;
constexpr int kRingOffset = 2;
// The ring's diameter is the widget's width less this.
constexpr int kRingWidthMargin = 4;

QPen ringPen(const QColor& colour, int width)
{
    QPen pen(colour, width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    return pen;
}

} // namespace

RemoteRingWidget::RemoteRingWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("RemoteRingWidget"));
    resize(kRingDefaultSize);
}

void RemoteRingWidget::SetColor(const QColor& colour)
{
    m_RingColor = colour;
    // An alpha of 128 gives 25.6, cut to 25.
    m_GlowColor = QColor(colour.red(), colour.green(), colour.blue(), int(colour.alpha() * 0.2));
    // Taken from the width at this moment, 212 for the default size; a later resize shows in the
    // ring after the next SetColor.
    m_iDiameter = width() - kRingWidthMargin;
    repaint();
}

void RemoteRingWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    // The wider glow goes first so that the ring is painted over it.
    painter.setPen(ringPen(m_GlowColor, kRingGlowPenWidth));
    painter.drawEllipse(kRingGlowOffset, kRingGlowOffset, m_iDiameter, m_iDiameter);
    painter.setPen(ringPen(m_RingColor, kRingPenWidth));
    painter.drawEllipse(kRingOffset, kRingOffset, m_iDiameter, m_iDiameter);
}
