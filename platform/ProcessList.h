#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// One running process as the process list reports it.
struct ProcessEntry {
    std::uint32_t id = 0;
    std::uint32_t sessionId = 0;
    std::string imageName; // file name of the program, "Stylora.exe"
    std::string imagePath; // full path of the program; empty when it cannot be read
    bool operator==(const ProcessEntry&) const = default;
};

struct ProcessTermination {
    std::uint32_t id = 0;
    std::uint32_t exitCode = 0;
    bool operator==(const ProcessTermination&) const = default;
};

// The processes of the local machine, and ending one of them.
//
// On Windows WTSEnumerateProcessesW and TerminateProcess; the image path is read with no more
// than PROCESS_QUERY_LIMITED_INFORMATION (QueryFullProcessImageNameW), which most processes
// grant. On the host /proc: the image path is the link to the process's program, the image name is
// the file name of the process's program (its short name when that cannot be read), the calling
// user's processes are in ConsoleSession::kHostConsoleSession and everybody else's in session 0;
// terminate() sends SIGKILL (the host has no exit code to give).
//
// Tests may replace the list: snapshot() then answers it, and terminate() only records the call
// and takes the entry out of the list.
class ProcessList {
public:
    // The processes; nullopt when they cannot be enumerated (error, when given, says why).
    static std::optional<std::vector<ProcessEntry>> snapshot(std::string* error = nullptr);
    // Ends the process with exitCode; false when it cannot be opened or ended.
    static bool terminate(std::uint32_t id, std::uint32_t exitCode, std::string* error = nullptr);

    // A stand-in list (nullopt: the system's again); clears the recorded terminations.
    static void setForTesting(std::optional<std::vector<ProcessEntry>> processes);
    static std::vector<ProcessTermination> recordedTerminations();

private:
    static std::optional<std::vector<ProcessEntry>> systemSnapshot(std::string& error);
    static bool systemTerminate(std::uint32_t id, std::uint32_t exitCode, std::string& error);
};

} // namespace platform
