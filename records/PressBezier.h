#pragma once

// A pressure curve: the quadratic Bezier curve in (input pressure, output pressure) fractions
// from P0 = (p0, 0) through the control point P1 = (px, 1 - py) to P2 = (p2, 1).

#include <type_traits>

typedef struct tagPressBezier {
    float p0;
    float px;
    float py;
    float p2;
} PRESSBEZIER;

static_assert(sizeof(PRESSBEZIER) == 16);
static_assert(std::is_trivially_copyable_v<PRESSBEZIER>);

// The seven preset curves by level -3 (softest) to 3 (firmest); entry 0 is level -3.
inline constexpr int PressureLevelMin = -3;
inline constexpr int PressureLevelMax = 3;
inline constexpr PRESSBEZIER PressurePresets[7] = {
    { 0.0f, 0.04f, 0.04f, 1.0f },
    { 0.0f, 0.15f, 0.25f, 1.0f },
    { 0.0f, 0.3f, 0.4f, 1.0f },
    { 0.0f, 0.5f, 0.5f, 1.0f },
    { 0.05f, 0.56f, 0.65f, 1.0f },
    { 0.09f, 0.75f, 0.8f, 1.0f },
    { 0.14f, 0.93f, 0.93f, 1.0f },
};

// The preset of a level -3..3, or nullptr for any other level.
constexpr const PRESSBEZIER* PressurePreset(int level)
{
    return level >= PressureLevelMin && level <= PressureLevelMax
        ? &PressurePresets[level - PressureLevelMin]
        : nullptr;
}

// The preset level -3..3 a curve is nearest to, from its slope s = (1 - py) / (px - p0) taken in
// single precision (p2 plays no part). The steepest curves are the softest. A vertical curve
// (px = p0) is the softest level; a falling or undefined slope (0 / 0) the firmest. Five of the
// bounds are compared in double precision with s widened, the bound 3 in single precision, so
// that each preset keeps its own level and stored curves keep the level they always had.
inline int PressureLevel(float p0, float px, float py)
{
    const float s = (1.0f - py) / (px - p0);
    const double wide = double(s);
    if (wide > 10.28)
        return -3;
    if (s > 3.0f)
        return -2;
    if (wide > 1.39)
        return -1;
    if (wide > 0.69)
        return 0;
    if (wide > 0.33)
        return 1;
    if (wide > 0.2)
        return 2;
    return 3;
}
