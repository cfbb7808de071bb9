#pragma once

// The mapping model as every settings page uses it: the mapping fields of a tablet record,
// their units and the rules derived from them. No widgets: the mapping page, the screen-area
// and work-area dialogs and the preference restore all work through here.
//
// Units of the fields (all signed 16-bit in TABLETXMLDATA):
//   ScreenMapping id   0 = all displays, 1..g_ScreenCount = that monitor,
//                      g_ScreenCount + 1 = a portion of the desktop
//   SX, SY, SW, SH     the screen area in native desktop pixels (g_NativeScreenRects)
//   TX, TY, TW, TH     the work area in hundredths of an inch of the rotated tablet
//   Orientation        quarter turns 0..3; 1 and 3 swap the tablet's width and height
//   PictureFiles[o]    where the active area lies on the page for the picture of
//                      orientation o, in page pixels
//
// The tablet-area choice (full tablet, a defined portion, the screen's aspect) is never
// stored: TabletAreaIndex derives it from the fields.
//
// Writers: every write of a mapping field holds g_MappingMutex, one rectangle's four fields
// under one hold, as the action thread copies them under the same lock. The Write* functions
// take the lock themselves; call them without it and save (CTablet::SavePreferenceConfig)
// only after they returned.

#include <QRect>

struct TABLETXMLDATA;

class MappingModel {
public:
    static constexpr int kOrientations = 4;
    // Entries of the screen tables (the desktop and up to nine monitors).
    static constexpr int kScreenEntries = 10;

    // The tablet-area entries, in the order of the mapping page's tablet combo box.
    enum TabletArea {
        FullTablet = 0,    // work area = the full rotated tablet
        DefinePortion = 1, // any other work area (the work-area dialog)
        ScreenRatio = 2    // work area = the aspect fit of the screen area
    };

    // The mapping fields of one record, read in one hold.
    struct Fields {
        int screenMappingId = 0;
        QRect screenArea;     // SX, SY, SW, SH
        QRect workArea;       // TX, TY, TW, TH
        int orientation = 0;  // as stored: pass through ValidOrientation before use
    };

    // The orientation a stored value stands for: values outside 0..3 count as 0.
    static int ValidOrientation(int stored);
    // The full rotated tablet: (0, 0, width, height), or (0, 0, height, width) for the
    // quarter turns 1 and 3. width and height in hundredths of an inch.
    static QRect FullTabletRect(int width, int height, int orientation);
    // The largest rectangle of the screen area's aspect inside tabletRect, centred: with
    // a = SW / SH and b = W / H as floats, a < b gives (trunc(H * a) wide, the full height),
    // otherwise (the full width, trunc(W / a) high). A screen area whose width or height is not
    // above 0 has no aspect: the fit is the whole of tabletRect.
    static QRect AspectFit(const QRect& screenArea, const QRect& tabletRect);
    // FullTablet when the work area is the full rotated tablet, ScreenRatio when it is the
    // aspect fit of the screen area, otherwise DefinePortion.
    static TabletArea TabletAreaIndex(const QRect& workArea, const QRect& tabletRect, const QRect& screenArea);
    // Where a work area lies on the picture rectangle of the full tablet: (P.x + TX * P.w / W,
    // P.y + TY * P.h / H, TW * P.w / W, TH * P.h / H) in integers; empty when the tablet has
    // no size.
    static QRect WorkAreaPreview(const QRect& workArea, const QRect& tabletRect, const QRect& pictureRect);

    // A pen display's orientation for its monitor's orientation (0..3 by quarter turns; taken
    // modulo 4): the same, or half a turn on while its low-lag mode is on, in which the
    // display shows its picture turned.
    static int PenDisplayOrientation(int monitorOrientation, bool lowLag);

    // The desktop preview of a screen table inside a frame: the desktop (entry 0) scaled to fit
    // the frame, keeping its aspect, centred; each monitor at its place in it. Computed in
    // floats, each coordinate truncated toward zero. Empty (scale 0, no rectangles) when the
    // desktop or the frame has no size.
    struct DesktopPreview {
        float scale = 0.0f;       // desktop pixels per preview pixel
        int x = 0;                // top-left corner of the desktop's preview
        int y = 0;
        QRect rects[kScreenEntries]; // [0] the desktop, [i] monitor i
        bool isValid() const { return scale > 0.0f; }
        // A desktop rectangle's place in the preview: integer products with truncating
        // division over rects[0]; empty for an empty preview.
        QRect map(const QRect& area, const QRect& desktop) const;
        // The same in floats over the scaled desktop size, as the portion accepted from the
        // screen-area dialog is shown.
        QRect mapScaled(const QRect& area, const QRect& desktop) const;
    };
    static DesktopPreview LayoutDesktop(const QRect* screens, int monitorCount, const QRect& frame);

    // A stored screen area checked against the monitor (or the desktop, id 0) its id names:
    // the whole monitor when both sizes are 0 or when the area reaches outside it; then the
    // width and height limited to the monitor's.
    static QRect FitScreenArea(const QRect& area, const QRect& monitor);

    // Field access. Read takes g_MappingMutex for the copy.
    static Fields Read(const TABLETXMLDATA& data);
    // Each writes its fields under one hold of g_MappingMutex, every value cut to 16 bits.
    static void WriteScreenArea(TABLETXMLDATA& data, const QRect& area);
    static void WriteWorkArea(TABLETXMLDATA& data, const QRect& area);
    static void WriteScreenMappingId(TABLETXMLDATA& data, int id);
    // The screen area and its id together, in one hold.
    static void WriteScreenMapping(TABLETXMLDATA& data, int id, const QRect& area);
    static void WriteOrientation(TABLETXMLDATA& data, int orientation);
};
