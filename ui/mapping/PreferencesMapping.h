#pragma once

// The mapping panel of the preferences page (the form's widget_mapping, 810 x 370): which part
// of the tablet (the work area) is mapped onto which part of the desktop (the screen area).
// It shows the desktop with a preview of every monitor, the tablet's picture turned to its
// orientation, and two combo boxes: the tablet-area choice (MappingModel::TabletArea) and the
// display choice (index = ScreenMapping id: 0 all displays, 1..n a monitor, n + 1 a portion).
//
// Binding: SetTablet keeps non-owning pointers to the device and its tablet record. Whoever
// frees the record unbinds the page first (SetTablet(nullptr), the window's record-holders
// hook does it in the hold in which the records go); an unbound page keeps what it shows and
// writes and saves nothing.
//
// Writing: every change of a mapping field is made through MappingModel under g_MappingMutex,
// one rectangle per hold, and then saved (CTablet::SavePreferenceConfig) after the release.
// Binding saves nothing, except when a stored portion too small to show is replaced by all
// displays.
//
// "Define Portion" and "Portion" run the work-area and screen-area dialogs through
// RunWorkAreaDialog and RunScreenAreaDialog: their only seam to those dialogs.

#include "ui/mapping/MappingModel.h"

#include "engine/devices/DeviceAttributes.h"

#include <QPixmap>
#include <QRect>
#include <QString>
#include <QWidget>

class CTablet;
class QComboBox;
class QGroupBox;
class QLabel;
class QStyledItemDelegate;
struct TABLETXMLDATA;

class PreferencesMapping : public QWidget {
    Q_OBJECT

public:
    static constexpr int kPageWidth = 810;
    static constexpr int kPageHeight = 370;
    // A portion whose preview is narrower than this, or not higher, is too small to show.
    static constexpr int kMinPortionPreview = 50;

    explicit PreferencesMapping(QWidget* parent);

    // Binds the page to a device and shows its mapping: picture, combo boxes, previews. A
    // device without sub-devices leaves the page as it was; one without a tablet record binds
    // nothing further. With reset, "All Displays" and "Full Tablet Area" are then applied and
    // saved as ResetMapping does. Null unbinds the page (it keeps what it shows).
    void SetTablet(CTablet* device, bool reset);
    // The mapping defaults: all displays, the full tablet; both written and saved.
    void ResetMapping();
    // Applies display entry index as a user's choice of it; nothing for an index that names
    // no entry.
    void SetScreenIndex(int index);
    // Repaints; the monitor previews are grabbed afresh while painting.
    void GrabScreens();
    // Writes the screen area (SX..SH) or the work area (TX..TH) and saves; nothing while no
    // record is bound.
    void SetScreenArea(QRect rect);
    void SetTabletArea(QRect rect);

    CTablet* GetTablet() const { return m_pTablet; }
    TABLETXMLDATA* GetTabletXmlData() const { return m_pTabletXmlData; }
    QComboBox* tabletCombo() const { return m_pTabletCombo; }
    QComboBox* screenCombo() const { return m_pScreenCombo; }
    int displayIndex() const { return m_nDisplayIndex; }
    int tabletAreaIndex() const { return m_nTabletAreaIndex; }
    const QString& picturePath() const { return m_strPicturePath; }
    QRect tabletRect() const { return m_TabletRect; }
    QRect workArea() const { return m_WorkArea; }
    QRect screenArea() const { return m_ScreenArea; }
    QRect screenAreaPreview() const { return m_ScreenAreaPreview; }
    QRect workAreaPreview() const { return m_WorkAreaPreview; }
    QRect pictureRect() const { return m_PictureRect; }
    QRect previewRect(int entry) const;
    // The page's copy of the native screen table, taken when it was last bound ([0] the
    // desktop, [1..n] the monitors); empty before.
    QRect screenRect(int entry) const;
    int screenCount() const { return m_nScreenCount; }
    const QPixmap& tabletPixmap() const { return m_TabletPixmap; }
    // The orientation the page shows (the stored one, 0 for a value outside 0..3).
    int orientation() const { return m_nOrientation; }

signals:
    void PenTabletChange();

public slots:
    void on_comb_tablet_activated(int index);
    void on_comb_screen_activated(int index);
    // Closes the area dialogs (emits PenTabletChange).
    void OnHideDialog();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void BuildForm();
    void LoadTabletPicture(int orientation);
    // Fills both combo boxes from the screen table, lays out the preview, checks the stored
    // screen area and selects the display entry.
    void FillComboBoxes();
    void CheckScreenArea();
    // Applies the display entry that the page derived as a user's choice, or silently.
    void ShowDisplayEntry(int entry);
    void UpdateWorkAreaPreview();
    // The dialogs of a portion: true with the chosen rectangle when accepted.
    bool RunScreenAreaDialog(QRect& area);
    bool RunWorkAreaDialog(QRect& area);
    void SaveBoundPreferences();

    // The form.
    QGroupBox* m_pGroupBox = nullptr;      // groupBox_mapping
    QLabel* m_pBackground = nullptr;       // label_bg
    QLabel* m_pTabletPicture = nullptr;    // label_bgtablet: the tablet picture's area
    QComboBox* m_pTabletCombo = nullptr;   // comb_tablet
    QComboBox* m_pScreenCombo = nullptr;   // comb_screen
    QLabel* m_pTabletArea = nullptr;       // label_tabletarea
    QLabel* m_pScreenFrame = nullptr;      // lab_screen: the desktop preview's frame
    QStyledItemDelegate* m_pItemDelegate = nullptr;

    QRect m_ScreenRects[MappingModel::kScreenEntries];
    MappingModel::DesktopPreview m_Preview;
    int m_nScreenCount = 0;
    QRect m_ScreenArea;
    QRect m_ScreenAreaPreview;
    QPixmap m_TabletPixmap;
    QString m_strPicturePath;
    CTablet* m_pTablet = nullptr;
    TABLETXMLDATA* m_pTabletXmlData = nullptr;
    DEVICEATTRIBUTES m_DeviceAttributes{};
    QRect m_TabletRect;
    QRect m_WorkArea;
    QRect m_PictureRect;
    QRect m_WorkAreaPreview;
    int m_nOrientation = 0;
    int m_nDisplayIndex = 0;
    int m_nTabletAreaIndex = 0;
};
