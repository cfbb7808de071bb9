#include "platform/SystemLauncher.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string_view>
#include <vector>

extern char** environ;

namespace platform {
namespace {

void reportErrno(int fd, int error)
{
    // The parent reads the number; a short write leaves it with "started".
    [[maybe_unused]] const ssize_t written = write(fd, &error, sizeof error);
}

// Starts program with the arguments in workingFolder and lets it go: an intermediate child
// starts it and ends at once, so the program is nobody's child here (no zombie is left) and
// runs in a session of its own. A pipe that closes on exec tells whether the exec worked.
// Between fork and exec only async-signal-safe calls are made.
LaunchResult spawnDetached(const std::string& program, const std::vector<std::string>& arguments,
                           const std::string& workingFolder)
{
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return LaunchResult{false, std::string("pipe: ") + std::strerror(errno)};

    const pid_t child = fork();
    if (child < 0) {
        const int error = errno;
        close(fds[0]);
        close(fds[1]);
        return LaunchResult{false, std::string("fork: ") + std::strerror(error)};
    }
    if (child == 0) {
        close(fds[0]);
        setsid();
        if (!workingFolder.empty() && chdir(workingFolder.c_str()) != 0) {
            reportErrno(fds[1], errno);
            _exit(1);
        }
        const pid_t launched = fork();
        if (launched == 0) {
            execve(program.c_str(), argv.data(), environ);
            reportErrno(fds[1], errno);
            _exit(127);
        }
        if (launched < 0)
            reportErrno(fds[1], errno);
        _exit(0);
    }

    close(fds[1]);
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t got = 0;
    do {
        got = read(fds[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    close(fds[0]);
    if (got == static_cast<ssize_t>(sizeof error))
        return LaunchResult{false, "cannot start " + program + ": " + std::strerror(error)};
    return LaunchResult{true, {}};
}

// The first executable "name" in the folders of PATH; empty when there is none.
std::string findInPath(std::string_view name)
{
    const char* path = std::getenv("PATH");
    if (!path)
        return {};
    std::string_view folders(path);
    while (!folders.empty()) {
        const std::size_t end = folders.find(':');
        const std::string_view folder = folders.substr(0, end);
        folders = end == std::string_view::npos ? std::string_view() : folders.substr(end + 1);
        if (folder.empty())
            continue;
        std::string candidate(folder);
        candidate += '/';
        candidate += name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

} // namespace

LaunchResult SystemLauncher::startDetached(const std::string& program, const std::string& workingFolder)
{
    return spawnDetached(program, {}, workingFolder);
}

LaunchResult SystemLauncher::openWithDefaultHandler(const std::string& target)
{
    const std::string opener = findInPath("xdg-open");
    if (opener.empty())
        return LaunchResult{false, "xdg-open is not installed: cannot open " + target};
    return spawnDetached(opener, {target}, {});
}

LaunchResult SystemLauncher::openOnScreenKeyboard()
{
    return LaunchResult{false, "this system has no on-screen keyboard to open"};
}

} // namespace platform
