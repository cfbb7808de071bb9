#pragma once

// The setup guide's screen table: entry 0 the whole desktop, entries 1 to 9 the displays, and
// the display count. The mapping page fills it once per run; a pen tablet's default screen
// area and the mapping preview are taken from it. GUI thread only.
//
// Without any display (no screen table) every entry stays null and the count 0: the guide then
// writes no screen area and keeps each tablet's mapping as it was.

#include <QRect>

namespace guide {

inline constexpr int kScreenTableSize = 10;

struct SCREENTABLE {
    QRect Rects[kScreenTableSize];
    int DisplayCount = 0;
};

extern SCREENTABLE g_ScreenTable;

// Whether a screen area may be written into a tablet's mapping: the table holds a display, and
// area is at least as wide and as high as the narrowest and the lowest display of the table.
// An empty area, or one smaller than every real screen (a 1 x 1 corner), is never written.
bool IsUsableScreenArea(const QRect& area);

} // namespace guide
