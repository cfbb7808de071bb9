#include "platform/NamedEvent.h"

#include "platform/host/NamedBlock.h"
#include "platform/host/RobustLock.h"

#include <cerrno>
#include <new>
#include <pthread.h>

namespace platform {
namespace {

// The event as it lives in shared memory.
struct EventState {
    pthread_mutex_t mutex;
    pthread_cond_t condition;
    std::uint64_t generation; // advanced by every set(); releases waiters of a manual event
    std::uint32_t manualReset;
    std::uint32_t signalled;
};

bool isReleased(const EventState* state, std::uint64_t generationAtStart)
{
    if (state->signalled)
        return true;
    return state->manualReset && state->generation != generationAtStart;
}

} // namespace

struct NamedEvent::Impl {
    std::string name;
    std::string error;
    bool alreadyExisted = false;
    std::unique_ptr<host::NamedBlock> block;

    EventState* state() const { return block ? static_cast<EventState*>(block->payload()) : nullptr; }
};

namespace {

std::unique_ptr<NamedEvent::Impl> makeImpl(std::string_view name, host::NamedBlock::Mode mode,
                                           const host::NamedBlock::Initialiser& init)
{
    auto impl = std::make_unique<NamedEvent::Impl>();
    impl->name = std::string(name);
    host::NamedBlock::Result result =
        host::NamedBlock::acquire(name, host::BlockKind::Event, sizeof(EventState), mode, init);
    impl->block = std::move(result.block);
    impl->alreadyExisted = result.alreadyExisted;
    impl->error = std::move(result.error);
    return impl;
}

} // namespace

NamedEvent::NamedEvent() = default;
NamedEvent::NamedEvent(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
NamedEvent::~NamedEvent() = default;
NamedEvent::NamedEvent(NamedEvent&& other) noexcept = default;
NamedEvent& NamedEvent::operator=(NamedEvent&& other) noexcept = default;

NamedEvent NamedEvent::create(std::string_view name, Reset reset, bool initiallySet, ObjectSecurity /*security*/)
{
    auto init = [reset, initiallySet](void* payload) {
        auto* state = new (payload) EventState{};
        state->manualReset = reset == Reset::Manual ? 1 : 0;
        state->signalled = initiallySet ? 1 : 0;
        return host::RobustLock::initMutex(&state->mutex, false) && host::RobustLock::initCondition(&state->condition);
    };
    return NamedEvent(makeImpl(name, host::NamedBlock::Mode::CreateOrOpen, init));
}

NamedEvent NamedEvent::open(std::string_view name)
{
    return NamedEvent(makeImpl(name, host::NamedBlock::Mode::OpenExisting, {}));
}

bool NamedEvent::isValid() const
{
    return d && d->block;
}

bool NamedEvent::alreadyExisted() const
{
    return d && d->alreadyExisted;
}

const std::string& NamedEvent::name() const
{
    static const std::string empty;
    return d ? d->name : empty;
}

const std::string& NamedEvent::errorText() const
{
    static const std::string invalid = "invalid event";
    return d ? d->error : invalid;
}

bool NamedEvent::set()
{
    EventState* state = d ? d->state() : nullptr;
    if (!state || !host::RobustLock::lock(&state->mutex))
        return false;
    state->signalled = 1;
    ++state->generation;
    if (state->manualReset)
        pthread_cond_broadcast(&state->condition);
    else
        pthread_cond_signal(&state->condition);
    pthread_mutex_unlock(&state->mutex);
    return true;
}

bool NamedEvent::reset()
{
    EventState* state = d ? d->state() : nullptr;
    if (!state || !host::RobustLock::lock(&state->mutex))
        return false;
    state->signalled = 0;
    pthread_mutex_unlock(&state->mutex);
    return true;
}

WaitResult NamedEvent::wait(std::uint32_t timeoutMs)
{
    EventState* state = d ? d->state() : nullptr;
    if (!state)
        return WaitResult::Failed;
    const timespec deadline = host::RobustLock::deadline(CLOCK_MONOTONIC, timeoutMs);
    if (!host::RobustLock::lock(&state->mutex))
        return WaitResult::Failed;
    const std::uint64_t generationAtStart = state->generation;
    WaitResult result = WaitResult::Signalled;
    while (!isReleased(state, generationAtStart)) {
        if (timeoutMs == 0) {
            result = WaitResult::TimedOut;
            break;
        }
        const int rc = timeoutMs == kWaitForever ? pthread_cond_wait(&state->condition, &state->mutex)
                                                  : pthread_cond_timedwait(&state->condition, &state->mutex, &deadline);
        if (rc == ETIMEDOUT) {
            if (!isReleased(state, generationAtStart))
                result = WaitResult::TimedOut;
            break;
        }
        if (!host::RobustLock::recover(&state->mutex, rc)) {
            result = WaitResult::Failed;
            break;
        }
    }
    if (result == WaitResult::Signalled && !state->manualReset)
        state->signalled = 0;
    if (result != WaitResult::Failed)
        pthread_mutex_unlock(&state->mutex);
    return result;
}

} // namespace platform
