/*
 * Edits a pressure curve that is held twice, as fractions of the box in m_Bezier and as pixels in
 * m_P0, m_P1 and m_P2. SetBezier and SetPressLevel write the fractions and let UpdatePoints derive
 * points, sliders and handle; user moves go the other way, from slider or handle to pixels to
 * fractions. The points bound each other horizontally: the slider handlers measure from m_P1, and
 * the drag measures from the slider values. The curve is emitted on slider changes and on mouse
 * release, not while the handle is being dragged.
 */
#include "ui/pen/QPressAdjustWedget.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSlider>

#include <algorithm>

namespace {

const char kPressSliderStyle[] =
    "QSlider::groove:horizontal{background: transparent;} QSlider::handle:horizontal{width:8px;border:2px "
    "solid rgba(254,191,0,1);background: rgba(255,255,255,1);border-radius: 0px;}";
const char kPressHandleStyle[] = "QLabel{background:rgba(255,255,255,1); border:2px solid rgba(254,191,0,1);}";
const char kPressBoxStyle[] = "QLabel{background:transparent;border:1px solid #6D979797;}";
// The handle's top-left stays within 0..kPressHandleLimit on both axes.
constexpr int kPressHandleLimit = QPressAdjustWedget::kEditorSize - QPressAdjustWedget::kHandleSize;
constexpr int kPressGridLines[] = {62, 124, 186};

QSlider* MakePressSlider(QWidget* parent, const char* name, int y)
{
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(QLatin1String(name));
    slider->setGeometry(0, y, QPressAdjustWedget::kEditorSize, QPressAdjustWedget::kHandleSize);
    // One slider step equals one pixel of the box, which lets the handlers use values directly as
    // distances.
    slider->setRange(0, QPressAdjustWedget::kEditorSize);
    slider->setTickPosition(QSlider::NoTicks);
    slider->setTickInterval(1);
    slider->setStyleSheet(QLatin1String(kPressSliderStyle));
    return slider;
}

} // namespace

QPressAdjustWedget::QPressAdjustWedget(QWidget* parent) : QWidget(parent)
{
    resize(kEditorSize, kEditorSize);
    m_pBox = new QLabel(this);
    m_pBox->setObjectName(QStringLiteral("label_box"));
    m_pBox->setGeometry(0, 0, kEditorSize, kEditorSize);
    m_pBox->setFrameShape(QFrame::Box);
    m_pBox->setStyleSheet(QLatin1String(kPressBoxStyle));

    m_pSliderP0 = MakePressSlider(this, "horizontalSlider_p0", kEditorSize - kHandleSize);
    m_pSliderP2 = MakePressSlider(this, "horizontalSlider_p2", 0);
    // Value 0 now lies at the right edge and the value is the distance from there: 50 stands for
    // an end point at x = 200.
    m_pSliderP2->setInvertedAppearance(true);
    m_pSliderP2->setInvertedControls(false);

    m_pHandle = new QLabel(this);
    m_pHandle->setObjectName(QStringLiteral("label_p1"));
    m_pHandle->resize(kHandleSize, kHandleSize);
    m_pHandle->setAlignment(Qt::AlignCenter);
    m_pHandle->setStyleSheet(QLatin1String(kPressHandleStyle));

    m_pSliderP0->raise();
    m_pSliderP2->raise();
    // The handle must end up on top to get the press where it overlaps a slider. A plain QLabel
    // ignores the press, which then reaches mousePressEvent of this widget.
    m_pHandle->raise();

    connect(m_pSliderP0, &QSlider::valueChanged, this, &QPressAdjustWedget::on_p0slidervaulechanged);
    connect(m_pSliderP2, &QSlider::valueChanged, this, &QPressAdjustWedget::on_p2slidervaulechanged);
    // For the default curve both sliders work out to 0, the value they already have, so this call
    // emits nothing.
    UpdatePoints();
}

void QPressAdjustWedget::SetBezier(float p0, float px, float py, float p2)
{
    // A stored curve may hold anything: it opens within the editor's box (NaN becomes 0).
    const auto fraction = [](float v) { return v >= 0.0f ? std::min(v, 1.0f) : 0.0f; };
    m_Bezier = {fraction(p0), fraction(px), fraction(py), fraction(p2)};
    UpdatePoints();
}

void QPressAdjustWedget::SetPressLevel(short level)
{
    if (const PRESSBEZIER* preset = PressurePreset(level))
        m_Bezier = *preset;
    UpdatePoints();
}

void QPressAdjustWedget::UpdatePoints()
{
    const QRect box = m_pBox->geometry();
    const float w = float(box.width());
    const float h = float(box.height());
    // All three points are set before a slider moves, because the slider handlers take their
    // limits from m_P1. With the previous m_P1 a valid end point could be cut back.
    m_P0 = QPoint(int(float(box.x()) + m_Bezier.p0 * w), box.y() + box.height());
    m_P2 = QPoint(int(float(box.x()) + m_Bezier.p2 * w), box.y());
    m_P1 = QPoint(int(float(box.x()) + m_Bezier.px * w), int(float(box.y()) + m_Bezier.py * h));
    // Not blocked on purpose: a slider that moves puts its end point on the whole-pixel grid.
    m_pSliderP0->setValue(int(m_Bezier.p0 * w));
    // p2 = 0.75 gives 62.5, cut to 62. If the slider moves there and the limit allows it, its
    // handler stores 188 / 250 = 0.752 as the new p2.
    m_pSliderP2->setValue(int((1.0f - m_Bezier.p2) * w));
    m_pHandle->move(m_P1.x() - m_pHandle->width() / 2, m_P1.y() - m_pHandle->height() / 2);
    update();
}

void QPressAdjustWedget::on_p0slidervaulechanged(int value)
{
    const QRect box = m_pBox->geometry();
    // With the control point at x = 125 the limit is 113, so a slider dragged to 140 is put back
    // to 113.
    const int limit = m_P1.x() - box.x() - kHandleSeparation;
    if (value > limit)
        m_pSliderP0->setValue(limit);   // runs this handler again with the bound
    // Read back from the slider because value may lie beyond the limit; the slider also raises a
    // negative limit to 0.
    const int start = m_pSliderP0->value();
    m_P0 = QPoint(box.x() + start, box.y() + box.height());
    m_Bezier.p0 = float(start) / float(m_pSliderP0->maximum());
    emit PressSensitivityChange(m_Bezier);
    update();
}

void QPressAdjustWedget::on_p2slidervaulechanged(int value)
{
    const QRect box = m_pBox->geometry();
    const int maximum = m_pSliderP2->maximum();
    // The same bound mirrored: for m_P1.x() = 125 the limit is 250 - 12 - 125 = 113, which puts
    // the end point at 250 - 113 = 137, 12 pixels right of the control point.
    const int limit = maximum + box.x() - kHandleSeparation - m_P1.x();
    if (value > limit)
        m_pSliderP2->setValue(limit);
    const int end = m_pSliderP2->value();
    m_P2 = QPoint(box.x() + maximum - end, box.y());
    m_Bezier.p2 = float(maximum - end) / float(maximum);
    emit PressSensitivityChange(m_Bezier);
    update();
}

void QPressAdjustWedget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_pHandle->geometry().contains(event->position().toPoint())) {
        m_bDragging = true;
        m_LastPos = event->position().toPoint();
    }
}

void QPressAdjustWedget::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_bDragging)
        return;
    const QPoint mouse = event->position().toPoint();
    const QRect box = m_pBox->geometry();
    QPoint to = m_pHandle->pos() + (mouse - m_LastPos);
    const int startValue = m_pSliderP0->value();
    // Turns the inverted slider value back into the end point's distance from the left edge.
    const int endRoom = m_pSliderP2->maximum() - m_pSliderP2->value();
    if (to.x() < 0)
        to.setX(0);
    else if (to.x() > kPressHandleLimit)
        to.setX(kPressHandleLimit);
    else if (double(to.x()) < double(box.x() + startValue) + 6.0)
        to.setX(int(box.x() + startValue + 6));
    else if (to.x() > box.x() + endRoom - 18)
        to.setX(box.x() + endRoom - 18);
    // The centre runs from 6 to 244, so a drag yields py between 0.024 and 0.976.
    to.setY(std::clamp(to.y(), 0, kPressHandleLimit));
    m_pHandle->move(to);
    m_LastPos = mouse;
    // Adds the half size that UpdatePoints subtracts when it places the handle; the two must match
    // or the point would shift.
    m_P1 = to + QPoint(m_pHandle->width() / 2, m_pHandle->height() / 2);
    m_Bezier.px = float(m_P1.x() - box.x()) / float(box.width());
    m_Bezier.py = float(m_P1.y() - box.y()) / float(box.height());
    update();
}

void QPressAdjustWedget::mouseReleaseEvent(QMouseEvent*)
{
    m_bDragging = false;
    // The moves only stored the new control point; listeners get it here.
    emit PressSensitivityChange(m_Bezier);
}

void QPressAdjustWedget::paintEvent(QPaintEvent*)
{
    {
        // The inner block ends this painter before the next one starts, since a widget can have
        // only one active painter at a time.
        QPainter grid(this);
        grid.setRenderHint(QPainter::SmoothPixmapTransform);
        grid.setPen(QPen(QColor(QStringLiteral("#6D979797")), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        for (int at : kPressGridLines) {
            grid.drawLine(0, at, kEditorSize, at);
            grid.drawLine(at, 0, at, kEditorSize);
        }
    }
    QPainter curve(this);
    curve.setRenderHint(QPainter::Antialiasing);
    curve.setPen(QPen(QColor(QStringLiteral("#FFFEBF00")), 3.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    QPainterPath path;
    path.moveTo(m_P0);
    // Both control points of the cubic are m_P1, which pulls the curve towards the handle without
    // passing through it in general. From (0, 250) to (250, 0) with the handle's centre at (100,
    // 200), the middle of the curve is (106.25, 181.25).
    path.cubicTo(m_P1, m_P1, m_P2);
    curve.drawPath(path);
}
