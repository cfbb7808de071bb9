/*
 * Answers process listing and termination from a list held in memory when one is set, and
 * otherwise from the system. That list and the record of terminations sit in one function-local
 * static under one mutex. The lock is released before systemSnapshot() or systemTerminate() runs,
 * so a slow system call does not hold up other callers.
 */
#include "platform/ProcessList.h"

#include <algorithm>
#include <mutex>

namespace platform {
namespace {

struct ProcessListStandIn {
    std::mutex mutex;
    // An empty vector is not nullopt: it still replaces the system's list, so snapshot() answers
    // no processes and terminate() finds none.
    std::optional<std::vector<ProcessEntry>> processes;
    std::vector<ProcessTermination> terminations;
};

ProcessListStandIn& processListStandIn()
{
    static ProcessListStandIn standIn;
    return standIn;
}

} // namespace

std::optional<std::vector<ProcessEntry>> ProcessList::snapshot(std::string* error)
{
    {
        ProcessListStandIn& standIn = processListStandIn();
        std::lock_guard lock(standIn.mutex);
        if (standIn.processes)
            return standIn.processes;
    }
    std::string reason;
    auto processes = systemSnapshot(reason);
    if (!processes && error)
        *error = reason;
    return processes;
}

bool ProcessList::terminate(std::uint32_t id, std::uint32_t exitCode, std::string* error)
{
    {
        ProcessListStandIn& standIn = processListStandIn();
        std::lock_guard lock(standIn.mutex);
        if (standIn.processes) {
            auto& list = *standIn.processes;
            const auto found = std::find_if(list.begin(), list.end(),
                                            [id](const ProcessEntry& entry) { return entry.id == id; });
            if (found == list.end()) {
                if (error)
                    *error = "no process " + std::to_string(id);
                return false;
            }
            // The erase invalidates found, so the record is built from the arguments. With ids 4
            // and 7 listed, terminate(7, 1) leaves 4 and records {7, 1}; repeating it fails and
            // records nothing.
            list.erase(found);
            standIn.terminations.push_back({id, exitCode});
            return true;
        }
    }
    std::string reason;
    const bool ended = systemTerminate(id, exitCode, reason);
    if (!ended && error)
        *error = reason;
    return ended;
}

void ProcessList::setForTesting(std::optional<std::vector<ProcessEntry>> processes)
{
    ProcessListStandIn& standIn = processListStandIn();
    std::lock_guard lock(standIn.mutex);
    standIn.processes = std::move(processes);
    standIn.terminations.clear();
}

std::vector<ProcessTermination> ProcessList::recordedTerminations()
{
    ProcessListStandIn& standIn = processListStandIn();
    std::lock_guard lock(standIn.mutex);
    return standIn.terminations;
}

} // namespace platform
