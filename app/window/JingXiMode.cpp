/*
 * Darkens one monitor round a fixed area near the cursor and reports that area's field in native
 * pixels. The constructor records the cursor and the screen once and shows the window; paintEvent
 * then places the area with AreaTopLeft, draws the veil, caption and frame, converts the field
 * with ToNative and emits the result. Escape only emits CloseJingxiMode, so ending the mode is
 * left to that signal's receiver.
 */
#include "app/window/JingXiMode.h"

#include "engine/devices/ScreenTables.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDebug>
#include <QKeyEvent>
#include <QMutexLocker>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The area's half size round the cursor.
constexpr int kHalfWidth = JingXiMode::AreaWidth / 2;
constexpr int kHalfHeight = 112;
// The dark veil round the area and the area's frame.
constexpr int kVeilAlpha = 125;
constexpr int kFrameWidth = 2;
constexpr int kCaptionPointSize = 12;
constexpr int kCaptionWeight = 700;
constexpr int kCaptionBaseline = 12;
// Width the caption is given per character of its 8-bit text.
constexpr int kCaptionCharWidth = 8;
const char* const kCaption = "Precision Mode";

std::function<QPoint()>& cursorSeam()
{
    static std::function<QPoint()> seam;
    return seam;
}

// Centres a stretch of the given size on offset and pushes it back at the ends. For the 320-wide
// area on a 1920-wide screen, offset 100 gives 0, 1000 gives 840, and 1800 gives 1600 because 1800
// + 160 passes the edge.
int Edge(int offset, int half, int size, int extent)
{
    if (offset <= half)
        return 0;
    if (offset + half > extent)
        return extent - size;
    return offset - half;
}

} // namespace

JingXiMode::JingXiMode(QRect screen, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("JingXiMode"));
    setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 255);"));
    setWindowTitle(QCoreApplication::translate("JingXiMode", "Form"));
    // Window flags and translucency come before show(), since they shape the native window made
    // there.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_TranslucentBackground);
    m_Cursor = CursorPos();
    m_Screen = screen;
    setFixedSize(screen.size());
    move(screen.topLeft());
    qInfo() << "QCursor::pos():" << m_Cursor;
    show();
}

JingXiMode::~JingXiMode() = default;

QPoint JingXiMode::AreaTopLeft(QPoint cursor, QRect screen)
{
    const int dx = cursor.x() - screen.x();
    const int dy = cursor.y() - screen.y();
    return {Edge(dx, kHalfWidth, AreaWidth, screen.width()), Edge(dy, kHalfHeight, AreaHeight, screen.height())};
}

QRect JingXiMode::ToNative(QRect logicalArea, QRect screen)
{
    if (screen.width() <= 0)
        return logicalArea;
    const QPoint corner(screen.x() + screen.width() - 1, screen.y() + screen.height() - 1);
    QRect native;
    {
        // The lock covers only the search and the copy of the matching rectangle; the arithmetic
        // below works on that copy.
        QMutexLocker lock(&g_MappingMutex);
        for (int i = 1; i < kScreenTableSize; ++i) {
            if (g_NativeScreenRects[i].contains(corner)) {
                native = g_NativeScreenRects[i];
                break;
            }
        }
    }
    if (native.isNull())
        return logicalArea;
    // The width ratio serves both axes. With 2880 native pixels for 1920 logical ones it is 1.5,
    // so an offset of 840 becomes 1260 and a 320 x 210 field becomes 480 x 315; offsets are
    // truncated, sizes rounded.
    const float ratio = float(native.width()) / float(screen.width());
    const int x = native.x() + int(float(logicalArea.x() - screen.x()) * ratio);
    const int y = native.y() + int(float(logicalArea.y() - screen.y()) * ratio);
    const int width = int(std::lround(float(logicalArea.width()) * ratio));
    const int height = int(std::lround(float(logicalArea.height()) * ratio));
    return {x, y, width, height};
}

QPoint JingXiMode::CursorPos()
{
    const std::function<QPoint()>& seam = cursorSeam();
    return seam ? seam() : QCursor::pos();
}

void JingXiMode::SetCursorPosForTesting(std::function<QPoint()> cursor)
{
    cursorSeam() = std::move(cursor);
}

void JingXiMode::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        emit CloseJingxiMode();
        return;
    }
    QWidget::keyPressEvent(event);
}

void JingXiMode::paintEvent(QPaintEvent*)
{
    const QPoint topLeft = AreaTopLeft(m_Cursor, m_Screen);
    const int left = topLeft.x();
    const int top = topLeft.y();
    const int width = m_Screen.width();
    const int height = m_Screen.height();

    QPainter painter(this);
    const QBrush veil(QColor(0, 0, 0, kVeilAlpha));
    painter.setBrush(veil);
    painter.setPen(QPen(QBrush(QColor(0, 0, 0, 0)), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    // The four fills meet without overlapping, so the half-transparent veil is not laid twice.
    // With the area at (840, 400) on 1920 x 1080, the bottom strip is 455 high and the right one
    // 760 wide.
    painter.drawRect(0, 0, width, top);
    painter.drawRect(0, top + AreaHeight, width, height - AreaHeight - top);
    painter.drawRect(0, top, left, AreaHeight);
    painter.drawRect(left + AreaWidth, top, width - AreaWidth - left, AreaHeight);

    QFont font(QStringLiteral("Times New Roman"), kCaptionPointSize);
    font.setWeight(QFont::Weight(kCaptionWeight));
    font.setItalic(true);
    painter.setFont(font);
    painter.setPen(QPen(QColor(0, 0, 0, 255), kFrameWidth));
    const QString caption = QString::fromLatin1(kCaption);
    painter.drawText(QPoint(left, top + kCaptionBaseline), caption);
    // The caption's 14 characters at 8 each give 112, and the veil brush, still set, fills the
    // remaining 208; the cap at AreaWidth keeps that remainder from going negative.
    const int textWidth = std::min(kCaptionCharWidth * int(caption.toLocal8Bit().size()), AreaWidth);
    painter.setPen(Qt::NoPen);
    painter.drawRect(left + textWidth, top, AreaWidth - textWidth, CaptionHeight);

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0, 0, 0, kVeilAlpha), kFrameWidth));
    painter.drawRect(left, top + CaptionHeight, AreaWidth, FieldHeight);

    const QRect logical(m_Screen.x() + left, m_Screen.y() + top + CaptionHeight, AreaWidth, FieldHeight);
    // m_Area is set before the signal, so a slot reading area() gets the new value. Every paint
    // emits again, so a slot that repaints the overlay would keep the cycle going.
    m_Area = ToNative(logical, m_Screen);
    emit GetModeRect(m_Area);
    qInfo() << "QJingxiMode::QRect()000:" << m_Area.x() << "-" << m_Area.y() << "-" << m_Area.width() << "-"
            << m_Area.height();
}
