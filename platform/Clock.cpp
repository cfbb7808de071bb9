/*
 * Serves the tick count and pauses either from the system clock or, while recording, from a
 * virtual count that sleepMs advances. All functions share one state guarded by its mutex; the
 * atomic flag beside it lets tickCount64 skip the lock when nothing is recorded.
 */
#include "platform/Clock.h"

#include "platform/SystemClock.h"

#include <memory>
#include <atomic>
#include <mutex>

namespace platform {
namespace {

struct RecordingState {
    std::mutex mutex;
    bool recording = false;
    // recording, written under the mutex and read without it: a clock that records no
    // pauses reads the system's without taking the lock (the pen's road asks it per report).
    std::atomic<bool> recordingFlag{false};
    std::uint64_t virtualTicks = 0;
    std::vector<std::uint32_t> pauses;
    std::shared_ptr<const std::function<void(std::uint32_t)>> pauseHook;
};

RecordingState& clockState()
{
    static RecordingState s;
    return s;
}

} // namespace

std::uint64_t Clock::tickCount64()
{
    RecordingState& s = clockState();
    if (s.recordingFlag.load(std::memory_order_acquire)) {
        // The flag is just a hint: recording may have been switched off before the lock was
        // obtained, so it is tested again under the mutex.
        std::lock_guard lock(s.mutex);
        if (s.recording)
            return s.virtualTicks;
    }
    return SystemClock::tickCount64();
}

std::uint32_t Clock::tickCount()
{
    return static_cast<std::uint32_t>(tickCount64());
}

void Clock::sleepMs(std::uint32_t ms)
{
    RecordingState& s = clockState();
    std::unique_lock lock(s.mutex);
    if (!s.recording) {
        lock.unlock();
        SystemClock::sleepMs(ms);
        return;
    }
    s.pauses.push_back(ms);
    s.virtualTicks += ms;
    // The shared pointer keeps the function alive if another thread replaces the hook meanwhile.
    // The call comes after the unlock because the mutex isn't recursive: a hook that reads or
    // advances the clock would otherwise deadlock.
    const std::shared_ptr<const std::function<void(std::uint32_t)>> hook = s.pauseHook;
    lock.unlock();
    if (hook)
        (*hook)(ms);
}

void Clock::setRecordingPauses(bool on)
{
    const std::uint64_t now = SystemClock::tickCount64();
    RecordingState& s = clockState();
    std::lock_guard lock(s.mutex);
    // The virtual count starts at the system's, so ticks don't jump when recording begins.
    // Switching on again while recording keeps the count reached, and earlier pauses stay listed
    // until cleared.
    if (on && !s.recording)
        s.virtualTicks = now;
    s.recording = on;
    s.recordingFlag.store(on, std::memory_order_release);
}

bool Clock::isRecordingPauses()
{
    RecordingState& s = clockState();
    std::lock_guard lock(s.mutex);
    return s.recording;
}

std::vector<std::uint32_t> Clock::recordedPauses()
{
    RecordingState& s = clockState();
    std::lock_guard lock(s.mutex);
    return s.pauses;
}

void Clock::clearRecordedPauses()
{
    RecordingState& s = clockState();
    std::lock_guard lock(s.mutex);
    s.pauses.clear();
}

void Clock::setTickCount64ForTesting(std::uint64_t ticks)
{
    RecordingState& s = clockState();
    std::lock_guard lock(s.mutex);
    if (s.recording)
        s.virtualTicks = ticks;
}

void Clock::advanceForTesting(std::uint64_t ms)
{
    RecordingState& s = clockState();
    std::lock_guard lock(s.mutex);
    if (s.recording)
        s.virtualTicks += ms;
}

void Clock::setPauseHookForTesting(std::function<void(std::uint32_t ms)> hook)
{
    // An empty function becomes a null pointer, which is what sleepMs tests before calling.
    auto shared = hook ? std::make_shared<const std::function<void(std::uint32_t)>>(std::move(hook)) : nullptr;
    RecordingState& s = clockState();
    std::lock_guard lock(s.mutex);
    s.pauseHook = std::move(shared);
}

} // namespace platform
