/*
 * Holds the ring light's colour table and looks up its entries by colour and level.
 */
#include "records/RingColors.h"

const RINGCOLOR g_RingColors[kRingColorCount * kRingLevelCount] = {
    {0, 0, 0}, {85, 64, 85}, {170, 125, 170}, {255, 190, 255},
    {0, 0, 0}, {85, 0, 54},  {170, 0, 122},   {255, 0, 160},
    {0, 0, 0}, {0, 2, 85},   {0, 12, 170},    {0, 28, 254},
    {0, 0, 0}, {0, 50, 71},  {0, 111, 142},   {0, 222, 214},
    {0, 0, 0}, {14, 63, 3},  {28, 125, 6},    {43, 188, 10},
    {0, 0, 0}, {85, 44, 0},  {170, 100, 0},   {255, 165, 0},
    {0, 0, 0}, {85, 20, 0},  {170, 43, 0},    {255, 62, 0},
    {0, 0, 0}, {82, 2, 0},   {164, 7, 0},     {247, 19, 0},
};

RINGCOLOR RingColors::entry(int color, int level)
{
    // Each index is checked by itself: colour 0 with level 5 would give entry 5, which lies inside
    // the table but belongs to colour 1.
    if (color < 0 || color >= kRingColorCount || level < 0 || level >= kRingLevelCount)
        return {0, 0, 0};
    // Colour 2 at level 3 is entry 11, {0, 28, 254}.
    return g_RingColors[color * kRingLevelCount + level];
}
