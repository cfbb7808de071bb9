/*
 * Holds the corner-light table and looks colours up in it. Colour and level are checked
 * separately, so a bad one falls back without changing the other.
 */
#include "records/CornerLightColors.h"

const CORNERLIGHTCOLOR g_CornerLightColors[kCornerLightColorCount * kCornerLightLevelCount] = {
    {0, 0, 0}, {18, 11, 9}, {150, 77, 47}, {255, 120, 90},
    {0, 0, 0}, {21, 0, 5},  {85, 0, 22},   {255, 0, 66},
    {0, 0, 0}, {0, 0, 20},  {0, 0, 85},    {0, 0, 254},
    {0, 0, 0}, {0, 13, 16}, {0, 86, 67},   {0, 255, 200},
    {0, 0, 0}, {4, 14, 1},  {20, 86, 3},   {60, 255, 0},
    {0, 0, 0}, {30, 12, 0}, {128, 50, 0},  {255, 85, 0},
    {0, 0, 0}, {33, 3, 0},  {140, 12, 0},  {253, 20, 0},
    {0, 0, 0}, {15, 0, 0},  {80, 0, 0},    {247, 0, 0},
};

int CornerLightColors::checkedColor(int color)
{
    return color >= 0 && color < kCornerLightColorCount ? color : kFallbackColor;
}

int CornerLightColors::checkedLevel(int level)
{
    return level >= 0 && level < kCornerLightLevelCount ? level : kFallbackLevel;
}

CORNERLIGHTCOLOR CornerLightColors::entry(int color, int level)
{
    // entry(2, 9) keeps colour 2 and turns level 9 into 2: index 2 * 4 + 2 = 10, {0, 0, 85}.
    return g_CornerLightColors[checkedColor(color) * kCornerLightLevelCount + checkedLevel(level)];
}
