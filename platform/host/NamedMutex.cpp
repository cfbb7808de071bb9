#include "platform/NamedMutex.h"

#include "platform/host/NamedBlockObject.h"
#include "platform/host/RobustLock.h"

#include <atomic>
#include <cerrno>
#include <new>
#include <pthread.h>
#include <time.h>
#include <unistd.h>

namespace platform {
namespace {

struct MutexState {
    pthread_mutex_t mutex; // robust, process-shared, recursive
    // Kernel thread id of the owner and its lock depth; written only by the owner. They
    // let unlock() refuse a thread that does not own the mutex before pthread sees it.
    std::atomic<std::int32_t> ownerThread;
    std::uint32_t depth;
};
static_assert(std::atomic<std::int32_t>::is_always_lock_free, "the owner field is shared between processes");

std::int32_t currentThread()
{
    return static_cast<std::int32_t>(gettid());
}

void noteAcquired(MutexState* state, bool takenOver)
{
    const std::int32_t self = currentThread();
    if (!takenOver && state->ownerThread.load(std::memory_order_relaxed) == self) {
        ++state->depth;
        return;
    }
    state->ownerThread.store(self, std::memory_order_relaxed);
    state->depth = 1;
}

#if defined(__SANITIZE_THREAD__)
#define STYLORA_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define STYLORA_THREAD_SANITIZER 1
#endif
#endif

int timedLock(pthread_mutex_t* mutex, std::uint32_t timeoutMs)
{
#ifdef STYLORA_THREAD_SANITIZER
    // ThreadSanitizer does not follow a timed lock that returns EOWNERDEAD (it would then
    // report the unlock of a mutex it thinks is free), so that build polls with trylock.
    const timespec deadline = host::RobustLock::deadline(CLOCK_MONOTONIC, timeoutMs);
    for (;;) {
        const int rc = pthread_mutex_trylock(mutex);
        if (rc != EBUSY)
            return rc;
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        if (now.tv_sec > deadline.tv_sec || (now.tv_sec == deadline.tv_sec && now.tv_nsec >= deadline.tv_nsec))
            return ETIMEDOUT;
        const timespec pause{0, 1000000L};
        nanosleep(&pause, nullptr);
    }
#else
    const timespec deadline = host::RobustLock::deadline(CLOCK_REALTIME, timeoutMs);
    return pthread_mutex_timedlock(mutex, &deadline);
#endif
}

} // namespace

struct NamedMutex::Impl : host::NamedBlockObject {
    // Levels taken through this handle and not yet given back.
    std::atomic<int> heldLevels{0};

    ~Impl()
    {
        // Unmapping a robust mutex that the calling thread still owns would leave a dangling
        // entry in the thread's robust list, so a handle closed while owned lets go first.
        while (heldLevels.load() > 0 && release())
            --heldLevels;
    }

    // Gives back one level when the calling thread owns the mutex.
    bool release()
    {
        MutexState* s = state();
        if (!s || s->ownerThread.load(std::memory_order_relaxed) != currentThread())
            return false;
        if (--s->depth == 0)
            s->ownerThread.store(0, std::memory_order_relaxed);
        return pthread_mutex_unlock(&s->mutex) == 0;
    }

    MutexState* state() const { return block ? static_cast<MutexState*>(block->payload()) : nullptr; }
    pthread_mutex_t* mutex() const { return block ? &state()->mutex : nullptr; }
};

const NamedObjectState* NamedObjectState::of(const NamedMutex::Impl* impl)
{
    return impl;
}

namespace {

std::unique_ptr<NamedMutex::Impl> makeImpl(std::string_view name, host::NamedBlock::Mode mode,
                                           const host::NamedBlock::Initialiser& init,
                                           ObjectSecurity security = ObjectSecurity::Default,
                                           std::string_view accessUser = {})
{
    auto impl = std::make_unique<NamedMutex::Impl>();
    impl->acquire(name, host::BlockKind::Mutex, sizeof(MutexState), mode, init, security, accessUser);
    return impl;
}

} // namespace

NamedMutex::NamedMutex() = default;
NamedMutex::NamedMutex(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
NamedMutex::~NamedMutex() = default;
NamedMutex::NamedMutex(NamedMutex&& other) noexcept = default;
NamedMutex& NamedMutex::operator=(NamedMutex&& other) noexcept = default;

NamedMutex NamedMutex::create(std::string_view name, bool initiallyOwned, ObjectSecurity security,
                             std::string_view userSid)
{
    auto init = [](void* payload) {
        auto* state = new (payload) MutexState{};
        state->ownerThread.store(0);
        state->depth = 0;
        return host::RobustLock::initMutex(&state->mutex, true);
    };
    NamedMutex mutex(makeImpl(name, host::NamedBlock::Mode::CreateOrOpen, init, security, userSid));
    if (initiallyOwned && mutex.isValid() && !mutex.alreadyExisted())
        mutex.lock(0);
    return mutex;
}

NamedMutex NamedMutex::open(std::string_view name)
{
    return NamedMutex(makeImpl(name, host::NamedBlock::Mode::OpenExisting, {}));
}

bool NamedMutex::isValid() const
{
    return d && d->block;
}

WaitResult NamedMutex::lock(std::uint32_t timeoutMs)
{
    pthread_mutex_t* mutex = d ? d->mutex() : nullptr;
    if (!mutex)
        return WaitResult::Failed;
    int rc;
    if (timeoutMs == 0) {
        rc = pthread_mutex_trylock(mutex);
        if (rc == EBUSY)
            return WaitResult::TimedOut;
    } else if (timeoutMs == kWaitForever) {
        rc = pthread_mutex_lock(mutex);
    } else {
        rc = timedLock(mutex, timeoutMs);
        if (rc == ETIMEDOUT)
            return WaitResult::TimedOut;
    }
    // A mutex whose owner ended without unlocking is handed over, like an abandoned one.
    if (!host::RobustLock::recover(mutex, rc))
        return WaitResult::Failed;
    noteAcquired(d->state(), rc == EOWNERDEAD);
    ++d->heldLevels;
    return WaitResult::Signalled;
}

bool NamedMutex::unlock()
{
    if (!d || !d->release())
        return false;
    --d->heldLevels;
    return true;
}

bool NamedMutex::hasSystemAndUserSecurity(std::string_view userSid, std::string& why) const
{
    if (!d) {
        why = "no mutex";
        return false;
    }
    return d->hasSystemAndUserSecurity(userSid, why);
}

} // namespace platform
