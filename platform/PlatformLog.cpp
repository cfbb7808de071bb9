/*
 * Sends each line to exactly one place: the capture list while capturing, else the sink when one
 * is set, else stderr. One mutex guards the state all threads share, but is not held while a line
 * is output.
 */
#include "platform/PlatformLog.h"

#include <cstdio>
#include <mutex>
#include <set>

namespace platform {
namespace {

struct PlatformLogState {
    std::mutex mutex;
    PlatformLog::Sink sink;
    bool capturing = false;
    std::vector<std::string> captured;
    std::set<std::string, std::less<>> onceKeys;
};

PlatformLogState& platformLogState()
{
    static PlatformLogState log;
    return log;
}

// Lines kept while capturing; beyond this they are dropped.
constexpr std::size_t kPlatformLogCaptureLimit = 4096;

} // namespace

void PlatformLog::write(std::string_view line)
{
    PlatformLogState& log = platformLogState();
    Sink sink;
    {
        std::lock_guard lock(log.mutex);
        if (log.capturing) {
            if (log.captured.size() < kPlatformLogCaptureLimit)
                log.captured.emplace_back(line);
            return;
        }
        // Copied so that the sink runs without the lock: std::mutex is not recursive, and a sink
        // may itself call write() or setSink(). A sink just replaced can therefore still receive a
        // line from another thread.
        sink = log.sink;
    }
    if (sink) {
        sink(line);
        return;
    }
    // The precision bounds the output because a string_view need not end in a zero.
    std::fprintf(stderr, "stylora platform: %.*s\n", static_cast<int>(line.size()), line.data());
}

bool PlatformLog::once(std::string_view key, std::string_view line)
{
    {
        PlatformLogState& log = platformLogState();
        std::lock_guard lock(log.mutex);
        // Testing and inserting are one step under the lock, so of several threads with the same
        // key only one goes on to write.
        if (!log.onceKeys.emplace(key).second)
            return false;
    }
    write(line);
    return true;
}

void PlatformLog::setSink(Sink sink)
{
    PlatformLogState& log = platformLogState();
    std::lock_guard lock(log.mutex);
    log.sink = std::move(sink);
}

void PlatformLog::setCapturingForTesting(bool on)
{
    PlatformLogState& log = platformLogState();
    std::lock_guard lock(log.mutex);
    log.capturing = on;
}

std::vector<std::string> PlatformLog::capturedLines()
{
    PlatformLogState& log = platformLogState();
    std::lock_guard lock(log.mutex);
    return log.captured;
}

void PlatformLog::clearForTesting()
{
    PlatformLogState& log = platformLogState();
    std::lock_guard lock(log.mutex);
    // Capturing and the sink stay as they are. Forgetting the keys lets once() write their lines
    // again.
    log.captured.clear();
    log.onceKeys.clear();
}

} // namespace platform
