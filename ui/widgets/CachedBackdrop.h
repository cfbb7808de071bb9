#pragma once

// What lies under a widget that repaints at pen speed (a value of the last pen report), kept as
// a picture and painted as the widget's background, so that a repaint of the widget does not
// paint its window and ancestors under it again (in a translucent window every widget under a
// widget that is not opaque is painted again at each of its repaints).
//
// The picture is what the window and each ancestor paint of themselves, without their other
// children, in the widget's rectangle, one over the other as the window's painting puts them:
// made at the widget's first paint, and again after the widget or an ancestor moved, was resized
// or changed its look. The widget paints the picture (and its own style sheet's background) at
// the start of its paint event, with the painter it paints with (one painter a paint), and is
// opaque to the window's painting. It must lie over no other child of its ancestors, and its
// ancestors must not change their look without a style, palette or enabled-state change.

#include <QObject>
#include <QPixmap>

class QPainter;
class QWidget;

class CachedBackdrop : public QObject {
    Q_OBJECT

public:
    // Puts the backdrop under widget, owned by the widget, whose paint event calls Paint().
    explicit CachedBackdrop(QWidget* widget);

    // Paints the picture, made first if need be, and the widget's own background with painter,
    // which paints on the widget.
    void Paint(QPainter& painter);

    // How often the picture was made.
    int madeCount() const { return m_madeCount; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Watch();
    void Make();

    QWidget* m_widget;
    QPixmap m_picture;
    int m_madeCount = 0;
};
