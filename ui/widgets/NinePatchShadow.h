#pragma once

// The soft drop shadow of a widget, painted under it by its parent: what a
// QGraphicsDropShadowEffect (no offset) on the widget draws, pixel for pixel, without rendering
// the widget into a picture of its own and blurring that picture at every paint. A child of the
// widget that repaints (a test area following the pen, a value that changes) costs its own
// rectangle only; the shadow is not touched again.
//
// The blur of a rectangle is the same all along each side once away from the corners, so a tile
// of the shadow of a small rectangle (blurred once, through the same effect, on the first paint)
// holds every pixel of it: its corners go to the rectangle's corners and its middle row and
// column are stretched along the sides. The tile has the rectangle's width and height parity:
// the blur works on a half-scaled picture, whose pairs of pixels must fall alike.
//
// What casts the shadow is either the widget's rectangle, taken as opaque, or what the widget
// and its children paint in its four corners (a frame with rounded corners): that picture is
// sampled when the tile is made, its corners put together into the small rectangle, and the
// shadow is also painted inside the widget's rectangle where the sample is not opaque. Either
// way the widget must paint its sides alike all along (no shadow is cast by what lies away from
// its corners) and be opaque away from its corners.
//
// Installed as an event filter on the parent, it paints before the parent's own paint event,
// under the parent's children, and only when the paint reaches the shadow's pixels.

#include <QColor>
#include <QImage>
#include <QObject>
#include <QRect>
#include <QRegion>

class QWidget;

class NinePatchShadow : public QObject {
    Q_OBJECT

public:
    // What casts the shadow.
    enum class Shape {
        Rectangle,      // the widget's rectangle, opaque
        PaintedCorners, // what the widget and its children paint in its corners
    };

    // Shadows shadowed (a child of its parent) with the blur radius and colour of the effect.
    NinePatchShadow(QWidget* shadowed, qreal blurRadius, const QColor& color, Shape shape = Shape::Rectangle);

    // The tile for an opaque rectangle rect in a picture of the parent's size at device pixel
    // ratio dpr: what the effect draws for it, corners and one middle row and column.
    static QImage MakeTile(const QSize& parentSize, const QRect& rect, qreal blurRadius, const QColor& color,
                           qreal dpr);
    // The tile in use (null before the first paint).
    const QImage& tile() const { return m_tile; }
    // The parent's pixels the shadow can show in (null before the first paint).
    const QRegion& shadowRegion() const { return m_shadowRegion; }
    // How often the shadow was painted.
    int paintCount() const { return m_paintCount; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Makes the tile and the shadow's region again when the widget, the parent or the device
    // pixel ratio changed since they were made.
    void Prepare(QWidget* parent);
    void Paint(QWidget* parent);

    QWidget* m_shadowed;
    qreal m_blurRadius;
    QColor m_color;
    Shape m_shape;
    QImage m_tile;
    QRegion m_shadowRegion;
    int m_paintCount = 0;
    // What the tile was made for.
    QRect m_tileRect;
    QSize m_tileParentSize;
};
