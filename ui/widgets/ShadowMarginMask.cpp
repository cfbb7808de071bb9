#include "ui/widgets/ShadowMarginMask.h"

#include "platform/DesktopComposition.h"

#include <QEvent>
#include <QGuiApplication>
#include <QRect>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <utility>

ShadowMarginMask::ShadowMarginMask(QWidget* window, FrameLookup frame, int cornerRadius)
    : QObject(window), m_Window(window), m_Frame(std::move(frame)), m_CornerRadius(cornerRadius)
{
    window->installEventFilter(this);
}

ShadowMarginMask::ShadowMarginMask(QWidget* window, QWidget* frame, int cornerRadius)
    : ShadowMarginMask(window, [frame = QPointer<QWidget>(frame)] { return frame.data(); }, cornerRadius)
{
}

QRegion ShadowMarginMask::FrameRegion(const QWidget* window, const QWidget* frame, int cornerRadius)
{
    const QRect rect(frame->mapTo(window, QPoint(0, 0)), frame->size());
    const int radius = std::min(cornerRadius, std::min(rect.width(), rect.height()) / 2);
    if (radius <= 0)
        return QRegion(rect);
    QRegion region(rect.adjusted(radius, 0, -radius, 0));
    region += rect.adjusted(0, radius, 0, -radius);
    // The corners keep the pixels that the quarter circle covers whole: one the frame paints
    // only in part would show the black of the shadow beneath it. Row y of a corner, counted
    // from the frame's edge, starts inset pixels in: the pixel's outer corner lies on the circle
    // or inside.
    for (int y = 0; y < radius; ++y) {
        const double across = radius - y;
        const int inset = int(std::ceil(radius - std::sqrt(double(radius) * radius - across * across)));
        const int width = radius - inset;
        if (width <= 0)
            continue;
        for (const int row : {rect.top() + y, rect.bottom() - y}) {
            region += QRect(rect.left() + inset, row, width, 1);
            region += QRect(rect.right() + 1 - radius, row, width, 1);
        }
    }
    return region;
}

bool ShadowMarginMask::Needed()
{
    return QGuiApplication::platformName() == QLatin1String("xcb")
           && !platform::DesktopComposition::composesTranslucentWindows();
}

bool ShadowMarginMask::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == m_Window && type == QEvent::Show) {
        // Before the window is mapped: its margin is never drawn black.
        m_Needed = Needed();
        Update();
    } else if (m_Needed
               && ((watched == m_Window && type == QEvent::Resize)
                   || (watched == m_WatchedFrame && (type == QEvent::Resize || type == QEvent::Move)))) {
        Update();
    }
    return QObject::eventFilter(watched, event);
}

void ShadowMarginMask::Update()
{
    QWidget* frame = m_Needed && m_Frame ? m_Frame() : nullptr;
    if (frame != m_WatchedFrame) {
        if (m_WatchedFrame)
            m_WatchedFrame->removeEventFilter(this);
        m_WatchedFrame = frame;
        if (frame)
            frame->installEventFilter(this);
    }
    if (frame)
        m_Window->setMask(FrameRegion(m_Window, frame, m_CornerRadius));
    else if (!m_Window->mask().isEmpty())
        m_Window->clearMask();
}
