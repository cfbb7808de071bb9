#include "platform/SystemClock.h"

#include <cerrno>
#include <ctime>

namespace platform {

std::uint64_t SystemClock::tickCount64()
{
    // The coarse clock, like the system tick it stands in for (which steps every 10 to 16 ms):
    // it is read per pen report and costs a fraction of the fine one.
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    return static_cast<std::uint64_t>(ts.tv_sec) * 1000u + static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
}

void SystemClock::sleepMs(std::uint32_t ms)
{
    timespec request{static_cast<time_t>(ms / 1000u), static_cast<long>(ms % 1000u) * 1000000L};
    // Sleep the whole pause even when a signal interrupts it.
    while (clock_nanosleep(CLOCK_MONOTONIC, 0, &request, &request) == EINTR) {
    }
}

} // namespace platform
