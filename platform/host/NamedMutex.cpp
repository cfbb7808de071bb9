#include "platform/NamedMutex.h"

#include "platform/host/NamedBlock.h"
#include "platform/host/RobustLock.h"

#include <atomic>
#include <cerrno>
#include <new>
#include <pthread.h>

namespace platform {
namespace {

struct MutexState {
    pthread_mutex_t mutex; // robust, process-shared, recursive
};

} // namespace

struct NamedMutex::Impl {
    std::string name;
    std::string error;
    bool alreadyExisted = false;
    std::unique_ptr<host::NamedBlock> block;
    // Levels taken through this handle and not yet given back.
    std::atomic<int> heldLevels{0};

    ~Impl()
    {
        // Unmapping a robust mutex that the calling thread still owns would leave a dangling
        // entry in the thread's robust list, so a handle closed while owned lets go first.
        pthread_mutex_t* m = mutex();
        while (m && heldLevels.load() > 0 && pthread_mutex_unlock(m) == 0)
            --heldLevels;
    }

    pthread_mutex_t* mutex() const
    {
        return block ? &static_cast<MutexState*>(block->payload())->mutex : nullptr;
    }
};

namespace {

std::unique_ptr<NamedMutex::Impl> makeImpl(std::string_view name, host::NamedBlock::Mode mode,
                                           const host::NamedBlock::Initialiser& init)
{
    auto impl = std::make_unique<NamedMutex::Impl>();
    impl->name = std::string(name);
    host::NamedBlock::Result result =
        host::NamedBlock::acquire(name, host::BlockKind::Mutex, sizeof(MutexState), mode, init);
    impl->block = std::move(result.block);
    impl->alreadyExisted = result.alreadyExisted;
    impl->error = std::move(result.error);
    return impl;
}

} // namespace

NamedMutex::NamedMutex() = default;
NamedMutex::NamedMutex(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
NamedMutex::~NamedMutex() = default;
NamedMutex::NamedMutex(NamedMutex&& other) noexcept = default;
NamedMutex& NamedMutex::operator=(NamedMutex&& other) noexcept = default;

NamedMutex NamedMutex::create(std::string_view name, bool initiallyOwned, ObjectSecurity /*security*/)
{
    auto init = [](void* payload) {
        auto* state = new (payload) MutexState{};
        return host::RobustLock::initMutex(&state->mutex, true);
    };
    NamedMutex mutex(makeImpl(name, host::NamedBlock::Mode::CreateOrOpen, init));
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

bool NamedMutex::alreadyExisted() const
{
    return d && d->alreadyExisted;
}

const std::string& NamedMutex::name() const
{
    static const std::string empty;
    return d ? d->name : empty;
}

const std::string& NamedMutex::errorText() const
{
    static const std::string invalid = "invalid mutex";
    return d ? d->error : invalid;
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
        const timespec deadline = host::RobustLock::deadline(CLOCK_REALTIME, timeoutMs);
        rc = pthread_mutex_timedlock(mutex, &deadline);
        if (rc == ETIMEDOUT)
            return WaitResult::TimedOut;
    }
    // A mutex whose owner ended without unlocking is handed over, like an abandoned one.
    if (!host::RobustLock::recover(mutex, rc))
        return WaitResult::Failed;
    ++d->heldLevels;
    return WaitResult::Signalled;
}

bool NamedMutex::unlock()
{
    pthread_mutex_t* mutex = d ? d->mutex() : nullptr;
    if (!mutex || pthread_mutex_unlock(mutex) != 0)
        return false;
    --d->heldLevels;
    return true;
}

} // namespace platform
