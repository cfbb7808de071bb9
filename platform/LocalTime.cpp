/*
 * Answers the local time from a process-wide override while a test has set one, else from the
 * system's clock.
 */
#include "platform/LocalTime.h"

#include <mutex>

namespace platform {
namespace {

struct LocalTimeOverride {
    std::mutex mutex;
    std::optional<LocalDateTime> time;
};

LocalTimeOverride& localTimeOverride()
{
    static LocalTimeOverride value;
    return value;
}

} // namespace

LocalDateTime LocalTime::now()
{
    {
        LocalTimeOverride& value = localTimeOverride();
        std::lock_guard lock(value.mutex);
        if (value.time)
            return *value.time;
    }
    // The mutex is already released here, so it does not serialise threads that read the system's
    // clock.
    return systemNow();
}

void LocalTime::setForTesting(std::optional<LocalDateTime> time)
{
    LocalTimeOverride& value = localTimeOverride();
    std::lock_guard lock(value.mutex);
    value.time = time;
}

} // namespace platform
