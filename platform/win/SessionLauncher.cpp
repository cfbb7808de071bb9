/*
 * Starts a program on the interactive desktop of a given session, either as that session's user or
 * under this process's own account, and returns a LaunchedProcess to wait for it or end it.
 * systemStart gets a primary token from primaryTokenFor, adds the environment and command line,
 * and hands the process handle and id to the result. A failure comes back as an invalid
 * LaunchedProcess with the reason in error.
 */
#include "platform/SessionLauncher.h"

#include "platform/win/CommandLine.h"
#include "platform/win/WinHandle.h"
#include "platform/win/WinText.h"

#include <windows.h>

#include <userenv.h>
#include <optional>
#include <wtsapi32.h>

namespace platform {

struct LaunchedProcess::Impl {
    WinHandle process;
    DWORD id = 0;
};

LaunchedProcess::LaunchedProcess() = default;
LaunchedProcess::LaunchedProcess(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
// The unique_ptr can destroy an Impl just where that type is complete, so the destructor and the
// moves are defined after it.
LaunchedProcess::~LaunchedProcess() = default;
LaunchedProcess::LaunchedProcess(LaunchedProcess&& other) noexcept = default;
LaunchedProcess& LaunchedProcess::operator=(LaunchedProcess&& other) noexcept = default;

// False for a default, closed or moved-from object; the methods below check this before they touch
// the handle.
bool LaunchedProcess::isValid() const
{
    return d && d->process;
}

std::uint32_t LaunchedProcess::id() const
{
    return isValid() ? d->id : 0;
}

bool LaunchedProcess::terminate(std::uint32_t exitCode)
{
    return isValid() && TerminateProcess(d->process.get(), exitCode);
}

// False can mean a timeout or an invalid object, so it does not prove that the program still runs.
bool LaunchedProcess::waitForExit(std::uint32_t timeoutMs)
{
    return isValid() && WaitForSingleObject(d->process.get(), timeoutMs) == WAIT_OBJECT_0;
}

// Gives up the handle; the program itself keeps running.
void LaunchedProcess::close()
{
    d.reset();
}

namespace {

// The environment block of a token, freed with the object.
class EnvironmentBlock {
public:
    explicit EnvironmentBlock(HANDLE token)
    {
        if (!CreateEnvironmentBlock(&m_block, token, FALSE))
            m_block = nullptr;
    }
    ~EnvironmentBlock()
    {
        if (m_block)
            DestroyEnvironmentBlock(m_block);
    }
    EnvironmentBlock(const EnvironmentBlock&) = delete;
    EnvironmentBlock& operator=(const EnvironmentBlock&) = delete;
    void* get() const { return m_block; }

private:
    void* m_block = nullptr;
};

// A primary token for the new program: the console user's, or this process's own moved into
// the session.
WinHandle primaryTokenFor(LaunchToken kind, DWORD sessionId, std::string& error)
{
    HANDLE source = nullptr;
    if (kind == LaunchToken::ConsoleUser) {
        if (!WTSQueryUserToken(sessionId, &source)) {
            error = "WTSQueryUserToken: " + WinText::lastErrorText();
            return {};
        }
    } else if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ALL_ACCESS, &source)) {
        error = "OpenProcessToken: " + WinText::lastErrorText();
        return {};
    }
    WinHandle sourceToken(source);
    HANDLE duplicate = nullptr;
    // The session is changed on a copy, because the token opened for the service is the one this
    // process itself runs with.
    if (!DuplicateTokenEx(sourceToken.get(), TOKEN_ALL_ACCESS, nullptr, SecurityIdentification, TokenPrimary,
                          &duplicate)) {
        error = "DuplicateTokenEx: " + WinText::lastErrorText();
        return {};
    }
    WinHandle primary(duplicate);
    // A token from WTSQueryUserToken already belongs to the session, so just the service's copy is
    // moved.
    if (kind == LaunchToken::Service
        && !SetTokenInformation(primary.get(), TokenSessionId, &sessionId, sizeof sessionId)) {
        error = "SetTokenInformation(TokenSessionId): " + WinText::lastErrorText();
        return {};
    }
    return primary;
}

} // namespace

LaunchedProcess SessionLauncher::systemStart(const std::string& program, const std::string& commandLine,
                                             LaunchToken token, std::uint32_t sessionId, std::string& error)
{
    WinHandle primary = primaryTokenFor(token, sessionId, error);
    if (!primary)
        return {};
    // The console user's program gets that user's environment; the service's keeps its own.
    std::optional<EnvironmentBlock> userEnvironment;
    if (token == LaunchToken::ConsoleUser)
        userEnvironment.emplace(primary.get());
    // A null environment, also after a failed CreateEnvironmentBlock, gives the program this
    // process's environment.
    void* environment = userEnvironment ? userEnvironment->get() : nullptr;
    const std::wstring path = WinText::toWidePath(program);
    // The quoted path first, so that a path with blanks is never read as a shorter program.
    std::wstring line = CommandLine::build(path, {});
    // Appended as it stands, so the caller must quote arguments with blanks, as in --name "a b".
    if (!commandLine.empty())
        line += L" " + WinText::toWide(commandLine);
    std::wstring desktop = L"winsta0\\default";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.lpDesktop = desktop.data();
    PROCESS_INFORMATION info{};
    DWORD flags = NORMAL_PRIORITY_CLASS;
    // The block from CreateEnvironmentBlock is Unicode; without this flag it would be taken for
    // ANSI text.
    if (environment)
        flags |= CREATE_UNICODE_ENVIRONMENT;
    if (!CreateProcessAsUserW(primary.get(), path.c_str(), line.data(), nullptr, nullptr, FALSE, flags,
                              environment, nullptr, &startup, &info)) {
        error = "CreateProcessAsUser " + program + ": " + WinText::lastErrorText();
        return {};
    }
    // The thread handle is not needed, and closing it does not stop the program.
    CloseHandle(info.hThread);
    auto impl = std::make_unique<LaunchedProcess::Impl>();
    impl->process = WinHandle(info.hProcess);
    impl->id = info.dwProcessId;
    return LaunchedProcess(std::move(impl));
}

} // namespace platform
