/*
 * Shows short texts and line lists in a frameless window that stays on top and can hide itself
 * after a delay. Both kinds end in SetLines, which stops the timer, stores the lines and fixes the
 * window's size. The caller then places and shows the label and starts the timer if it is to hide;
 * placing must follow SetLines because it uses the stored size. Requests from other threads leave
 * as signals, while a list waits under m_RingMutex until ShowRingList copies it.
 */
#include "app/window/MyLrc.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>

MyLrc* g_pLrc = nullptr;

namespace {

const QColor kTextColor(251, 203, 5, 255);
// The lines of a list other than the marked one.
const QColor kDimTextColor(170, 170, 170, 255);
const QColor kBackgroundColor(51, 51, 51, 255);
constexpr int kInitialWidth = 20;
constexpr int kInitialHeight = 10;
constexpr int kInitialX = 100;
constexpr int kInitialY = 100;
// The label is 50/28 of the text's advance and the font's height, plus one line spacing of
// width.
constexpr int kScaleNumerator = 50;
constexpr int kScaleDenominator = 28;

} // namespace

MyLrc::MyLrc(QWidget* parent)
    : QWidget(parent), m_TextColor(kTextColor), m_fWidth(kInitialWidth), m_fHeight(kInitialHeight)
{
    // paintEvent draws with this bold font, while SetLines measures with the widget's own font;
    // changing one does not change the other.
    m_Font = QApplication::font();
    m_Font.setWeight(QFont::Bold);
    m_pTimer = new QTimer(this);
    connect(m_pTimer, &QTimer::timeout, this, &MyLrc::handleTimeout);

    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setStyleSheet(QStringLiteral("font-size:16px;"));
    QPalette palette = this->palette();
    palette.setColor(QPalette::All, QPalette::Window, kBackgroundColor);
    setPalette(palette);
    setAutoFillBackground(true);
    setMinimumSize(kInitialWidth, kInitialHeight);
    setMaximumSize(kInitialWidth, kInitialHeight);
    setGeometry(kInitialX, kInitialY, kInitialWidth, kInitialHeight);
    hide();
}

void MyLrc::SendAction(QString text)
{
    emit EmitAction(text);
}

void MyLrc::ShowText(QString text, bool autoHide)
{
    if (text.isEmpty())
        return;
    SetText(text);
    MoveToBottomCenter();
    show();
    // Without autoHide no timer is running, because SetLines stopped the one of an earlier text.
    if (autoHide)
        m_pTimer->start(AutoHideMs);
    // When the label is already visible at the same size, show() and resize() cause no repaint, so
    // the new text needs this one.
    update();
}

void MyLrc::SetText(QString text)
{
    SetLines(QStringList{text}, -1);
}

void MyLrc::SendRingList(QStringList lines, int current)
{
    {
        // The lock ends before the signal is emitted: on a direct call ShowRingList takes the same
        // mutex, which is not recursive, and would deadlock.
        std::lock_guard lock(m_RingMutex);
        m_RingList = std::move(lines);
        m_nRingCurrent = current;
    }
    emit EmitRingLrc(&m_RingList, current);
}

void MyLrc::ShowRingList(const QStringList* lines, int current)
{
    QStringList shown;
    {
        std::lock_guard lock(m_RingMutex);
        if (lines)
            shown = *lines;
        // Two lists sent before the GUI thread reads them leave only the second, yet the first
        // signal still carries the first index. Taking the stored index keeps lines and mark
        // together.
        if (lines == &m_RingList)
            current = m_nRingCurrent;   // the index sent with these lines
    }
    if (shown.isEmpty())
        return;
    // An index outside the list marks nothing: 4 in a list of four lines becomes -1, and no line
    // is dimmed.
    SetLines(shown, current >= 0 && current < shown.size() ? current : -1);
    MoveToBottomCenter();
    show();
    m_pTimer->start(AutoHideMs);
    update();
}

void MyLrc::SetLines(const QStringList& lines, int current)
{
    m_pTimer->stop();
    m_Lines = lines;
    m_nLineCount = static_cast<int>(m_Lines.size());
    m_nCurrentLine = current;
    ensurePolished(); // the style sheet's 16-pixel font measures the text
    const QFontMetrics metrics = fontMetrics();
    int advance = 0;
    for (const QString& line : lines)
        advance = qMax(advance, metrics.horizontalAdvance(line));
    // The first line counts with the font's height and each further one with a line spacing: three
    // lines at height 20 and spacing 22 give 64.
    const int extraLines = qMax(0, m_nLineCount - 1);
    const QSize size = SizeForText(advance, metrics.lineSpacing(),
                                   metrics.height() + extraLines * metrics.lineSpacing());
    m_fWidth = static_cast<float>(size.width());
    m_fHeight = static_cast<float>(size.height());
    // Equal minimum and maximum fix the size, so both must change before resize(), which is held
    // within them.
    setMinimumSize(size);
    setMaximumSize(size);
    resize(size);
}

void MyLrc::MoveToBottomCenter()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    move(BottomCenterOf(screen->availableGeometry(),
                        QSize(static_cast<int>(m_fWidth), static_cast<int>(m_fHeight))));
}

QString MyLrc::text() const
{
    return m_Lines.isEmpty() ? QString() : m_Lines.first();
}

QSize MyLrc::SizeForText(int advance, int lineSpacing, int height)
{
    // Multiplying first keeps the fraction that integer division of 50 by 28 would lose. Advance
    // 56, spacing 20 and height 28 give 120 by 50.
    return QSize(lineSpacing + advance * kScaleNumerator / kScaleDenominator,
                 height * kScaleNumerator / kScaleDenominator);
}

QPoint MyLrc::BottomCenterOf(const QRect& available, QSize size)
{
    const double x = available.left() + (available.width() - size.width()) * 0.5;
    // QRect::bottom() is the last row inside the area. For 1040 rows from 0 it is 1039, so a label
    // 50 high starts at 989 and ends at 1038.
    const double y = available.bottom() - size.height();
    return QPoint(static_cast<int>(x), static_cast<int>(y));
}

void MyLrc::handleTimeout()
{
    m_pTimer->stop();
    m_Lines.clear();
    m_nCurrentLine = -1;
    hide();
}

void MyLrc::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_DragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
    QWidget::mousePressEvent(event);
}

void MyLrc::mouseMoveEvent(QMouseEvent* event)
{
    // A move event reports held buttons in buttons(); its button() is always NoButton.
    if (event->buttons() & Qt::LeftButton) {
        setCursor(Qt::PointingHandCursor);
        move(event->globalPosition().toPoint() - m_DragOffset);
    }
    QWidget::mouseMoveEvent(event);
}

void MyLrc::paintEvent(QPaintEvent*)
{
    if (m_nLineCount == 0) {
        hide();
        return;
    }
    QPainter painter(this);
    painter.setFont(m_Font);
    // One band of the label's height per line; a text fills the whole label.
    const qsizetype count = qMax<qsizetype>(1, m_Lines.size());
    // After handleTimeout m_Lines is empty while m_nLineCount keeps its value. The minimum count
    // of 1 avoids a division by zero, and value() then yields an empty string.
    const qreal band = m_fHeight / qreal(count);
    for (qsizetype i = 0; i < count; ++i) {
        const bool dimmed = m_nCurrentLine >= 0 && i != m_nCurrentLine;
        painter.setPen(dimmed ? kDimTextColor : m_TextColor);
        painter.drawText(QRectF(1, 1 + band * qreal(i), m_fWidth, band), Qt::AlignCenter, m_Lines.value(i));
    }
    QStyleOption option;
    option.initFrom(this);
    // Lets the style sheet paint on this QWidget subclass. It comes after the text, so an opaque
    // background set there would cover the lines.
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void MyLrc::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    const QAction* hideAction = menu.addAction(QStringLiteral("Hide"));
    // A menu closed without a choice returns null and hides nothing. The timer is not stopped
    // here, so a running one still clears the text later.
    if (menu.exec(event->globalPos()) == hideAction)
        hide();
}
