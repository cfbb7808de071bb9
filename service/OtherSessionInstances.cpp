/*
 * Works from one reading of the active console session and one snapshot of the running processes,
 * both taken before the loop, so a session switch or a process start during the pass goes
 * unnoticed until the next call.
 */
#include "service/OtherSessionInstances.h"

#include "platform/ConsoleSession.h"
#include "platform/ProcessList.h"

#include <algorithm>

bool OtherSessionInstances::isMainProgram(std::string_view imageName)
{
    const std::string_view wanted = kMainProgramName;
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    // Equal sizes are checked first because std::equal is given no end for the second range.
    return imageName.size() == wanted.size()
           && std::equal(imageName.begin(), imageName.end(), wanted.begin(),
                         [&](char a, char b) { return lower(a) == lower(b); });
}

void OtherSessionInstances::TerminateOtherSessionInstances(const ServiceLog& log)
{
    log.WriteServiceLog("Begin to find Stylora.exe");
    const std::uint32_t console = platform::ConsoleSession::activeId();
    const auto processes = platform::ProcessList::snapshot();
    // Without a snapshot nothing is ended.
    if (!processes)
        return;
    for (const platform::ProcessEntry& process : *processes) {
        if (!isMainProgram(process.imageName))
            continue;
        log.WriteServiceLog("Find Stylora.exe");
        if (process.sessionId == console) {
            log.WriteServiceLog("Current user driver");
            continue;
        }
        // A find line with no terminate line after it means that the copy could not be ended.
        if (platform::ProcessList::terminate(process.id, kExitCode))
            log.WriteServiceLog("Terminate Stylora.exe");
    }
}
