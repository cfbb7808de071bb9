#pragma once

// The editor of the work-area dialog: the tablet's picture turned to its orientation, the
// work area drawn on its active area, four spin boxes (x, y, width, height in hundredths of
// an inch of the rotated tablet) and a rubber-band drag over the active area. The spin boxes
// hold the result; the dialog adds the pen capture (btn_setworkarea).

#include "ui/mapping/AreaSpinBoxes.h"

#include <QPixmap>
#include <QRect>
#include <QString>
#include <QWidget>

class QGroupBox;
class QLabel;
class QPushButton;
class QRubber;

class WorkAreaSettingWidget : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 555;
    static constexpr int kHeight = 365;
    // The large pen display's picture has its own place in the editor.
    static constexpr const char* kLargeDisplayPicture = "DisplayTabletAlto";

    explicit WorkAreaSettingWidget(QWidget* parent);

    // tabletRect: the full rotated tablet (0, 0, W, H); area: the work area to show (clamped
    // into the spin ranges); pictureRect: where the page shows the active area;
    // picturePath and orientation: the picture and its quarter turns.
    void SetWorkAreaInfo(QRect tabletRect, QRect area, QRect pictureRect, QString picturePath, int orientation);
    // Shows area: the spin boxes (clamped) and its preview.
    void ShowWorkArea(QRect area);
    // (TX, TY, TW, TH) as the spin boxes hold them.
    QRect GetWorkRect() const;

    QRect workAreaPreview() const { return m_WorkAreaPreview; }
    QRect areaRect() const { return m_AreaRect; }
    QRect pictureGeometry() const;
    QRubber* rubber() const { return m_pRubber; }
    const AreaSpinBoxes& spinBoxes() const { return m_Spins; }
    QPushButton* setAreaButton() const { return m_pSetAreaButton; }

public slots:
    void on_WorkRubberRectChange(QRect rect, QRect rubberRect);
    void spinBox_valueChanged(int value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void BuildForm();
    void UpdatePreviewFromSpins();

    QLabel* m_pPicture = nullptr;            // lab_workareawidget_bg
    QGroupBox* m_pGroupBox = nullptr;        // groupBox_workarea
    AreaSpinBoxes m_Spins;                   // spinBox_TX, _TY, _TW, _TH
    QPushButton* m_pSetAreaButton = nullptr; // btn_setworkarea

    QRect m_WorkAreaPreview;
    QRect m_AreaRect;
    QRect m_WorkArea;
    QRect m_TabletRect;
    QRubber* m_pRubber = nullptr;
    QPixmap m_TabletPixmap;
};
