/*
 * Runs child programs through posix_spawn and follows each one in an Impl that holds the pid, the
 * exit state and the last error text. A failed start still yields an object: its pid stays -1,
 * which isValid() reports and errorText() explains. waitForExit() collects the child and stores
 * its exit code, and later calls to it or to terminate() look at that stored state before they
 * touch the pid.
 */
#include "platform/Process.h"

#include "platform/SystemClock.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <limits.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform {

struct Process::Impl {
    pid_t pid = -1;
    bool exited = false;
    int exitCode = -1;
    std::string error;

    ~Impl()
    {
        // Collect a child that has already ended; a running one goes on by itself.
        if (pid > 0 && !exited)
            waitpid(pid, nullptr, WNOHANG);
    }
};

Process::Process() = default;
Process::Process(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
Process::~Process() = default;
Process::Process(Process&& other) noexcept = default;
Process& Process::operator=(Process&& other) noexcept = default;

Process Process::start(const std::string& program, const std::vector<std::string>& arguments)
{
    auto impl = std::make_unique<Impl>();
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t pid = -1;
    // posix_spawn returns the error number itself instead of setting errno, and it does not search
    // PATH for the program.
    const int rc = posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0)
        impl->error = std::string("posix_spawn: ") + std::strerror(rc);
    else
        impl->pid = pid;
    return Process(std::move(impl));
}

bool Process::isValid() const
{
    return d && d->pid > 0;
}

std::uint32_t Process::id() const
{
    return isValid() ? static_cast<std::uint32_t>(d->pid) : 0;
}

const std::string& Process::errorText() const
{
    static const std::string invalid = "invalid process";
    return d ? d->error : invalid;
}

std::optional<int> Process::waitForExit(std::uint32_t timeoutMs)
{
    if (!isValid())
        return std::nullopt;
    // A collected pid may be given to another process, so the stored code answers and waitpid is
    // not called again.
    if (d->exited)
        return d->exitCode;
    const std::uint64_t start = SystemClock::tickCount64();
    std::uint32_t pauseMs = 1;
    for (;;) {
        int status = 0;
        const pid_t rc = waitpid(d->pid, &status, timeoutMs == kWaitForever ? 0 : WNOHANG);
        if (rc == d->pid) {
            d->exited = true;
            // A child ended by a signal reports 128 plus the signal number: SIGKILL (9) gives 137.
            d->exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return d->exitCode;
        }
        if (rc < 0 && errno != EINTR) {
            d->error = std::string("waitpid: ") + std::strerror(errno);
            return std::nullopt;
        }
        // Checked only after a waitpid, so a timeout of 0 still polls the child once.
        if (timeoutMs != kWaitForever && SystemClock::tickCount64() - start >= timeoutMs)
            return std::nullopt;
        if (rc == 0) {
            SystemClock::sleepMs(pauseMs);
            // The pause grows 1, 2, 4, 8, 16 ms and then stays at 16.
            pauseMs = pauseMs < 16 ? pauseMs * 2 : pauseMs;
        }
    }
}

bool Process::terminate()
{
    if (!isValid() || d->exited)
        return false;
    return kill(d->pid, SIGKILL) == 0;
}

std::uint32_t Process::currentId()
{
    return static_cast<std::uint32_t>(getpid());
}

std::string Process::currentExecutablePath()
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return {};
    return std::string(path, static_cast<std::size_t>(length));
}

} // namespace platform
