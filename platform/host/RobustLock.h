#pragma once

#include <cstdint>
#include <pthread.h>

namespace platform::host {

// Helpers for process-shared pthread objects that live in shared memory.
class RobustLock {
public:
    // A robust, process-shared mutex; recursive when asked.
    static bool initMutex(pthread_mutex_t* mutex, bool recursive);
    // A process-shared condition variable on the monotonic clock.
    static bool initCondition(pthread_cond_t* condition);

    // Locks, taking over a mutex whose owner died. False when it cannot be locked.
    static bool lock(pthread_mutex_t* mutex);
    // Maps a pthread result: 0 or EOWNERDEAD (made consistent) are success.
    static bool recover(pthread_mutex_t* mutex, int rc);

    // Absolute deadline timeoutMs from now on the given clock.
    static timespec deadline(clockid_t clock, std::uint32_t timeoutMs);
};

} // namespace platform::host
