/*
 * Handles Windows services from both sides: it installs, configures, queries, controls and removes
 * a service by name, and it runs the service's own process. The first group opens manager and
 * service handles for each call, with the access that call needs, and keeps nothing afterwards.
 * The running side shares one ServiceSide behind a mutex: runDispatcher stores the main function
 * and blocks, Windows calls serviceMainEntry on another thread, and registerHandler must succeed
 * there before setStatus can report anything.
 */
#include "platform/ServiceControl.h"

#include "platform/win/CommandLine.h"
#include "platform/win/WinText.h"

#include <windows.h>

#include <mutex>
#include <vector>

namespace platform {
namespace {

// Closes a service manager or service handle.
class ScHandle {
public:
    explicit ScHandle(SC_HANDLE handle = nullptr) : m_handle(handle) {}
    ~ScHandle()
    {
        if (m_handle)
            CloseServiceHandle(m_handle);
    }
    ScHandle(const ScHandle&) = delete;
    ScHandle& operator=(const ScHandle&) = delete;
    void reset(SC_HANDLE handle)
    {
        if (m_handle)
            CloseServiceHandle(m_handle);
        m_handle = handle;
    }
    SC_HANDLE get() const { return m_handle; }
    explicit operator bool() const { return m_handle != nullptr; }

private:
    SC_HANDLE m_handle;
};

// Returns false in each case, so callers can return its result directly. It must come right after
// the failing call, before another Windows call, such as closing a handle, replaces the last
// error. A null error drops the text.
bool failed(std::string* error, const char* call)
{
    if (error)
        *error = std::string(call) + ": " + WinText::lastErrorText();
    return false;
}

// The service, opened with access through a manager opened with managerAccess.
struct OpenedService {
    // Declared first so that it is destroyed last: the service handle closes before its manager.
    ScHandle manager;
    ScHandle service;
};

bool openService(const std::string& name, DWORD managerAccess, DWORD serviceAccess, OpenedService& opened,
                 std::string* error)
{
    opened.manager.reset(OpenSCManagerW(nullptr, nullptr, managerAccess));
    if (!opened.manager)
        return failed(error, "OpenSCManager");
    const std::wstring wideName = WinText::toWide(name);
    opened.service.reset(OpenServiceW(opened.manager.get(), wideName.c_str(), serviceAccess));
    if (!opened.service)
        return failed(error, "OpenService");
    return true;
}

bool setDescription(SC_HANDLE service, const std::string& description, std::string* error)
{
    std::wstring text = WinText::toWide(description);
    SERVICE_DESCRIPTIONW info{text.data()};
    if (!ChangeServiceConfig2W(service, SERVICE_CONFIG_DESCRIPTION, &info))
        return failed(error, "ChangeServiceConfig2");
    return true;
}

// The running service's side: one service per process.
struct ServiceSide {
    std::mutex mutex;
    // Kept here because the service table points into it for as long as the dispatcher runs.
    std::wstring name;
    std::function<void()> main;
    ServiceControl::Handler handler;
    SERVICE_STATUS_HANDLE statusHandle = nullptr;
    DWORD checkPoint = 0;
};

ServiceSide& serviceSide()
{
    static ServiceSide side;
    return side;
}

DWORD WINAPI controlHandler(DWORD control, DWORD eventType, LPVOID eventData, LPVOID /*context*/)
{
    ServiceControl::Handler handler;
    {
        ServiceSide& side = serviceSide();
        std::lock_guard lock(side.mutex);
        // The copy lets the handler run without the lock. Called under it, a handler that used
        // setStatus would deadlock on the mutex its own thread holds.
        handler = side.handler;
    }
    DWORD sessionId = 0;
    // Session changes are the one control whose event data is read here; for the others the
    // handler gets session 0.
    if (control == SERVICE_CONTROL_SESSIONCHANGE && eventData)
        sessionId = static_cast<const WTSSESSION_NOTIFICATION*>(eventData)->dwSessionId;
    if (handler)
        handler(control, eventType, sessionId);
    return NO_ERROR;
}

void WINAPI serviceMainEntry(DWORD /*argc*/, LPWSTR* /*argv*/)
{
    std::function<void()> main;
    {
        ServiceSide& side = serviceSide();
        std::lock_guard lock(side.mutex);
        // Copied out for the same reason as in controlHandler: registerHandler and setStatus take
        // this mutex while the service's main function is still running.
        main = side.main;
    }
    if (main)
        main();
}

} // namespace

bool ServiceControl::install(const ServiceConfig& config, std::string* error)
{
    ScHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CREATE_SERVICE));
    if (!manager)
        return failed(error, "OpenSCManager");
    const std::wstring name = WinText::toWide(config.name);
    const std::wstring display = WinText::toWide(config.displayName);
    // The path is quoted, since Windows could read an unquoted C:\My App\a.exe as C:\My.exe.
    const std::wstring binary = CommandLine::build(WinText::toWide(config.binaryPath), {});
    ScHandle service(CreateServiceW(manager.get(), name.c_str(), display.c_str(), SERVICE_ALL_ACCESS, config.type,
                                    static_cast<DWORD>(config.start), static_cast<DWORD>(config.errorControl),
                                    binary.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr));
    if (!service)
        return failed(error, "CreateService");
    // A new service has no description, so an empty one needs no call. If setting it fails,
    // install returns false although the service has been created.
    return config.description.empty() || setDescription(service.get(), config.description, error);
}

bool ServiceControl::exists(const std::string& name)
{
    OpenedService opened;
    // False covers every failure to open the service, refused access as well as a missing service.
    return openService(name, SC_MANAGER_CONNECT, SERVICE_QUERY_CONFIG, opened, nullptr);
}

bool ServiceControl::configure(const ServiceConfig& config, std::string* error)
{
    OpenedService opened;
    if (!openService(config.name, SC_MANAGER_CREATE_SERVICE, SERVICE_CHANGE_CONFIG, opened, error))
        return false;
    const std::wstring display = WinText::toWide(config.displayName);
    // A null argument leaves that setting unchanged, so config.binaryPath has no effect here. An
    // empty description, unlike in install, is passed on and clears the old one.
    if (!ChangeServiceConfigW(opened.service.get(), config.type, static_cast<DWORD>(config.start),
                              static_cast<DWORD>(config.errorControl), nullptr, nullptr, nullptr, nullptr, nullptr,
                              nullptr, display.c_str()))
        return failed(error, "ChangeServiceConfig");
    return setDescription(opened.service.get(), config.description, error);
}

std::optional<ServiceConfig> ServiceControl::queryConfig(const std::string& name, std::string* error)
{
    OpenedService opened;
    if (!openService(name, SC_MANAGER_CONNECT, SERVICE_QUERY_CONFIG, opened, error))
        return std::nullopt;
    DWORD needed = 0;
    // This call is expected to fail and just fills needed with the buffer size, which covers the
    // structure and the strings behind it.
    QueryServiceConfigW(opened.service.get(), nullptr, 0, &needed);
    std::vector<unsigned char> buffer(needed ? needed : sizeof(QUERY_SERVICE_CONFIGW));
    auto* info = reinterpret_cast<QUERY_SERVICE_CONFIGW*>(buffer.data());
    if (!QueryServiceConfigW(opened.service.get(), info, static_cast<DWORD>(buffer.size()), &needed)) {
        failed(error, "QueryServiceConfig");
        return std::nullopt;
    }
    ServiceConfig config;
    config.name = name;
    // The pointers lead into buffer, so the texts are converted while it lives. The binaryPath
    // read below is the stored command line, which install wrote through CommandLine::build, and
    // not the bare path.
    config.displayName = info->lpDisplayName ? WinText::toUtf8(info->lpDisplayName) : std::string();
    config.binaryPath = info->lpBinaryPathName ? WinText::toUtf8(info->lpBinaryPathName) : std::string();
    config.type = info->dwServiceType;
    config.start = static_cast<ServiceStart>(info->dwStartType);
    config.errorControl = static_cast<ServiceErrorControl>(info->dwErrorControl);
    needed = 0;
    // The description is optional: when it is not set or cannot be read, the configuration is
    // returned with an empty one.
    QueryServiceConfig2W(opened.service.get(), SERVICE_CONFIG_DESCRIPTION, nullptr, 0, &needed);
    if (needed) {
        std::vector<unsigned char> description(needed);
        if (QueryServiceConfig2W(opened.service.get(), SERVICE_CONFIG_DESCRIPTION, description.data(), needed,
                                 &needed)) {
            const auto* text = reinterpret_cast<SERVICE_DESCRIPTIONW*>(description.data());
            if (text->lpDescription)
                config.description = WinText::toUtf8(text->lpDescription);
        }
    }
    return config;
}

bool ServiceControl::start(const std::string& name, std::string* error)
{
    OpenedService opened;
    if (!openService(name, SC_MANAGER_CONNECT, SERVICE_START, opened, error))
        return false;
    // Success means that the start was requested; the service may still be StartPending, which
    // query can tell.
    if (!StartServiceW(opened.service.get(), 0, nullptr))
        return failed(error, "StartService");
    return true;
}

bool ServiceControl::control(const std::string& name, std::uint32_t code, std::string* error)
{
    // Asking for just one right lets a caller that may stop the service, but not pause it, send
    // Stop.
    const DWORD access = code == ServiceControlCode::Stop ? SERVICE_STOP
                         : code == ServiceControlCode::Interrogate ? SERVICE_INTERROGATE
                                                                  : SERVICE_PAUSE_CONTINUE;
    OpenedService opened;
    if (!openService(name, SC_MANAGER_CONNECT, access, opened, error))
        return false;
    SERVICE_STATUS status{};
    if (!ControlService(opened.service.get(), code, &status))
        return failed(error, "ControlService");
    return true;
}

std::optional<ServiceState> ServiceControl::query(const std::string& name, std::string* error)
{
    OpenedService opened;
    if (!openService(name, SC_MANAGER_CONNECT, SERVICE_QUERY_STATUS, opened, error))
        return std::nullopt;
    SERVICE_STATUS status{};
    if (!QueryServiceStatus(opened.service.get(), &status)) {
        failed(error, "QueryServiceStatus");
        return std::nullopt;
    }
    return static_cast<ServiceState>(status.dwCurrentState);
}

bool ServiceControl::remove(const std::string& name, std::string* error)
{
    OpenedService opened;
    if (!openService(name, SC_MANAGER_CONNECT, DELETE, opened, error))
        return false;
    // Windows marks the service for deletion and removes it once it has stopped and the last open
    // handle to it is closed.
    if (!DeleteService(opened.service.get()))
        return failed(error, "DeleteService");
    return true;
}

bool ServiceControl::runDispatcher(const std::string& name, std::function<void()> serviceMain, std::string* error)
{
    ServiceSide& side = serviceSide();
    {
        // The lock must end before the dispatcher starts, because that call blocks until the
        // service has stopped, while serviceMainEntry needs the same mutex.
        std::lock_guard lock(side.mutex);
        side.name = WinText::toWide(name);
        side.main = std::move(serviceMain);
    }
    // The null pair marks the end of the table. The call below fails in a process that Windows did
    // not start as a service.
    SERVICE_TABLE_ENTRYW table[] = {{side.name.data(), serviceMainEntry}, {nullptr, nullptr}};
    if (!StartServiceCtrlDispatcherW(table))
        return failed(error, "StartServiceCtrlDispatcher");
    return true;
}

bool ServiceControl::registerHandler(const std::string& name, Handler handler, std::string* error)
{
    ServiceSide& side = serviceSide();
    std::lock_guard lock(side.mutex);
    // Stored before registration, so that a control arriving at once finds its handler;
    // controlHandler waits until the lock is released.
    side.handler = std::move(handler);
    const std::wstring wideName = WinText::toWide(name);
    side.statusHandle = RegisterServiceCtrlHandlerExW(wideName.c_str(), controlHandler, nullptr);
    if (!side.statusHandle)
        return failed(error, "RegisterServiceCtrlHandlerEx");
    return true;
}

namespace {

// SetServiceStatus for setStatus.
bool reportStatus(ServiceState state, std::uint32_t acceptedControls, std::uint32_t exitCode)
{
    ServiceSide& side = serviceSide();
    std::lock_guard lock(side.mutex);
    if (!side.statusHandle)
        return false;
    SERVICE_STATUS status{};
    status.dwServiceType = ServiceConfig::kOwnProcessInteractive;
    status.dwCurrentState = static_cast<DWORD>(state);
    const bool pending = state == ServiceState::StartPending || state == ServiceState::StopPending
                         || state == ServiceState::ContinuePending || state == ServiceState::PausePending;
    // A starting service accepts no controls, whatever the caller asked for.
    status.dwControlsAccepted = state == ServiceState::StartPending ? 0 : acceptedControls;
    status.dwWin32ExitCode = exitCode;
    // A rising check point shows Windows that a slow change is making progress. StartPending
    // twice, Running, then StopPending report 1, 2, 0 and 1, as a state that is not pending resets
    // the count below.
    status.dwCheckPoint = pending ? ++side.checkPoint : 0;
    status.dwWaitHint = pending ? 3000 : 0;
    if (!pending)
        side.checkPoint = 0;
    return SetServiceStatus(side.statusHandle, &status);
}

} // namespace

bool ServiceControl::setStatus(ServiceState state, std::uint32_t acceptedControls, std::uint32_t exitCode)
{
    // The mutex is free again when the observer is told, and the observer hears of the state even
    // if reporting it failed.
    const bool reported = reportStatus(state, acceptedControls, exitCode);
    notifyStatusObserver(state);
    return reported;
}

std::vector<ServiceState> ServiceControl::reportedStatesForTesting()
{
    return {};
}

void ServiceControl::resetForTesting()
{
    // Replaces the observer with an empty one; the contents of ServiceSide stay as they are.
    setStatusObserverForTesting({});
}

} // namespace platform
