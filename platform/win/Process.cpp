/*
 * Starts a program and keeps its process handle for waiting, reading the exit code and
 * terminating; it also reports this process's own id and path. start() returns an object in every
 * case, with an error text instead of a handle when the launch failed. Destroying a Process does
 * not terminate the program.
 */
#include "platform/Process.h"

#include "platform/win/CommandLine.h"
#include "platform/win/WinHandle.h"
#include "platform/win/WinText.h"

#include <windows.h>

namespace platform {

struct Process::Impl {
    WinHandle process;
    std::uint32_t id = 0;
    std::string error;
};

Process::Process() = default;
Process::Process(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
Process::~Process() = default;
Process::Process(Process&& other) noexcept = default;
Process& Process::operator=(Process&& other) noexcept = default;

Process Process::start(const std::string& program, const std::vector<std::string>& arguments)
{
    auto impl = std::make_unique<Impl>();
    if (program.empty()) {
        impl->error = "no program to start";
        return Process(std::move(impl));
    }
    std::vector<std::wstring> wideArguments;
    wideArguments.reserve(arguments.size());
    for (const std::string& argument : arguments)
        wideArguments.push_back(WinText::toWide(argument));
    // CreateProcessW may write to the command line buffer.
    std::wstring commandLine = CommandLine::build(WinText::toWide(program), wideArguments);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    // With no separate application name, Windows takes the program from the start of the command
    // line and searches for it if it has no directory. The child inherits no handles, but gets
    // this process's environment and current directory.
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &info)) {
        impl->error = WinText::lastErrorText();
        return Process(std::move(impl));
    }
    // Both returned handles are ours to close; the thread's is not needed, and closing it does not
    // stop the thread.
    CloseHandle(info.hThread);
    impl->process = WinHandle(info.hProcess);
    impl->id = info.dwProcessId;
    return Process(std::move(impl));
}

bool Process::isValid() const
{
    return d && d->process;
}

std::uint32_t Process::id() const
{
    return isValid() ? d->id : 0;
}

const std::string& Process::errorText() const
{
    static const std::string invalid = "invalid process";
    return d ? d->error : invalid;
}

std::optional<int> Process::waitForExit(std::uint32_t timeoutMs)
{
    // A timeout and a failed wait both give nullopt. After a timeout the call can be repeated, and
    // 0 only asks whether the process has ended.
    if (!isValid() || WaitForSingleObject(d->process.get(), timeoutMs) != WAIT_OBJECT_0)
        return std::nullopt;
    DWORD code = 0;
    if (!GetExitCodeProcess(d->process.get(), &code))
        return std::nullopt;
    // Large codes turn negative: 0xC0000005 comes back as -1073741819.
    return static_cast<int>(code);
}

bool Process::terminate()
{
    // The process ends with exit code 1. This returns without waiting for that, so use
    // waitForExit() to know that it is gone.
    return isValid() && TerminateProcess(d->process.get(), 1);
}

std::uint32_t Process::currentId()
{
    return GetCurrentProcessId();
}

std::string Process::currentExecutablePath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        // A path that does not fit is cut and fills the whole buffer, so only a shorter length
        // proves it complete. The buffer doubles from 260 up to 33280 units, and the search gives
        // up if even that is too small.
        if (length < path.size()) {
            path.resize(length);
            return WinText::toUtf8(path);
        }
        if (path.size() >= 32768)
            return {};
        path.resize(path.size() * 2);
    }
}

} // namespace platform
