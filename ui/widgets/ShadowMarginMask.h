#pragma once

// A frameless translucent window draws a drop shadow in a margin around its opaque frame. Where
// the desktop composes translucent windows (a compositing manager on X11; Windows always) the
// shadow blends with what lies beneath. On an X server without a compositing manager a
// translucent window's transparent pixels are black and the margin shows as a black rim: there
// the window gets the shape of its frame (QWidget::setMask), so that the margin is no part of
// the window and the desktop shows through. The window keeps its geometry and position (and so
// every position stored for it); it has no shadow then.
//
// Asked at each showing of the window: a compositing manager that starts or stops while the
// window is shown is seen when it is shown next. Elsewhere (another platform plugin, such as the
// offscreen one of the tests) nothing is done.

#include <QObject>
#include <QPointer>
#include <QRegion>

#include <functional>

class QWidget;

class ShadowMarginMask : public QObject {
    Q_OBJECT

public:
    // The window's opaque frame when it is shown (null: the window keeps its whole rectangle).
    using FrameLookup = std::function<QWidget*()>;

    // Watches window, a translucent top-level (and the parent of this object), whose frame is the
    // one frame gives, its corners rounded by cornerRadius pixels (0: square).
    ShadowMarginMask(QWidget* window, FrameLookup frame, int cornerRadius);
    // The same for a frame that stays the same widget.
    ShadowMarginMask(QWidget* window, QWidget* frame, int cornerRadius);

    // The corner radius of the frame's rounding, from the next showing on.
    void SetCornerRadius(int radius) { m_CornerRadius = radius; }

    // The frame's shape in the window's coordinates: its rectangle, the corners rounded by
    // quarter circles of cornerRadius pixels (at most half a side), of which only the pixels
    // the frame paints whole.
    static QRegion FrameRegion(const QWidget* window, const QWidget* frame, int cornerRadius);
    // Whether a translucent window shown now needs its mask: the toolkit draws on an X server
    // (platform plugin "xcb") whose desktop does not compose translucent windows.
    static bool Needed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Update();

    QWidget* m_Window;
    FrameLookup m_Frame;
    int m_CornerRadius;
    // Whether the mask is needed, as asked at the last showing.
    bool m_Needed = false;
    // The frame whose moves and resizes are followed.
    QPointer<QWidget> m_WatchedFrame;
};
