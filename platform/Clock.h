#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

// Millisecond tick count and pauses.
//
// For tests the clock can record pauses instead of sleeping: sleepMs() then returns at
// once, appends its argument to recordedPauses() and advances a virtual tick count by it,
// so timing rules ("4 ms between keys") are asserted exactly and fast. While recording, the
// tick count moves only through pauses and advanceForTesting(). A pause hook, when set,
// runs after each recorded pause (outside the clock's lock, on the pausing thread): a test
// lets a stand-in for another process act "during" a pause with it. All functions are
// thread-safe.
class Clock {
public:
    // Milliseconds since an arbitrary start; wraps after 49.7 days like GetTickCount.
    static std::uint32_t tickCount();
    static std::uint64_t tickCount64();
    static void sleepMs(std::uint32_t ms);

    static void setRecordingPauses(bool on);
    static bool isRecordingPauses();
    static std::vector<std::uint32_t> recordedPauses();
    static void clearRecordedPauses();
    // While recording: moves the virtual tick count (e.g. to just below a 32-bit wrap, or
    // past a time-out) without recording a pause.
    static void setTickCount64ForTesting(std::uint64_t ticks);
    static void advanceForTesting(std::uint64_t ms);
    // Called with the length of each recorded pause; an empty function removes it.
    static void setPauseHookForTesting(std::function<void(std::uint32_t ms)> hook);
};

} // namespace platform
