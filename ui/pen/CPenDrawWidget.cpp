#include "ui/pen/CPenDrawWidget.h"

#include "engine/devices/ScreenTables.h"

#include <QCursor>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <cmath>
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

QString PenDrawPercentText(const QString& prefix, double percent)
{
    return prefix + QString::asprintf(" %3.0f", percent) + QLatin1Char('%');
}

} // namespace

CPenDrawWidget::CPenDrawWidget(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground);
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
            if (pressure != 0) {
                QPainter painter(&m_Canvas);
                painter.setRenderHint(QPainter::Antialiasing);
                QPen stroke(m_PenColor);
                stroke.setWidthF(m_dBaseWidth * pressure / kFullPressure);
                painter.setPen(stroke);
                painter.drawLine(m_LastPoint, current);
            }
            m_LastPoint = current;
            update();
            g_bTestPenOutside = false;
        } else {
            g_bTestTipDown = false;
            g_bTestPenOutside = false;
        }
    }
    if (m_bShowPercent && placed)
        m_pPercentLabel->setText(PenDrawPercentText(m_strPrefix, double(float(pressure * 100.0 / kFullPressure))));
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
}

void CPenDrawWidget::clear()
{
    m_Canvas.fill(m_BackgroundColor);
    if (!m_strBackgroundImage.isEmpty())
        m_Canvas.load(m_strBackgroundImage);
    update();
}

void CPenDrawWidget::FreshCanvas(const QSize& size)
{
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
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.drawPixmap(1, 1, m_Canvas);
}
