#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class ServiceState : std::uint32_t {
    Stopped = 1,
    StartPending = 2,
    StopPending = 3,
    Running = 4,
    ContinuePending = 5,
    PausePending = 6,
    Paused = 7
};

enum class ServiceStart : std::uint32_t { Automatic = 2, Demand = 3, Disabled = 4 };
enum class ServiceErrorControl : std::uint32_t { Ignore = 0, Normal = 1 };

// Control codes a service's handler receives, and the bits of the controls it accepts.
struct ServiceControlCode {
    static constexpr std::uint32_t Stop = 1;
    static constexpr std::uint32_t Pause = 2;
    static constexpr std::uint32_t Continue = 3;
    static constexpr std::uint32_t Interrogate = 4;
    static constexpr std::uint32_t Shutdown = 5;
    static constexpr std::uint32_t SessionChange = 0x0E;
};
struct ServiceAccept {
    static constexpr std::uint32_t Stop = 0x01;
    static constexpr std::uint32_t PauseContinue = 0x02;
    static constexpr std::uint32_t Shutdown = 0x04;
    static constexpr std::uint32_t SessionChange = 0x80;
};
// The event types of ServiceControlCode::SessionChange that this system looks at.
struct SessionChangeReason {
    static constexpr std::uint32_t ConsoleConnect = 1;
    static constexpr std::uint32_t SessionLogon = 5;
};

// How a service is registered. binaryPath is the program's absolute path (quoted when
// registered); the account is always LocalSystem.
struct ServiceConfig {
    static constexpr std::uint32_t kOwnProcessInteractive = 0x110;

    std::string name;
    std::string displayName;
    std::string description;
    std::string binaryPath;
    std::uint32_t type = kOwnProcessInteractive;
    ServiceStart start = ServiceStart::Automatic;
    ServiceErrorControl errorControl = ServiceErrorControl::Ignore;
    bool operator==(const ServiceConfig&) const = default;
};

// The service control manager: the manager's side (install, configure, start, control, query,
// delete) and the service's own side (the dispatcher, the control handler, status reports).
//
// On Windows the real manager (OpenSCManagerW, CreateServiceW, StartServiceCtrlDispatcherW,
// RegisterServiceCtrlHandlerExW, SetServiceStatus). The host has no service manager: a table in
// the process stands in for it, control() calls the handler registered in this process,
// runDispatcher() reports that the program was not started as a service and start() fails.
class ServiceControl {
public:
    // dwControl, dwEventType, and for a session change the session's id (else 0).
    using Handler = std::function<void(std::uint32_t control, std::uint32_t eventType, std::uint32_t sessionId)>;

    static bool install(const ServiceConfig& config, std::string* error = nullptr);
    static bool exists(const std::string& name);
    // Changes type, start, error control, display name and description; the rest stays.
    static bool configure(const ServiceConfig& config, std::string* error = nullptr);
    static std::optional<ServiceConfig> queryConfig(const std::string& name, std::string* error = nullptr);
    static bool start(const std::string& name, std::string* error = nullptr);
    static bool control(const std::string& name, std::uint32_t code, std::string* error = nullptr);
    static std::optional<ServiceState> query(const std::string& name, std::string* error = nullptr);
    static bool remove(const std::string& name, std::string* error = nullptr);

    // Connects the process to the manager and runs serviceMain on the manager's thread; returns
    // when it has returned. false at once when the process was not started as a service.
    static bool runDispatcher(const std::string& name, std::function<void()> serviceMain,
                              std::string* error = nullptr);
    // From serviceMain: the handler of the controls of this service.
    static bool registerHandler(const std::string& name, Handler handler, std::string* error = nullptr);
    // Reports this service's state and the controls it accepts (ServiceAccept bits).
    static bool setStatus(ServiceState state, std::uint32_t acceptedControls, std::uint32_t exitCode = 0);

    // Host tests: every state reported with setStatus, in order; the table emptied.
    static std::vector<ServiceState> reportedStatesForTesting();
    static void resetForTesting();
    // Both systems: called on the reporting thread with every state setStatus reports, once it
    // is reported (a control that arrives the moment a state is known); empty: none.
    static void setStatusObserverForTesting(std::function<void(ServiceState)> observer);

private:
    static void notifyStatusObserver(ServiceState state);
};

} // namespace platform
