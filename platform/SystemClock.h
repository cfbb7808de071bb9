#pragma once

#include <cstdint>

namespace platform {

// The operating system's side of Clock: the real tick count and the real sleep.
// Implemented per system (host/SystemClock.cpp, win/SystemClock.cpp); use Clock instead.
class SystemClock {
public:
    static std::uint64_t tickCount64();
    static void sleepMs(std::uint32_t ms);
};

} // namespace platform
