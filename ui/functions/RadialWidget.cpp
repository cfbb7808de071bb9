/*
 * Turns pointer positions into one of eight sectors and paints the pie that shows the result. Move
 * and press events go through TakeSector, which uses HitTest and SectorAt and records the sector
 * and its state; paintEvent then colours the slice whose start angle kStartAngles gives for that
 * sector. Sectors run clockwise from the left while slices are placed by counter-clockwise angles,
 * so a change to either numbering must also be made in that table.
 */
#include "ui/functions/RadialWidget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace {

constexpr QSize kRadialWidgetSize(400, 400);
// The angle of the hit test uses this constant for pi, as the sectors always have.
constexpr double kRadialPi = 3.1415;
constexpr int kRadialSpan = 45;
// Painting order of the slices by start angle.
constexpr int kRadialPaintOrder[RadialWidget::kSectorCount] = {0, 45, 90, 135, 225, 180, 270, 315};
const QColor kRadialSeparatorColor(234, 234, 234, 255);
constexpr int kRadialSeparatorWidth = 10;

} // namespace

RadialWidget::RadialWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("RadialWidget"));
    setWindowTitle(QStringLiteral("Form"));
    resize(kRadialWidgetSize);
    m_Radius = width() / 2.0;
    // Without tracking, moves would arrive only while a button is held and nothing would light up
    // on hover.
    setMouseTracking(true);
}

int RadialWidget::SectorAt(double dx, double dy)
{
    if (std::sqrt(dx * dx + dy * dy) < kDeadZoneRadius)
        return kNoSector;
    // Straight above or below the centre the tangent has no value.
    if (dx == 0.0)
        return dy < 0 ? 1 : 6;
    // Screen y grows downwards, and atan only covers -90 to 90 degrees, so the steps below add the
    // half turn that the signs call for. For (100, 50) atan gives about 26.6, plus 180 is 206.6,
    // and 206.6 / 45 truncates to sector 4, just below the right.
    double angle = std::atan(dy / dx) * 180.0 / kRadialPi;
    if (angle < 0) {
        if (dy < 0)
            angle += 180.0;
        if (dx < 0)
            angle += 360.0;
    } else if (dx > 0) {
        angle += 180.0;
    }
    // Rounding can bring the angle to 360, which would give 8; the clamp keeps it in sector 7.
    return std::clamp(int(angle / kRadialSpan), 0, kSectorCount - 1);
}

int RadialWidget::HitTest(const QPointF& position) const
{
    return SectorAt(position.x() - m_Radius, position.y() - m_Radius);
}

bool RadialWidget::TakeSector(const QPointF& position, int state)
{
    const int sector = HitTest(position);
    if (sector == kNoSector) {
        m_State = Idle;
        // Forgetting the last sector makes a return to the same sector count as a change, so it is
        // repainted.
        m_LastSector = kNoSector;
        update();
        return false;
    }
    m_State = state;
    m_CurrentSector = qint16(sector);
    return true;
}

void RadialWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!TakeSector(event->position(), Hover))
        return;
    if (m_CurrentSector != m_LastSector)
        update();
    m_LastSector = m_CurrentSector;
}

void RadialWidget::mousePressEvent(QMouseEvent* event)
{
    if (!TakeSector(event->position(), Pressed))
        return;
    update();
    // Sent last, because a directly connected slot runs inside the emit and finds the state
    // already set.
    emit ItemClicked(m_CurrentSector);
}

void RadialWidget::leaveEvent(QEvent*)
{
    m_State = Idle;
    m_LastSector = kNoSector;
    update();
}

void RadialWidget::DrawSector(QPainter& painter, double radius, int startAngle, int span, QColor color)
{
    QRadialGradient gradient(QPointF(0, 0), radius);
    gradient.setColorAt(0, color);
    gradient.setColorAt(1, color);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    // drawPie takes sixteenths of a degree, so 45 degrees are passed as 720.
    painter.drawPie(QRectF(-radius, -radius, 2 * radius, 2 * radius), startAngle * 16, span * 16);
}

void RadialWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.save();
    painter.translate(m_Radius, m_Radius);
    const int currentStart = kStartAngles[std::clamp<int>(m_CurrentSector, 0, kSectorCount - 1)];
    for (int start : kRadialPaintOrder) {
        QColor color = QColor::fromRgba(kSliceColor);
        if (start == currentStart && m_State == Hover)
            color = QColor::fromRgba(kHoverColor);
        else if (start == currentStart && m_State == Pressed)
            color = QColor::fromRgba(kPressedColor);
        DrawSector(painter, m_Radius, start, kRadialSpan, color);
    }
    // The slices are drawn around a translated origin, the separators in widget coordinates.
    painter.restore();

    painter.setPen(QPen(kRadialSeparatorColor, kRadialSeparatorWidth));
    // The diagonals end 5 pixels short of the radius, since the pen's square cap adds half its
    // width of 10.
    const double d = (m_Radius - 5) / std::sqrt(2.0);
    painter.drawLine(QPointF(m_Radius - d, m_Radius - d), QPointF(m_Radius + d, m_Radius + d));
    painter.drawLine(QPointF(m_Radius + d, m_Radius - d), QPointF(m_Radius - d, m_Radius + d));
    painter.drawLine(QPointF(m_Radius, 0), QPointF(m_Radius, height()));
    painter.drawLine(QPointF(0, m_Radius), QPointF(width(), m_Radius));
}
