#pragma once

#include <cstdint>

// One corner-light colour as the device's light is driven with it (each part below 256).
struct CORNERLIGHTCOLOR {
    int16_t red;
    int16_t green;
    int16_t blue;
};

inline constexpr int kCornerLightColorCount = 8;
inline constexpr int kCornerLightLevelCount = 4;

// The corner lights of pen tablets and pen displays: 8 colours by 4 levels, entry
// colour x 4 + level; level 0 is off for every colour. Read it through
// CornerLightColors::entry, never by index: colours and levels come from records that
// profiles, imports and restores fill as well as the settings loader.
extern const CORNERLIGHTCOLOR g_CornerLightColors[kCornerLightColorCount * kCornerLightLevelCount];

class CornerLightColors {
public:
    // What a colour or level outside the table stands for: the first colour, medium level.
    static constexpr int kFallbackColor = 0;
    static constexpr int kFallbackLevel = 2;

    // The colour index itself when it names a colour (0..7), else kFallbackColor.
    static int checkedColor(int color);
    // The level itself when it names a level (0..3), else kFallbackLevel.
    static int checkedLevel(int level);
    // The entry of a colour and level as read from a record, each checked as above.
    static CORNERLIGHTCOLOR entry(int color, int level);
};
