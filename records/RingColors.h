#pragma once

#include <QtGlobal>

// One colour of the dial ring or a corner light.
struct RINGCOLOR {
    quint8 r;
    quint8 g;
    quint8 b;
};

inline constexpr int kRingColorCount = 8;
inline constexpr int kRingLevelCount = 4;

// The ring light's colours: 8 colours by 4 levels, entry colour x 4 + level; level 0 is off.
extern const RINGCOLOR g_RingColors[kRingColorCount * kRingLevelCount];

class RingColors {
public:
    // The entry of a colour index and level as read from the settings; an index or level
    // outside the table gives the light off.
    static RINGCOLOR entry(int color, int level);
};
