#pragma once

// The precision-mode overlay: a frameless, translucent, always-on-top window over one monitor
// that darkens it except for a 320 x 225 area round the cursor (a 15-pixel caption band and a
// 210-pixel field below it). Each paint reports the field's rectangle in native pixels
// (GetModeRect); the pen is then mapped onto it. Escape asks to end the mode (CloseJingxiMode).
// The area stays where the cursor was when the overlay was made.

#include <QPoint>
#include <QRect>
#include <QWidget>

#include <functional>

class JingXiMode : public QWidget {
    Q_OBJECT

public:
    static constexpr int AreaWidth = 320;
    static constexpr int AreaHeight = 225;
    static constexpr int CaptionHeight = 15;
    static constexpr int FieldHeight = AreaHeight - CaptionHeight;

    // Builds the overlay over screen (logical coordinates) and shows it.
    explicit JingXiMode(QRect screen, QWidget* parent = nullptr);
    ~JingXiMode() override;

    // The area's top-left corner in window coordinates for a cursor (logical) on screen: the
    // area is centred on the cursor and kept inside the screen.
    static QPoint AreaTopLeft(QPoint cursor, QRect screen);
    // A rectangle of the logical screen in native pixels, by the first monitor of
    // g_NativeScreenRects that holds the screen's bottom-right point (ratio of the widths);
    // without one, the logical rectangle itself. Takes g_MappingMutex.
    static QRect ToNative(QRect logicalArea, QRect screen);

    // The cursor position (logical); tests set a function in its place (empty: the real one).
    static QPoint CursorPos();
    static void SetCursorPosForTesting(std::function<QPoint()> cursor);

    QPoint cursor() const { return m_Cursor; }
    QRect screen() const { return m_Screen; }
    // The area in native pixels as last reported.
    QRect area() const { return m_Area; }

signals:
    void CloseJingxiMode();
    void GetModeRect(QRect rect);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPoint m_Cursor;
    QRect m_Screen;
    QRect m_Area;
};
