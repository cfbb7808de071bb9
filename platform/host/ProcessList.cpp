/*
 * Builds a list of the running processes from the numeric folders of /proc, and ends a process by
 * id with SIGKILL. For each folder, stat gives the owner, the "exe" link gives the program path,
 * and the name comes from that path or else from "comm". Processes can end during the walk, so a
 * folder that has gone is skipped.
 */
#include "platform/ConsoleSession.h"
#include "platform/ProcessList.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// The path of the process's program; empty when the link cannot be read (another user's
// process).
std::string hostImagePath(const std::string& folder)
{
    char target[PATH_MAX];
    const ssize_t length = readlink((folder + "/exe").c_str(), target, sizeof target - 1);
    if (length <= 0)
        return {};
    std::string path(target, static_cast<std::size_t>(length));
    // Linux adds this suffix to the link's target when the program file was removed while it runs;
    // without the cut it would end up in the image name too.
    constexpr std::string_view kDeleted = " (deleted)";
    if (path.ends_with(kDeleted))
        path.resize(path.size() - kDeleted.size());
    return path;
}

// The file name of the process's program, or its short name ("comm") when the link to the
// program cannot be read.
std::string hostImageName(const std::string& folder, const std::string& path)
{
    if (!path.empty())
        return path.substr(path.find_last_of('/') + 1);
    std::ifstream comm(folder + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

} // namespace

std::optional<std::vector<ProcessEntry>> ProcessList::systemSnapshot(std::string& error)
{
    DIR* proc = opendir("/proc");
    if (!proc) {
        error = std::string("/proc: ") + std::strerror(errno);
        return std::nullopt;
    }
    std::vector<ProcessEntry> processes;
    const uid_t self = getuid();
    while (const dirent* entry = readdir(proc)) {
        char* end = nullptr;
        const unsigned long id = std::strtoul(entry->d_name, &end, 10);
        // Skips names that are not plain numbers, such as "self", where strtoul stops before the
        // end.
        if (*end != '\0' || id == 0 || id > 0xFFFFFFFFul)
            continue;
        const std::string folder = std::string("/proc/") + entry->d_name;
        struct stat info {};
        if (stat(folder.c_str(), &info) != 0)
            continue; // ended meanwhile
        ProcessEntry process;
        process.id = static_cast<std::uint32_t>(id);
        process.sessionId = info.st_uid == self ? ConsoleSession::kHostConsoleSession : 0;
        process.imagePath = hostImagePath(folder);
        process.imageName = hostImageName(folder, process.imagePath);
        processes.push_back(std::move(process));
    }
    closedir(proc);
    return processes;
}

bool ProcessList::systemTerminate(std::uint32_t id, std::uint32_t /*exitCode*/, std::string& error)
{
    // kill() reads 0 as the caller's own process group and negative numbers as groups, so ids that
    // would turn into either are refused first.
    if (id == 0 || id > static_cast<std::uint32_t>(INT_MAX) || kill(static_cast<pid_t>(id), SIGKILL) != 0) {
        error = "kill " + std::to_string(id) + ": " + std::strerror(id == 0 ? EINVAL : errno);
        return false;
    }
    return true;
}

} // namespace platform
