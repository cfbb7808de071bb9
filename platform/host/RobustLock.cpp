/*
 * Sets up mutexes and condition variables that several processes share, takes the mutexes even
 * after an owner died, and works out the absolute times that timed waits need.
 */
#include "platform/host/RobustLock.h"

#include <cerrno>
#include <ctime>

namespace platform::host {

bool RobustLock::initMutex(pthread_mutex_t* mutex, bool recursive)
{
    pthread_mutexattr_t attr;
    if (pthread_mutexattr_init(&attr) != 0)
        return false;
    bool ok = pthread_mutexattr_setpshared(&attr, PTHREAD_PROCESS_SHARED) == 0
              && pthread_mutexattr_setrobust(&attr, PTHREAD_MUTEX_ROBUST) == 0
              && pthread_mutexattr_settype(&attr, recursive ? PTHREAD_MUTEX_RECURSIVE : PTHREAD_MUTEX_ERRORCHECK) == 0;
    ok = ok && pthread_mutex_init(mutex, &attr) == 0;
    pthread_mutexattr_destroy(&attr);
    return ok;
}

bool RobustLock::initCondition(pthread_cond_t* condition)
{
    pthread_condattr_t attr;
    if (pthread_condattr_init(&attr) != 0)
        return false;
    // Waits on this condition take deadlines on the monotonic clock, so the time passed must come
    // from deadline(CLOCK_MONOTONIC, ...).
    bool ok = pthread_condattr_setpshared(&attr, PTHREAD_PROCESS_SHARED) == 0
              && pthread_condattr_setclock(&attr, CLOCK_MONOTONIC) == 0;
    ok = ok && pthread_cond_init(condition, &attr) == 0;
    pthread_condattr_destroy(&attr);
    return ok;
}

bool RobustLock::recover(pthread_mutex_t* mutex, int rc)
{
    // EOWNERDEAD means the caller already holds the lock. Unlocking without marking the mutex
    // consistent would make it permanently unusable.
    if (rc == EOWNERDEAD)
        return pthread_mutex_consistent(mutex) == 0;
    return rc == 0;
}

bool RobustLock::lock(pthread_mutex_t* mutex)
{
    return recover(mutex, pthread_mutex_lock(mutex));
}

timespec RobustLock::deadline(clockid_t clock, std::uint32_t timeoutMs)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    ts.tv_sec += static_cast<time_t>(timeoutMs / 1000u);
    ts.tv_nsec += static_cast<long>(timeoutMs % 1000u) * 1000000L;
    // One carry is enough, as both parts are below a second: 1500 ms from 10.7 s gives 11 s and
    // 1200000000 ns, hence 12.2 s.
    if (ts.tv_nsec >= 1000000000L) {
        ts.tv_sec += 1;
        ts.tv_nsec -= 1000000000L;
    }
    return ts;
}

} // namespace platform::host
