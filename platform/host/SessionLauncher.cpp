/*
 * Starts a program as an ordinary child process and wraps it in a movable handle. systemStart()
 * hands back either a handle with a running process or an empty one with the error text set. The
 * handle's methods first check isValid(), so an empty, closed or moved-from handle answers 0 or
 * false.
 */
#include "platform/SessionLauncher.h"

#include "platform/ConsoleUser.h"
#include "platform/Process.h"


namespace platform {

struct LaunchedProcess::Impl {
    Process process;
};

LaunchedProcess::LaunchedProcess() = default;
LaunchedProcess::LaunchedProcess(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
// Defaulted here, where Impl is complete, because unique_ptr needs the full type to delete it.
LaunchedProcess::~LaunchedProcess() = default;
LaunchedProcess::LaunchedProcess(LaunchedProcess&& other) noexcept = default;
LaunchedProcess& LaunchedProcess::operator=(LaunchedProcess&& other) noexcept = default;

bool LaunchedProcess::isValid() const
{
    return d && d->process.isValid();
}

std::uint32_t LaunchedProcess::id() const
{
    return isValid() ? d->process.id() : 0;
}

bool LaunchedProcess::terminate(std::uint32_t /*exitCode*/)
{
    return isValid() && d->process.terminate();
}

bool LaunchedProcess::waitForExit(std::uint32_t timeoutMs)
{
    // An empty result from the wait counts as not exited.
    return isValid() && d->process.waitForExit(timeoutMs).has_value();
}

void LaunchedProcess::close()
{
    d.reset();
}

LaunchedProcess SessionLauncher::systemStart(const std::string& program, const std::string& commandLine,
                                             LaunchToken token, std::uint32_t /*sessionId*/, std::string& error)
{
    // The token only decides whether a console user must be present; it is not passed on to the
    // process start.
    if (token == LaunchToken::ConsoleUser && ConsoleUser::sid().empty()) {
        error = "no user is logged on at the console";
        return {};
    }
    std::vector<std::string> arguments;
    // An empty command line adds no argument, rather than one empty argument.
    if (!commandLine.empty())
        arguments.push_back(commandLine);
    auto impl = std::make_unique<LaunchedProcess::Impl>();
    impl->process = Process::start(program, arguments);
    if (!impl->process.isValid()) {
        error = impl->process.errorText();
        return {};
    }
    return LaunchedProcess(std::move(impl));
}

} // namespace platform
