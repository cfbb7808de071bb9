#pragma once

// The base of the program's dialogs: a frameless, translucent top-level dialog that stays on
// top, draws a drop shadow around its form's outer frame, centres itself on the widget that
// opened it and is dragged by its top band. On an X server without a compositing manager the
// window is cut to its frame (ShadowMarginMask): the shadow's margin is not shown there.

#include <QDialog>
#include <QPoint>

class ShadowMarginMask;

class PentabletDialog : public QDialog {
    Q_OBJECT

public:
    // The top band, shadow margin included, by which the dialog is dragged.
    static constexpr int kDragBandHeight = 80;
    // A larger jump in one move (|dx| + |dy|) is not followed.
    static constexpr int kMaxDragStep = 100;
    // The rounding of the frames' corners in the style sheet (app/style), unless a dialog sets
    // its own (SetFrameCornerRadius).
    static constexpr int kFrameCornerRadius = 4;

    // parent: the widget to centre on (may be null); not the dialog's parent, the dialog is a
    // window of its own, owned by its creator.
    explicit PentabletDialog(QWidget* parent);

    // Gives frame a drop shadow (offset 0, black, blur 12) owned by the dialog. The frame is
    // the form's outermost widget, which the style sheet must give an opaque background: the
    // dialog's window is translucent, and what the frame leaves transparent is black on an X
    // server without a compositor.
    void SetShadowEffect(QWidget* frame);
    // The same shadow, painted by the dialog under the frame from a tile blurred once
    // (NinePatchShadow, cast by what the frame paints in its corners), for a frame holding a
    // part that repaints at pen speed: under the effect every update of that part would render
    // and blur the whole frame again. The frame paints an opaque background away from its
    // corners.
    void SetTiledShadow(QWidget* frame);
    // The frame given to SetShadowEffect or SetTiledShadow (null before).
    QWidget* ShadowFrame() const { return m_pShadowFrame; }
    // Centres the dialog on the widget given at construction; without one, nothing.
    void MoveToParentCenter();

protected:
    // The rounding of this dialog's frame in the style sheet, where it is not kFrameCornerRadius.
    void SetFrameCornerRadius(int radius);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

    QWidget* m_pParent;
    QWidget* m_pShadowFrame = nullptr;
    ShadowMarginMask* m_pShadowMarginMask;
    bool m_bPressed = false;
    QPoint m_LastPos;
};
