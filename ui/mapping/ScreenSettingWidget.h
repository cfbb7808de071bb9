#pragma once

// The editor of the screen-area dialog: a preview of the desktop with every monitor, the
// screen area drawn on it, four spin boxes (x, y, width, height in native desktop pixels) and
// two more ways to set them: a rubber-band drag over the preview and a pick of two corners
// on a grey overlay over the whole desktop (SelectScreenArea). The spin boxes hold the result.

#include "ui/mapping/AreaSpinBoxes.h"
#include "ui/mapping/MappingModel.h"
#include "ui/mapping/SelectScreenArea.h"

#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QWidget>

class QGroupBox;
class QLabel;
class QPushButton;
class QRubber;

class ScreenSettingWidget : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 591;
    static constexpr int kHeight = 461;

    explicit ScreenSettingWidget(QWidget* parent);
    // Closes an overlay still open (the dialog closed by a device change meanwhile).
    ~ScreenSettingWidget() override;

    // screens: the native screen table ([0] the desktop, [1..count] the monitors; at least
    // MappingModel::kScreenEntries entries); area: the screen area to start from, clamped
    // into the spin ranges.
    void SetScreenInfo(const QRect* screens, int count, QRect area);
    // (SX, SY, SW, SH) as the spin boxes hold them.
    QRect GetScreenRect() const;

    // A rectangle picked on the overlay (global logical coordinates, corners included) in
    // native desktop pixels. logical and native are the two screen tables (entry i the same
    // monitor in both), count the monitors. False when a corner lies on no monitor or on one
    // without a logical size (the table is being refilled after a display change).
    static bool LogicalToNative(const QRect& picked, const QRect* logical, const QRect* native, int count,
                                QRect* result);

    QRect screenAreaPreview() const { return m_ScreenAreaPreview; }
    QRect previewRect(int entry) const;
    QRubber* rubber() const { return m_pRubber; }
    const AreaSpinBoxes& spinBoxes() const { return m_Spins; }
    QPushButton* selectButton() const { return m_pSelectButton; }
    // The overlay while it is open; null otherwise.
    SelectScreenArea* overlay() const { return m_pOverlay; }

public slots:
    void on_btn_selectscreenarea_clicked();
    void on_ScreenRubberRectChange(QRect rect, QRect rubberRect);
    // A rectangle picked on the overlay, in global logical coordinates.
    void on_SetScreenRect(QRect rect);
    void spinBox_valueChanged(int value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void BuildForm();
    // The area's preview from the spin boxes' values.
    void UpdatePreviewFromSpins();

    QGroupBox* m_pGroupBox = nullptr;        // groupBox_screeninfo
    AreaSpinBoxes m_Spins;                   // spinBox_SX, _SY, _SW, _SH
    QLabel* m_pPreviewFrame = nullptr;       // lab_screenshow
    QPushButton* m_pSelectButton = nullptr;  // btn_selectscreenarea
    QLabel* m_pBackground = nullptr;         // lab_screensettingbg

    QPixmap m_ScreenPixmaps[MappingModel::kScreenEntries];
    QRect m_ScreenAreaPreview;
    MappingModel::DesktopPreview m_Preview;
    QRect m_ScreenRects[MappingModel::kScreenEntries];
    QRect m_ScreenArea;
    int m_nScreenCount = 0;
    QRubber* m_pRubber = nullptr;
    QPointer<SelectScreenArea> m_pOverlay;
};
