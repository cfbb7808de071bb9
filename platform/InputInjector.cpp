/*
 * Passes input records to the system, or stores them with a time stamp while recording. Recording
 * is on when a test asks for it or when the system has no input to inject into. The flag, the
 * stored records and the count of offered ones share one mutex, and the getters return copies
 * taken under it.
 */
#include "platform/InputInjector.h"

#include "platform/Clock.h"
#include "platform/SystemInput.h"

#include <mutex>

namespace platform {
namespace {

struct Recorder {
    std::mutex mutex;
    bool recording = false;
    // Goes on counting after the store is full, so it can exceed records.size().
    std::size_t offered = 0;
    std::vector<RecordedInput> records;
};

Recorder& recorder()
{
    static Recorder r;
    return r;
}

} // namespace

std::uint32_t InputInjector::sendInput(std::uint32_t count, const InputRecord* records, int size)
{
    // Refused calls return before the recorder is touched, so they are not counted as offered.
    if (records == nullptr || count == 0 || size != static_cast<int>(sizeof(InputRecord)))
        return 0;
    if (isRecording()) {
        // Read once, so the records of one call share a stamp.
        const std::uint64_t now = Clock::tickCount64();
        Recorder& r = recorder();
        std::lock_guard lock(r.mutex);
        for (std::uint32_t i = 0; i < count; ++i) {
            if (r.records.size() < kRecordLimit)
                r.records.push_back(RecordedInput{records[i], now});
        }
        // Adds the full count: with 65535 records stored, a call with 3 stores one and raises
        // offered by 3.
        r.offered += count;
        return count;
    }
    return SystemInput::sendInput(count, records);
}

void InputInjector::setRecordingForTesting(bool on)
{
    Recorder& r = recorder();
    std::lock_guard lock(r.mutex);
    r.recording = on;
}

bool InputInjector::isRecording()
{
    {
        // A test's recording asks nothing of the system (no connection to a display).
        Recorder& r = recorder();
        std::lock_guard lock(r.mutex);
        if (r.recording)
            return true;
    }
    // Asked only after the lock is released, so a system query does not block other threads using
    // the recorder.
    return !SystemInput::isAvailable();
}

std::vector<InputRecord> InputInjector::recordedInputs()
{
    Recorder& r = recorder();
    std::lock_guard lock(r.mutex);
    std::vector<InputRecord> records;
    records.reserve(r.records.size());
    for (const RecordedInput& recorded : r.records)
        records.push_back(recorded.record);
    return records;
}

std::vector<RecordedInput> InputInjector::recordedTimeline()
{
    Recorder& r = recorder();
    std::lock_guard lock(r.mutex);
    return r.records;
}

std::size_t InputInjector::recordedCount()
{
    Recorder& r = recorder();
    std::lock_guard lock(r.mutex);
    return r.offered;
}

void InputInjector::clearRecordedInputs()
{
    Recorder& r = recorder();
    std::lock_guard lock(r.mutex);
    r.records.clear();
    r.offered = 0;
}

} // namespace platform
