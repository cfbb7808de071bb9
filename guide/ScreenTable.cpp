/*
 * Holds the guide's one screen table and checks screen areas against its displays.
 */
#include "guide/ScreenTable.h"

#include <algorithm>

namespace guide {

SCREENTABLE g_ScreenTable;

bool IsUsableScreenArea(const QRect& area)
{
    if (area.isEmpty())
        return false;
    int narrowest = 0;
    int lowest = 0;
    bool any = false;
    for (int i = 1; i < kScreenTableSize; ++i) {
        const QRect& display = g_ScreenTable.Rects[i];
        if (display.isEmpty())
            continue;
        // Width and height are minimised separately: displays of 1920 x 1080 and 1280 x 1440 ask
        // for at least 1280 x 1080.
        narrowest = any ? std::min(narrowest, display.width()) : display.width();
        lowest = any ? std::min(lowest, display.height()) : display.height();
        any = true;
    }
    return any && area.width() >= narrowest && area.height() >= lowest;
}

} // namespace guide
