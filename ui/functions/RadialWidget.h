#pragma once

// The pie of the radial menu: eight sectors around a dead zone of radius 28. Sectors are
// numbered clockwise from the left (9 o'clock) direction; the one under the pointer is drawn
// dark, the one pressed last in the accent colour. A press on a sector reports it with
// ItemClicked; there is no release handling.

#include <QColor>
#include <QPointF>
#include <QWidget>

class QPainter;

class RadialWidget : public QWidget {
    Q_OBJECT

public:
    static constexpr int kSectorCount = 8;
    static constexpr int kNoSector = 9;
    static constexpr double kDeadZoneRadius = 28.0;
    static constexpr QRgb kSliceColor = 0xff666666;
    static constexpr QRgb kHoverColor = 0xff333333;
    static constexpr QRgb kPressedColor = 0xfffec30e;

    enum State : int { Idle = 0, Hover = 1, Pressed = 2 };

    explicit RadialWidget(QWidget* parent = nullptr);

    // The sector at (dx, dy) from the centre, kNoSector inside the dead zone.
    static int SectorAt(double dx, double dy);

    int CurrentSector() const { return m_CurrentSector; }
    int CurrentState() const { return m_State; }

signals:
    void ItemClicked(short clickid);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // One slice from the centre (the painter's origin) to radius, counter-clockwise from
    // startAngle over span degrees, filled with color and without outline.
    void DrawSector(QPainter& painter, double radius, int startAngle, int span, QColor color);
    // The sector under a point in widget coordinates; kNoSector inside the dead zone.
    int HitTest(const QPointF& position) const;
    // The sector under position becomes the current one in state; in the dead zone nothing
    // is current (state Idle, repainted) and the answer is false.
    bool TakeSector(const QPointF& position, int state);

    double m_Radius;
    qint16 m_CurrentSector = 0;
    int m_State = Idle;
    // The slice's start angle (degrees, counter-clockwise from 3 o'clock) of each sector.
    static constexpr int kStartAngles[kSectorCount] = {135, 90, 45, 0, 315, 270, 225, 180};
    int m_LastSector = kNoSector;
};
