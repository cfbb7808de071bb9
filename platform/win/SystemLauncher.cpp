#include "platform/SystemLauncher.h"

#include "platform/FsRedirectionScope.h"
#include "platform/win/CommandLine.h"
#include "platform/win/WinText.h"

#include <windows.h>

#include <objbase.h>
#include <shellapi.h>

#include <cstdint>

namespace platform {
namespace {

// ShellExecuteW may hand the work to shell extensions that need COM on the calling thread.
class ComForShell {
public:
    ComForShell()
        : m_initialised(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)))
    {
    }
    ~ComForShell()
    {
        if (m_initialised)
            CoUninitialize();
    }
    ComForShell(const ComForShell&) = delete;
    ComForShell& operator=(const ComForShell&) = delete;

private:
    bool m_initialised;
};

LaunchResult shellOpen(const std::wstring& file)
{
    ComForShell com;
    const auto result = reinterpret_cast<std::intptr_t>(
        ShellExecuteW(nullptr, L"open", file.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    // Values up to 32 are errors.
    if (result > 32)
        return LaunchResult{true, {}};
    return LaunchResult{false, "ShellExecute " + WinText::toUtf8(file) + ": "
                                   + WinText::errorText(static_cast<std::uint32_t>(result))};
}

} // namespace

LaunchResult SystemLauncher::startDetached(const std::string& program, const std::string& workingFolder)
{
    const std::wstring path = WinText::toWidePath(program);
    const std::wstring folder = WinText::toWidePath(workingFolder);
    // CreateProcessW may write to the command line buffer.
    std::wstring commandLine = CommandLine::build(path, {});
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    // A console program gets a console of its own, as when started from the desktop.
    if (!CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup, &info))
        return LaunchResult{false, "cannot start " + program + ": " + WinText::lastErrorText()};
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return LaunchResult{true, {}};
}

LaunchResult SystemLauncher::openWithDefaultHandler(const std::string& target)
{
    return shellOpen(WinText::toWide(target));
}

LaunchResult SystemLauncher::openOnScreenKeyboard()
{
    FsRedirectionScope redirection;
    return shellOpen(L"osk.exe");
}

} // namespace platform
