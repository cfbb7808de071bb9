/*
 * Reads the computer's local clock to the second, dropping weekday and milliseconds.
 */
#include "platform/LocalTime.h"

#include <windows.h>

namespace platform {

LocalDateTime LocalTime::systemNow()
{
    SYSTEMTIME time{};
    GetLocalTime(&time);
    return LocalDateTime{time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond};
}

} // namespace platform
