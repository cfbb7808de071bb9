#pragma once

// The rubber-band selector of the area editors: a plain widget laid over a preview. A press
// starts a band, a move drags it (limited to the widget's last pixel on every side), and the
// release after a move reports the dragged rectangle; a click without movement reports
// nothing.

#include <QPoint>
#include <QRect>
#include <QWidget>

class QRubberBand;

class QRubber : public QWidget {
    Q_OBJECT

public:
    explicit QRubber(QWidget* parent);

    // The rectangle with corners a and b, both included, whichever way round they lie.
    static QRect SpanOf(const QPoint& a, const QPoint& b);

    // The band of the drag in progress (hidden while none is).
    QRubberBand* band() const { return m_pRubberBand; }

signals:
    // rect: the dragged rectangle in the parent's coordinates; rubberRect: the same in the
    // widget's own.
    void RubberRectChange(QRect rect, QRect rubberRect);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRubberBand* m_pRubberBand = nullptr;
    QPoint m_ptOrigin;
    QRect m_RubberRect;
    bool m_bMoved = false;
};
