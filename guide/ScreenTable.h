#pragma once

// The setup guide's screen table: entry 0 the whole desktop, entries 1 to 9 the displays, and
// the display count. The mapping page fills it once per run; a pen tablet's default screen
// area and the mapping preview are taken from it. GUI thread only.

#include <QRect>

namespace guide {

inline constexpr int kScreenTableSize = 10;

struct SCREENTABLE {
    QRect Rects[kScreenTableSize];
    int DisplayCount = 0;
};

extern SCREENTABLE g_ScreenTable;

} // namespace guide
