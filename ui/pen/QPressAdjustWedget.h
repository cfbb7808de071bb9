#pragma once

// The 250 x 250 pressure-curve editor: the curve's start point on a slider along the bottom
// edge, its end point on an inverted slider along the top edge and its control point on a
// 12 x 12 handle that the user drags. Each slider move and each release of the mouse emits the
// curve; the handle keeps at least 12 pixels from both end points.

#include "records/PressBezier.h"

#include <QPoint>
#include <QWidget>

class QLabel;
class QSlider;

class QPressAdjustWedget : public QWidget {
    Q_OBJECT

public:
    static constexpr int kEditorSize = 250;
    static constexpr int kHandleSize = 12;
    // The least distance in pixels from an end point to the handle's centre.
    static constexpr int kHandleSeparation = 12;

    explicit QPressAdjustWedget(QWidget* parent = nullptr);

    // Stores the curve and brings sliders and handle to it (UpdatePoints).
    void SetBezier(float p0, float px, float py, float p2);
    // Loads the preset of a level -3..3; any other level leaves the curve. Then UpdatePoints.
    void SetPressLevel(short level);
    // Points, sliders and handle from the curve. The sliders' signals are not blocked: a
    // slider that moves rewrites p0 or p2 from its whole-pixel position and emits the curve.
    void UpdatePoints();

    PRESSBEZIER bezier() const { return m_Bezier; }
    QSlider* startSlider() const { return m_pSliderP0; }
    QSlider* endSlider() const { return m_pSliderP2; }
    QLabel* handle() const { return m_pHandle; }
    QPoint p0Point() const { return m_P0; }
    QPoint p1Point() const { return m_P1; }
    QPoint p2Point() const { return m_P2; }

signals:
    void PressSensitivityChange(PRESSBEZIER pts);

public slots:
    void on_p0slidervaulechanged(int value);
    void on_p2slidervaulechanged(int value);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QSlider* m_pSliderP0;
    QSlider* m_pSliderP2;
    QLabel* m_pHandle;
    QLabel* m_pBox;
    bool m_bDragging = false;
    QPoint m_LastPos;
    QPoint m_P0;
    QPoint m_P1;
    QPoint m_P2;
    PRESSBEZIER m_Bezier{0.0f, 0.5f, 0.5f, 1.0f};
};
