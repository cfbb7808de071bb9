#pragma once

// The pen display's calibration overlay: a top-level tool window over the whole pen display
// that shows five crosshair targets one after the other (CalibrationGeometry). Each tap inside
// the current target's hit box is kept; the fifth gives the four calibration values, emitted
// at once. One overlay serves the whole run: its owner makes it on first use and keeps it.
//
// Every value the overlay wants stored goes out through sign_ScreenCalibrate: (1, 1, 1, 1) at
// Start and Retry, so that the taps are read without calibration, the results at the fifth
// tap, and the restore values on Cancel. A close by any other way than the buttons (the
// window manager, the program's end, the pen display going away) before the fifth tap acts as
// Cancel: the device gets the calibration back that it had before.
//
// Look: the application style sheet paints the overlay ("ScreenCalibrate") grey, the target
// ("ScreenCalibratePicture") with the Point picture and the tips label.

#include "ui/mapping/CalibrationGeometry.h"

#include <QRect>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

class ScreenCalibrate : public QWidget {
    Q_OBJECT

public:
    static constexpr int kPictureSize = 150;

    explicit ScreenCalibrate(QWidget* parent = nullptr);

    // The values Cancel puts back.
    void SetCalibration(float fKX, float fKY, float fXLC, float fYLC);
    // Runs a calibration on the screen rectangle (logical coordinates).
    void Start(QRect screen);

    int targetIndex() const { return m_nTargetIndex; }
    bool collecting() const { return m_bCollecting; }
    const CalibrationGeometry::Points& targets() const { return m_Targets; }
    const CalibrationGeometry::Points& taps() const { return m_Taps; }
    QRect hitBox(int index) const { return m_HitBoxes[size_t(index)]; }
    QWidget* picture() const { return m_pPicture; }
    QLabel* tipsLabel() const { return m_pTips; }
    QPushButton* retryButton() const { return m_pRetryBtn; }
    QPushButton* cancelButton() const { return m_pCancelBtn; }
    QPushButton* okButton() const { return m_pOkBtn; }

signals:
    void sign_ScreenCalibrate(float fKX, float fKY, float fXLC, float fYLC);

public slots:
    void on_ScreenCalibrateRetryBtn_clicked();
    void on_ScreenCalibrateCancelBtn_clicked();
    void on_ScreenCalibrateOKBtn_clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildForm();
    // Collecting from the first target again, the values reset to none.
    void Restart();
    // The target picture on the current target while collecting, hidden otherwise.
    void PlacePicture();
    void CloseByButton();

    CalibrationGeometry::Points m_Targets{};
    CalibrationGeometry::Points m_Taps{};
    std::array<QRect, CalibrationGeometry::kTargetCount> m_HitBoxes{};
    int m_nTargetIndex = 0;
    bool m_bCollecting = true;
    bool m_bClosingByButton = false;
    QString m_strTips1;
    QString m_strTips2;
    CalibrationGeometry::Values m_RestoreValues;

    QWidget* m_pFrame = nullptr;
    QWidget* m_pPicture = nullptr;
    QLabel* m_pTips = nullptr;
    QPushButton* m_pRetryBtn = nullptr;
    QPushButton* m_pCancelBtn = nullptr;
    QPushButton* m_pOkBtn = nullptr;
};
