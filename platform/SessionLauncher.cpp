/*
 * Checks a launch request, notes it while recording is on, and hands it to systemStart() unless
 * the missing-user setting or the path check refuses it. Both flags and the list share one static
 * record under one mutex, which start() releases before the system call. Turning recording off
 * keeps the list; only clearRecordedLaunches() empties it.
 */
#include "platform/SessionLauncher.h"

#include <mutex>

namespace platform {
namespace {

struct SessionLaunchRecord {
    std::mutex mutex;
    bool recording = false;
    bool consoleUserMissing = false;
    std::vector<SessionLauncher::Launch> launches;
};

SessionLaunchRecord& sessionLaunchRecord()
{
    static SessionLaunchRecord record;
    return record;
}

bool isAbsoluteProgramPath(const std::string& program)
{
    // The size test comes first so that indexes 1 and 2 exist. "C:\a.exe" passes, while "C:a.exe"
    // fails because it depends on the drive's current directory.
    if (program.size() >= 3 && program[1] == ':' && (program[2] == '\\' || program[2] == '/'))
        return true; // drive letter
    return !program.empty() && (program[0] == '/' || program[0] == '\\');
}

} // namespace

LaunchedProcess SessionLauncher::start(const std::string& program, const std::string& commandLine, LaunchToken token,
                                       std::uint32_t sessionId, std::string* error)
{
    bool consoleUserMissing = false;
    {
        SessionLaunchRecord& record = sessionLaunchRecord();
        std::lock_guard lock(record.mutex);
        // The entry leaves out commandLine, so launches that differ only in their arguments
        // compare equal.
        if (record.recording)
            record.launches.push_back({program, token, sessionId});
        consoleUserMissing = record.consoleUserMissing && token == LaunchToken::ConsoleUser;
    }
    std::string reason;
    // Both refusals return this default object, and error is filled only because isValid() is
    // false for it.
    LaunchedProcess process;
    if (consoleUserMissing)
        reason = "no user is logged on at the console";
    else if (!isAbsoluteProgramPath(program))
        reason = "not an absolute program path: \"" + program + "\"";
    else
        process = systemStart(program, commandLine, token, sessionId, reason);
    if (!process.isValid() && error)
        *error = reason;
    return process;
}

void SessionLauncher::setRecordingForTesting(bool on)
{
    SessionLaunchRecord& record = sessionLaunchRecord();
    std::lock_guard lock(record.mutex);
    record.recording = on;
}

void SessionLauncher::setConsoleUserMissingForTesting(bool missing)
{
    SessionLaunchRecord& record = sessionLaunchRecord();
    std::lock_guard lock(record.mutex);
    record.consoleUserMissing = missing;
}

std::vector<SessionLauncher::Launch> SessionLauncher::recordedLaunches()
{
    SessionLaunchRecord& record = sessionLaunchRecord();
    std::lock_guard lock(record.mutex);
    return record.launches;
}

void SessionLauncher::clearRecordedLaunches()
{
    SessionLaunchRecord& record = sessionLaunchRecord();
    std::lock_guard lock(record.mutex);
    record.launches.clear();
}

} // namespace platform
