/*
 * Takes a snapshot of the processes in the sessions of this computer, and ends a process by id.
 * The list comes from the terminal services call, which supplies id, session and image name; the
 * full path needs a separate open of each process. A process that cannot be opened keeps its entry
 * with an empty path. Failures of the two public calls are reported through error.
 */
#include "platform/ProcessList.h"

#include "platform/win/WinHandle.h"
#include "platform/win/WinText.h"

#include <windows.h>

#include <wtsapi32.h>

namespace platform {
namespace {

// The full Win32 path of a process's program; empty when the process refuses even limited
// queries (system processes) or has ended.
std::string ProcessImagePath(DWORD id)
{
    WinHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id));
    if (!process)
        return {};
    std::wstring path(32768, L'\0');
    DWORD size = static_cast<DWORD>(path.size());
    // size goes in as the buffer's capacity and comes out as the path's length without the closing
    // zero, hence the resize below.
    if (!QueryFullProcessImageNameW(process.get(), 0, path.data(), &size))
        return {};
    path.resize(size);
    return WinText::toUtf8(path.c_str());
}

} // namespace

std::optional<std::vector<ProcessEntry>> ProcessList::systemSnapshot(std::string& error)
{
    WTS_PROCESS_INFOW* list = nullptr;
    DWORD count = 0;
    // The reserved argument must be 0 and the version 1.
    if (!WTSEnumerateProcessesW(WTS_CURRENT_SERVER_HANDLE, 0, 1, &list, &count)) {
        error = "WTSEnumerateProcesses: " + WinText::lastErrorText();
        return std::nullopt;
    }
    std::vector<ProcessEntry> processes;
    processes.reserve(count);
    for (DWORD i = 0; i < count; ++i) {
        ProcessEntry process;
        process.id = list[i].ProcessId;
        process.sessionId = list[i].SessionId;
        if (list[i].pProcessName)
            process.imageName = WinText::toUtf8(list[i].pProcessName);
        process.imagePath = ProcessImagePath(list[i].ProcessId);
        processes.push_back(std::move(process));
    }
    // Windows allocated the array and its names together; by now each name has been converted into
    // the entries, so nothing returned points into it.
    WTSFreeMemory(list);
    return processes;
}

bool ProcessList::systemTerminate(std::uint32_t id, std::uint32_t exitCode, std::string& error)
{
    // Asks for the right to terminate and no more, since a wider request could be refused where
    // this one is granted.
    WinHandle process(OpenProcess(PROCESS_TERMINATE, FALSE, id));
    if (!process) {
        error = "OpenProcess " + std::to_string(id) + ": " + WinText::lastErrorText();
        return false;
    }
    // Success means that termination has begun; the process may still exist for a moment after
    // this returns.
    if (!TerminateProcess(process.get(), exitCode)) {
        error = "TerminateProcess " + std::to_string(id) + ": " + WinText::lastErrorText();
        return false;
    }
    return true;
}

} // namespace platform
