#include "ui/pen/CPenDrawWidget.h"

#include "engine/devices/ScreenTables.h"

#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QPushButton>
#include <QRegion>
#include <QStyle>
#include <QStyleOption>

#include <cmath>
#include <cstdio>
#include <mutex>

bool g_bTestTipDown = false;
bool g_bTestPenOutside = false;

std::function<QPoint()> CPenDrawWidget::s_CursorPos;

namespace {

const char kPenDrawClearStyle[] =
    "QPushButton{image: url(:/image/Res/clear.png);border:0;background:transparent;}"
    "QPushButton:hover{background: rgba(255,195,15,0.9);}QPushButton:pressed{background: rgba(255,174,0,0.9)}";
const QRect kPenDrawClearGeometry(248, 9, 24, 24);

// The first monitor 1..9 of a table that holds the point; 0 when none does.
int PenDrawMonitorOf(const QRect* table, const QPoint& point)
{
    for (int i = 1; i < kScreenTableSize; ++i) {
        if (table[i].contains(point))
            return i;
    }
    return 0;
}

// The canvas lies one pixel in from the widget's top left corner.
constexpr QPoint kCanvasOffset(1, 1);

// The percentage of an output pressure, as shown: a whole number, rounded as printf rounds.
double PenDrawPercent(ushort pressure)
{
    return std::nearbyint(double(float(pressure * 100.0 / CPenDrawWidget::kFullPressure)));
}

// One allocation: the prefix and the number in one string.
QString PenDrawPercentText(const QString& prefix, double percent)
{
    char number[16];
    std::snprintf(number, sizeof number, " %3.0f%%", percent);
    return prefix + QLatin1String(number);
}

} // namespace

CPenDrawWidget::CPenDrawWidget(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground);
    // paintEvent paints the style sheet's background itself, where the canvas leaves it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setStyleSheet(QStringLiteral("background:rgba(255,255,255,1);border:0;"));
    m_pClearButton = new QPushButton(this);
    m_pClearButton->setGeometry(kPenDrawClearGeometry);
    m_pClearButton->setStyleSheet(QLatin1String(kPenDrawClearStyle));
    connect(m_pClearButton, &QPushButton::clicked, this, &CPenDrawWidget::clear);
    m_pPercentLabel = new QLabel(this);
    m_pPercentLabel->setObjectName(QStringLiteral("PenPercentLabel"));
    m_pPercentLabel->setAttribute(Qt::WA_TranslucentBackground);
    m_pPercentLabel->setStyleSheet(QStringLiteral("background:transparent;"));
    m_pPercentLabel->setText(PenDrawPercentText(m_strPrefix, 0.0));
    m_pPercentLabel->hide();
    FreshCanvas(size());
}

void CPenDrawWidget::DrawPenData(bool tipDown, ushort pressure, double x, double y)
{
    const QPoint cursor = s_CursorPos ? s_CursorPos() : QCursor::pos();
    const QPoint global = mapToGlobal(QPoint(0, 0));
    if (!QRect(global, size()).contains(cursor))
        return;
    const QPoint pen{int(x), int(y)};
    QRect logical;
    QRect native;
    {
        std::lock_guard lock(g_MappingMutex);
        const int logicalIndex = PenDrawMonitorOf(g_LogicalScreenRects, global);
        const int nativeIndex = PenDrawMonitorOf(g_NativeScreenRects, pen);
        if (logicalIndex > 0 && nativeIndex > 0) {
            logical = g_LogicalScreenRects[logicalIndex];
            native = g_NativeScreenRects[nativeIndex];
        }
    }
    // A point on no monitor, or a widget on none (the tables are being refilled), is not
    // drawn: there is no scale to turn it into the widget's pixels.
    const bool placed = logical.width() > 0 && native.width() > 0;
    if (placed && isVisible()) {
        m_fScale = float(native.width()) / float(logical.width());
        const QRect area(int(native.x() + (global.x() - logical.x()) * m_fScale),
                         int(native.y() + (global.y() - logical.y()) * m_fScale),
                         int(std::lround(width() * m_fScale)), int(std::lround(height() * m_fScale)));
        if (!area.contains(pen)) {
            g_bTestPenOutside = true;
        } else if (tipDown) {
            const QPointF current((x - area.left()) / m_fScale, (y - area.top()) / m_fScale);
            if (!g_bTestTipDown) {
                g_bTestTipDown = true;
                m_LastPoint = current;
            }
            if (g_bTestPenOutside)
                m_LastPoint = current;   // the stroke starts afresh after leaving the area
            if (pressure != 0)
                AddSegment(m_LastPoint, current, m_dBaseWidth * pressure / kFullPressure);
            m_LastPoint = current;
            g_bTestPenOutside = false;
        } else {
            g_bTestTipDown = false;
            g_bTestPenOutside = false;
        }
    }
    if (m_bShowPercent && placed)
        ShowPercent(pressure);
}

void CPenDrawWidget::ShowPercent(ushort pressure)
{
    m_nPercent = int(PenDrawPercent(pressure));
    if (m_nPercent == m_nShownPercent)
        return;
    // The window's next paint sets the text, and paints the label with it.
    if (QWidget* window = this->window(); window != m_pWatchedWindow) {
        if (m_pWatchedWindow)
            m_pWatchedWindow->removeEventFilter(this);
        window->installEventFilter(this);
        m_pWatchedWindow = window;
    }
    m_pPercentLabel->update();
}

void CPenDrawWidget::ShowPendingPercent()
{
    if (m_nPercent == m_nShownPercent)
        return;
    m_nShownPercent = m_nPercent;
    m_pPercentLabel->setText(PenDrawPercentText(m_strPrefix, m_nShownPercent));
}

bool CPenDrawWidget::eventFilter(QObject* watched, QEvent* event)
{
    // A frame starts with the window's update request; a paint that comes without one (the
    // window shown again) sets the text too.
    if (watched == m_pWatchedWindow && (event->type() == QEvent::UpdateRequest || event->type() == QEvent::Paint))
        ShowPendingPercent();
    return QWidget::eventFilter(watched, event);
}

void CPenDrawWidget::AddSegment(const QPointF& from, const QPointF& to, qreal width)
{
    if (m_nWaiting == kWaitingSegments)
        DrawWaitingSegments();
    m_Waiting[std::size_t(m_nWaiting++)] = {from, to, width};
    // The antialiased line's pixels: half its width and a pixel around the two points.
    const qreal reach = width / 2 + 1;
    const QRectF piece = QRectF(from, to).normalized().adjusted(-reach, -reach, reach, reach);
    update(piece.translated(kCanvasOffset).toAlignedRect());
}

void CPenDrawWidget::DrawWaitingSegments()
{
    if (m_nWaiting == 0)
        return;
    QPainter painter(&m_Canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    // Two pens taken in turn: the painter holds on to the one it drew with last, so the other's
    // width changes without a copy of the pen.
    QPen strokes[2] = {QPen(m_PenColor), QPen(m_PenColor)};
    for (int i = 0; i < m_nWaiting; ++i) {
        const Segment& segment = m_Waiting[std::size_t(i)];
        QPen& stroke = strokes[i % 2];
        stroke.setWidthF(segment.width);
        painter.setPen(stroke);
        painter.drawLine(segment.from, segment.to);
    }
    m_nWaiting = 0;
}

const QPixmap& CPenDrawWidget::canvas()
{
    DrawWaitingSegments();
    return m_Canvas;
}

void CPenDrawWidget::SetBackgroundColor(QString colour)
{
    m_BackgroundColor = QColor(colour);
    m_Canvas.fill(m_BackgroundColor);
    setStyleSheet(QStringLiteral("background:") + colour);
}

void CPenDrawWidget::SetBackgroundImage(QString path)
{
    m_strBackgroundImage = path;
}

void CPenDrawWidget::SetPenColor(QString colour)
{
    m_PenColor = QColor(colour);
}

void CPenDrawWidget::ShowPercentLabel(bool show)
{
    m_bShowPercent = show;
    m_pPercentLabel->setVisible(show);
    m_pPercentLabel->setText(PenDrawPercentText(m_strPrefix, 0.0));
    m_nPercent = 0;
    m_nShownPercent = 0;
}

void CPenDrawWidget::clear()
{
    m_nWaiting = 0;
    m_Canvas.fill(m_BackgroundColor);
    if (!m_strBackgroundImage.isEmpty())
        m_Canvas.load(m_strBackgroundImage);
    update();
}

void CPenDrawWidget::FreshCanvas(const QSize& size)
{
    m_nWaiting = 0;
    m_Canvas = QPixmap(size.isEmpty() ? QSize(1, 1) : size);
    m_Canvas.fill(m_BackgroundColor);
    if (!m_strBackgroundImage.isEmpty())
        m_Canvas.load(m_strBackgroundImage);
}

void CPenDrawWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FreshCanvas(size());
}

void CPenDrawWidget::paintEvent(QPaintEvent* event)
{
    DrawWaitingSegments();
    QPainter painter(this);
    // The style sheet's background where the canvas does not cover the widget (or lets it
    // through), as Qt paints it under a widget that does not paint all of itself.
    const QRect canvasRect(kCanvasOffset, m_Canvas.deviceIndependentSize().toSize());
    const QRegion background = m_Canvas.hasAlphaChannel() ? event->region() : event->region().subtracted(canvasRect);
    if (!background.isEmpty()) {
        painter.save();
        painter.setClipRegion(background);
        QStyleOption option;
        option.initFrom(this);
        style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
        painter.restore();
    }
    const QRect canvasPart = event->rect().intersected(canvasRect);
    if (!canvasPart.isEmpty())
        painter.drawPixmap(canvasPart, m_Canvas, canvasPart.translated(-kCanvasOffset));
}
