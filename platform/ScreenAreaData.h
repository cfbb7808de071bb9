#pragma once

// The screen rectangle the main program publishes for the UI companion: a 16-byte block the
// main program creates, writes when its display-switch overlay picks an area, and the
// companion reads once at its start. Little-endian.

#include <cstddef>
#include <cstdint>

namespace platform {

inline constexpr char kScreenAreaName[] = "Local\\SUI_QT_SHAREDMEMERYDATA";

struct SCREENAREADATA {
    std::int32_t x; // left edge, desktop coordinates
    std::int32_t y; // top edge
    std::int32_t width;
    std::int32_t height;
};

static_assert(sizeof(SCREENAREADATA) == 16);
static_assert(offsetof(SCREENAREADATA, x) == 0);
static_assert(offsetof(SCREENAREADATA, y) == 4);
static_assert(offsetof(SCREENAREADATA, width) == 8);
static_assert(offsetof(SCREENAREADATA, height) == 12);

} // namespace platform
