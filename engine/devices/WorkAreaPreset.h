#pragma once

// Tablet work area in hundredths of an inch, in the rotated frame.
struct WorkArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The work-area presets of a tablet: 0 to 2 are 25, 50 and 75 % centred, 3 is 25 % at the
// bottom left, 4 is 25 % at the bottom right; 5 and above are custom areas.
class WorkAreaPreset {
public:
    static constexpr int kFirstCustom = 5;

    // Computes the area of a preset for an active area of width x height (hundredths of an
    // inch, unrotated) and an orientation 0 to 3 (1 and 3 swap width and height). Returns
    // false and leaves area alone for a custom preset.
    static bool compute(int preset, int width, int height, int orientation, WorkArea& area);
};
