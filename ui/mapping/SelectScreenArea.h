#pragma once

// The grey overlay over the whole desktop on which two presses pick the screen area: the
// first press takes one corner, the second the other, and SetScreenRect reports the rectangle
// between them (corners included, in the toolkit's global logical coordinates) and closes.
// Escape closes it without a result. A top-level window of its own.

#include <QPoint>
#include <QRect>
#include <QWidget>

class SelectScreenArea : public QWidget {
    Q_OBJECT

public:
    static constexpr int kCursorHotSpot = 32;
    static constexpr double kOpacity = 0.3;

    explicit SelectScreenArea(QWidget* parent = nullptr);

    // True while the first corner is awaited.
    bool waitingForFirstCorner() const { return m_bWaitFirst; }
    // The global point of a press, to the nearest whole pixel (halves away from zero).
    static QPoint RoundedPoint(QPointF global);

signals:
    void SetScreenRect(QRect rect);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPoint m_ptFirst;
    QRect m_PickedRect;
    bool m_bWaitFirst = true;
};
