#pragma once

// The soft drop shadow of an opaque rectangle, painted under it by its parent: what a
// QGraphicsDropShadowEffect (no offset) on the rectangle's widget draws, pixel for pixel, without
// rendering the widget into a picture of its own and blurring that picture at every paint.
//
// The blur of a rectangle is the same all along each side once away from the corners, so a tile
// of the shadow of a small rectangle (blurred once, through the same effect, on the first paint)
// holds every pixel of it: its corners go to the rectangle's corners and its middle row and
// column are stretched along the sides. The tile has the rectangle's width and height parity:
// the blur works on a half-scaled picture, whose pairs of pixels must fall alike.
//
// Installed as an event filter on the parent, it paints before the parent's own paint event,
// under the parent's children. The rectangle must be opaque: the shadow under it is not drawn.

#include <QColor>
#include <QImage>
#include <QObject>
#include <QRect>

class QWidget;

class NinePatchShadow : public QObject {
    Q_OBJECT

public:
    // Shadows shadowed (a child of its parent) with the blur radius and colour of the effect.
    NinePatchShadow(QWidget* shadowed, qreal blurRadius, const QColor& color);

    // The tile for a rectangle of size rect in a picture of the parent's size at device pixel
    // ratio dpr: what the effect draws for it, corners and one middle row and column.
    static QImage MakeTile(const QSize& parentSize, const QRect& rect, qreal blurRadius, const QColor& color,
                           qreal dpr);
    // The tile in use (null before the first paint).
    const QImage& tile() const { return m_tile; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Paint(QWidget* parent);

    QWidget* m_shadowed;
    qreal m_blurRadius;
    QColor m_color;
    QImage m_tile;
    // What the tile was made for.
    QRect m_tileRect;
    QSize m_tileParentSize;
};
