/*
 * Forwards the tick count and the sleep request straight to Win32.
 */
#include "platform/SystemClock.h"

#include <windows.h>

namespace platform {

std::uint64_t SystemClock::tickCount64()
{
    return GetTickCount64();
}

void SystemClock::sleepMs(std::uint32_t ms)
{
    Sleep(ms);
}

} // namespace platform
