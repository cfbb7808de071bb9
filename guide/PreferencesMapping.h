#pragma once

// The setup guide's mapping preview on the wizard's mapping page: on the left the pen tablet's
// picture, turned to the tablet's orientation, with its tablet area marked; on the right a
// miniature of the desktop in which every screen shows as a capture, with the mapped screen
// area framed. A display choice is written into the tablet record of every connected pen
// tablet; the preview itself saves nothing (the wizard's finish does). GUI thread only.
//
// Not the main program's mapping page of the same name: no combo boxes, the guide's own
// device objects and pictures.

#include "guide/DeviceAttributes.h"
#include "guide/GuideRecords.h"
#include "guide/ScreenTable.h"

#include <QPixmap>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>

class QGroupBox;
class QLabel;

namespace guide {

class CTablet;

class PreferencesMapping : public QWidget {
    Q_OBJECT

public:
    // The capture of the toolkit's screen number index (0 the first); a null pixmap for a
    // screen that no longer exists, which is then not drawn.
    using ScreenCapture = std::function<QPixmap(int index)>;

    explicit PreferencesMapping(QWidget* parent = nullptr);

    // Binds the preview to tablet's tablet record and lays it out; a null tablet unbinds it.
    // A device without sub-devices or tablet record leaves everything as it was. keepMarker
    // leaves the tablet-area marker as it was (the guide passes false).
    void SetTablet(CTablet* tablet, bool keepMarker = false);
    // Selects screen index (0 the whole desktop, 1 to 9 the displays) and writes it into the
    // tablet records. An index outside 0-9 is ignored.
    void SetScreenIndex(int index);
    // Writes the screen mapping (area, index) into the bound record and into the record of
    // every other connected device object; a mapping id only into pen tablets' records.
    void SetScreenArea(const QRect& area, int index);
    // Fits the desktop miniature into the screen label and places the selection frame.
    void UpdateLayout();

    // Replaces how the screens are captured (tests); an empty function restores the
    // toolkit's screen grab.
    static void SetScreenCapture(ScreenCapture capture);

    // The preview's state, for the window and for tests.
    CTablet* Tablet() const { return m_pTablet; }
    TABLETXMLDATA* TabletData() const { return m_pTabletData; }
    int ScreenIndex() const { return m_ScreenIndex; }
    QRect PreviewRect(int index) const;
    QRect SelectionFrame() const { return m_SelectRect; }
    QRect ScreenArea() const { return m_ScreenArea; }
    QRect MarkerRect() const { return m_TabletAreaRect; }
    QRect PictureRect() const { return m_TabletPicRect; }
    QRect DeviceExtent() const { return m_DeviceRect; }
    const QPixmap& DevicePicture() const { return m_DevicePixmap; }
    double Scale() const { return m_Scale; }

    // Geometry of the form's labels the painting follows.
    static constexpr QRect kTabletLabelRect{20, 80, 230, 160};
    static constexpr QRect kScreenLabelRect{260, 10, 531, 301};

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void SetupForm();
    // The marker of the tablet area on the picture; empty for a zero extent.
    void UpdateMarker();

    QGroupBox* m_pGroupBox = nullptr;
    QLabel* m_pLabelBg = nullptr;
    QLabel* m_pLabelBgTablet = nullptr;
    QLabel* m_pLabelTabletArea = nullptr;
    QLabel* m_pLabScreen = nullptr;

    CTablet* m_pTablet = nullptr;
    TABLETXMLDATA* m_pTabletData = nullptr;
    DEVICEATTRIBUTES m_Attributes;
    QString m_DevicePicturePath;
    QPixmap m_DevicePixmap;

    QRect m_ScreenRects[kScreenTableSize];
    int m_ScreenCount = 0;
    QRect m_PreviewRects[kScreenTableSize];
    double m_Scale = 1.0;
    int m_OffsetX = 0;
    int m_OffsetY = 0;

    int m_ScreenIndex = 0;
    QRect m_ScreenArea;
    QRect m_SelectRect;
    QRect m_DeviceRect;
    QRect m_TabletPicRect;
    QRect m_TabletAreaRect;
};

} // namespace guide
