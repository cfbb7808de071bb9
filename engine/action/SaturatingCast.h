#pragma once

// Conversions of floating-point results to integers that truncate toward zero like a cast
// but never leave the target's range: NaN gives 0, a value beyond the range gives the
// nearest end (so a negative value gives 0 for an unsigned target).

#include <cstdint>
#include <limits>

template <class Int>
constexpr Int SaturatingCast(double value)
{
    static_assert(std::numeric_limits<Int>::is_integer);
    if (!(value == value))
        return 0;
    constexpr double low = double(std::numeric_limits<Int>::min());
    // The largest double below max + 1, so that the cast itself is always defined.
    constexpr double high = double(std::numeric_limits<Int>::max());
    if (value <= low)
        return std::numeric_limits<Int>::min();
    if (value >= high)
        return std::numeric_limits<Int>::max();
    return static_cast<Int>(value);
}
