#include "platform/NamedEvent.h"

#include "platform/host/NamedBlockObject.h"
#include "platform/host/RobustLock.h"
#include "platform/SystemClock.h"

#include <algorithm>
#include <cerrno>
#include <new>
#include <pthread.h>

namespace platform {
namespace {

// The event as it lives in shared memory.
//
// An auto-reset set() with threads waiting hands one of them a release (releases) and
// leaves the event unset; only without waiters does the event stay set. So sets in a row
// release as many waiters, even before the first released one has run.
struct EventState {
    pthread_mutex_t mutex;
    pthread_cond_t condition;
    std::uint64_t generation; // advanced by every set(); releases waiters of a manual event
    std::uint32_t manualReset;
    std::uint32_t signalled;
    std::uint32_t waiters;    // threads blocked in wait()
    std::uint32_t releases;   // auto-reset: releases handed to blocked threads, not yet taken
};

// Takes the event for a thread that is not blocked yet (an auto-reset event resets).
bool takeSignal(EventState* state)
{
    if (!state->signalled)
        return false;
    if (!state->manualReset)
        state->signalled = 0;
    return true;
}

// Whether a blocked thread is released; takes its release of an auto-reset event.
bool takeRelease(EventState* state, std::uint64_t generationAtStart)
{
    if (state->manualReset)
        return state->signalled || state->generation != generationAtStart;
    if (state->releases == 0)
        return false;
    --state->releases;
    return true;
}

} // namespace

struct NamedEvent::Impl : host::NamedBlockObject {
    EventState* state() const { return block ? static_cast<EventState*>(block->payload()) : nullptr; }
};

const NamedObjectState* NamedObjectState::of(const NamedEvent::Impl* impl)
{
    return impl;
}

namespace {

std::unique_ptr<NamedEvent::Impl> makeEventImpl(std::string_view name, host::NamedBlock::Mode mode,
                                           const host::NamedBlock::Initialiser& init,
                                           ObjectSecurity security = ObjectSecurity::Default,
                                           std::string_view accessUser = {})
{
    auto impl = std::make_unique<NamedEvent::Impl>();
    impl->acquire(name, host::BlockKind::Event, sizeof(EventState), mode, init, security, accessUser);
    return impl;
}

} // namespace

NamedEvent::NamedEvent() = default;
NamedEvent::NamedEvent(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
NamedEvent::~NamedEvent() = default;
NamedEvent::NamedEvent(NamedEvent&& other) noexcept = default;
NamedEvent& NamedEvent::operator=(NamedEvent&& other) noexcept = default;

NamedEvent NamedEvent::create(std::string_view name, Reset reset, bool initiallySet, ObjectSecurity security,
                             std::string_view userSid)
{
    auto init = [reset, initiallySet](void* payload) {
        auto* state = new (payload) EventState{};
        state->manualReset = reset == Reset::Manual ? 1 : 0;
        state->signalled = initiallySet ? 1 : 0;
        return host::RobustLock::initMutex(&state->mutex, false) && host::RobustLock::initCondition(&state->condition);
    };
    return NamedEvent(makeEventImpl(name, host::NamedBlock::Mode::CreateOrOpen, init, security, userSid));
}

NamedEvent NamedEvent::open(std::string_view name)
{
    return NamedEvent(makeEventImpl(name, host::NamedBlock::Mode::OpenExisting, {}));
}

bool NamedEvent::isValid() const
{
    return d && d->block;
}

bool NamedEvent::set()
{
    EventState* state = d ? d->state() : nullptr;
    if (!state || !host::RobustLock::lock(&state->mutex))
        return false;
    ++state->generation;
    if (state->manualReset) {
        state->signalled = 1;
        pthread_cond_broadcast(&state->condition);
    } else if (state->waiters > state->releases) {
        ++state->releases;
        // Every blocked thread looks: the one that takes the release may not be the one a
        // single signal would wake.
        pthread_cond_broadcast(&state->condition);
    } else {
        state->signalled = 1;
    }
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

namespace {

// Blocks until a set() releases the caller or the time-out passes; the mutex is held on
// entry and, unless Failed, on return.
WaitResult block(EventState* state, std::uint32_t timeoutMs, const timespec& deadline)
{
    const std::uint64_t generationAtStart = state->generation;
    ++state->waiters;
    WaitResult result = WaitResult::TimedOut;
    for (;;) {
        if (takeRelease(state, generationAtStart)) {
            result = WaitResult::Signalled;
            break;
        }
        const int rc = timeoutMs == kWaitForever ? pthread_cond_wait(&state->condition, &state->mutex)
                                                  : pthread_cond_timedwait(&state->condition, &state->mutex, &deadline);
        if (rc == ETIMEDOUT) {
            if (takeRelease(state, generationAtStart))
                result = WaitResult::Signalled;
            break;
        }
        if (!host::RobustLock::recover(&state->mutex, rc))
            return WaitResult::Failed;
    }
    --state->waiters;
    return result;
}

} // namespace

WaitResult NamedEvent::wait(std::uint32_t timeoutMs)
{
    EventState* state = d ? d->state() : nullptr;
    if (!state)
        return WaitResult::Failed;
    const timespec deadline = host::RobustLock::deadline(CLOCK_MONOTONIC, timeoutMs);
    if (!host::RobustLock::lock(&state->mutex))
        return WaitResult::Failed;
    WaitResult result = WaitResult::Signalled;
    if (!takeSignal(state)) {
        result = timeoutMs == 0 ? WaitResult::TimedOut : block(state, timeoutMs, deadline);
    }
    if (result != WaitResult::Failed)
        pthread_mutex_unlock(&state->mutex);
    return result;
}

// The host's events live in shared memory, each with its own condition: one thread cannot block
// on several, so the events are looked at in order every few milliseconds.
std::optional<std::size_t> NamedEvent::waitAny(std::span<NamedEvent* const> events, std::uint32_t timeoutMs)
{
    constexpr std::uint32_t kWaitAnySliceMs = 5;
    for (NamedEvent* event : events) {
        if (!event || !event->isValid())
            return std::nullopt;
    }
    const std::uint64_t start = SystemClock::tickCount64();
    for (;;) {
        for (std::size_t i = 0; i < events.size(); ++i) {
            if (events[i]->wait(0) == WaitResult::Signalled)
                return i;
        }
        const std::uint64_t waited = SystemClock::tickCount64() - start;
        if (timeoutMs != kWaitForever && waited >= timeoutMs)
            return std::nullopt;
        const std::uint64_t left = timeoutMs == kWaitForever ? kWaitAnySliceMs : timeoutMs - waited;
        SystemClock::sleepMs(static_cast<std::uint32_t>(std::min<std::uint64_t>(left, kWaitAnySliceMs)));
    }
}

bool NamedEvent::hasSystemAndUserSecurity(std::string_view userSid, std::string& why) const
{
    if (!d) {
        why = "no event";
        return false;
    }
    return d->hasSystemAndUserSecurity(userSid, why);
}

} // namespace platform
