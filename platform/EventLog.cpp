/*
 * Sends an entry to a list in memory while a test records, and to the system's log otherwise. One
 * lock guards both the flag and the list, so an entry is judged and stored in one step.
 */
#include "platform/EventLog.h"

#include <mutex>

namespace platform {
namespace {

struct EventLogRecord {
    std::mutex mutex;
    bool recording = false;
    std::vector<std::string> entries;
};

EventLogRecord& eventLogRecord()
{
    static EventLogRecord record;
    return record;
}

} // namespace

bool EventLog::reportInformation(std::string_view source, std::string_view text)
{
    {
        EventLogRecord& record = eventLogRecord();
        std::lock_guard lock(record.mutex);
        if (record.recording) {
            record.entries.push_back(std::string(source) + ": " + std::string(text));
            return true;
        }
    }
    // Reached with the lock released, so a slow system log holds up no other caller.
    return systemReport(std::string(source), std::string(text));
}

void EventLog::setRecordingForTesting(bool on)
{
    EventLogRecord& record = eventLogRecord();
    std::lock_guard lock(record.mutex);
    record.recording = on;
    // Switching off empties the list as well, so a test must read its entries before it ends the
    // recording.
    record.entries.clear();
}

std::vector<std::string> EventLog::recordedEntries()
{
    EventLogRecord& record = eventLogRecord();
    std::lock_guard lock(record.mutex);
    return record.entries;
}

} // namespace platform
