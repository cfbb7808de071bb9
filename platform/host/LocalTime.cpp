/*
 * Reads the clock and splits it into local calendar fields.
 */
#include "platform/LocalTime.h"

#include <ctime>

namespace platform {

LocalDateTime LocalTime::systemNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    // tm_year 124 and tm_mon 0 become 2024 and 1.
    return LocalDateTime{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
                         parts.tm_hour,        parts.tm_min,     parts.tm_sec};
}

} // namespace platform
