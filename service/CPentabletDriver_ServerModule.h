#pragma once

// The Windows service StyloraService: at start it creates its four named events, starts its
// worker, starts the session agent in the console session and ends copies of the main program
// in other sessions; the worker then serves the events (Wintab library exchange, starting the
// main program, the termination pass) until the stop.
//
// The frame (ServiceProgram, platform::ServiceControl) calls PreMessageLoop, RunMessageLoop and
// PostMessageLoop on the main thread and Handler on the control dispatcher's thread. On the host
// a test or runner calls them itself.
//
// The start reports RUNNING only when it is done (events, worker, session agent, termination
// pass); a stop that comes while it runs waits for it. The stop sets the stop flag and a stop
// event that the worker also waits on, waits for the worker (at most kStopPatienceMs) and only
// then ends every program the service started and waits for them to be gone, so a library copy
// in progress is never cut off by the stop, no program outlives it and nothing is started
// after it. The session agent is started again when
// another user comes to the console (a console connect, or a logon in the console session): its
// objects admit only the console user.

#include "service/ConsoleLaunch.h"
#include "service/ServiceLog.h"
#include "service/WintabSwap.h"

#include "platform/NamedEvent.h"
#include "platform/ServiceControl.h"
#include "platform/ServiceEventNames.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

// A COM-style result: 0 success, negative failure (32 bits on every system).
using HResult = std::int32_t;

class CPentabletDriver_ServerModule {
public:
    static constexpr char kServiceName[] = "StyloraService";
    static constexpr char kDescription[] = "StyloraService";
    static constexpr char kAppId[] = "{7B2E4D10-6C3A-4F85-9E21-0D5A8C3F6B47}";
    static constexpr char kExecutableName[] = "StyloraService.exe";
    static constexpr char kAgentProgram[] = "Stylora_Tablet.exe";
    static constexpr char kMainProgram[] = "Stylora.exe";
    static constexpr HResult kS_OK = 0;
    static constexpr HResult kS_FALSE = 1;
    static constexpr HResult kE_FAIL = static_cast<HResult>(0x80004005u);
    static_assert(kE_FAIL < 0, "failures are negative");
    static constexpr std::uint32_t kWorkerWaitMs = 500;
    static constexpr std::uint32_t kStopPatienceMs = 2000;

    enum class Registration { Machine, PerUser };

    struct Setup {
        std::string folder;       // the executable's folder, without a closing separator
        std::string executable;   // the executable's full path (registered as the service's binary)
        std::string systemFolder; // the Wintab library's folder
        std::string serviceName = kServiceName;
        std::array<std::string, platform::kServiceEventCount> eventNames{
            platform::kWacomConnectEventName, platform::kDravikConnectEventName, platform::kRunAsSystemEventName,
            platform::kDriverOpenEventName};

        // The running program's own paths and the system folder.
        static Setup current();
    };

    explicit CPentabletDriver_ServerModule(Setup setup);
    ~CPentabletDriver_ServerModule(); // stops a worker that still runs and waits for it

    CPentabletDriver_ServerModule(const CPentabletDriver_ServerModule&) = delete;
    CPentabletDriver_ServerModule& operator=(const CPentabletDriver_ServerModule&) = delete;

    // The start-up; S_OK (the frame then runs the message loop).
    HResult PreMessageLoop(int showCommand);
    // The main thread's loop: returns once a stop was handled.
    void RunMessageLoop();
    // After the loop: waits for the worker.
    void PostMessageLoop();
    // The three in a row, as the frame runs them.
    HResult Run(int showCommand = 0);

    // The control handler: stop, pause, continue, interrogate, shutdown, session change.
    void Handler(std::uint32_t code, std::uint32_t eventType = 0, std::uint32_t sessionId = 0);

    // The AppID key (with its LocalService value as a service) and, as a service, the service
    // installed and configured (own process and interactive, automatic start, error control
    // ignore, the description). Unregistering deletes both.
    HResult RegisterAppId(bool asService, Registration where = Registration::Machine);
    HResult UnregisterAppId(bool asService, Registration where = Registration::Machine);

    // The worker's entry: WorkFunction, then its exit line; returns 1.
    int WorkThreadProc();
    void WorkFunction();

    bool IsOwnWintab(const std::string& path) const { return m_Wintab.IsOwnWintab(path); }
    void TerminateOtherSessionInstances() const;
    bool LaunchInConsoleSession(const std::string& path, const std::string& commandLine, ConsoleLaunch::Program program)
    {
        return m_Launch.LaunchInConsoleSession(path, commandLine, program);
    }

    const ServiceLog& log() const { return m_Log; }
    const ConsoleLaunch& launches() const { return m_Launch; }
    bool isStopRequested() const { return m_bStop.load() != 0; }
    // The state last reported to the service manager.
    platform::ServiceState reportedState() const { return m_ReportedState.load(); }
    bool isWorkerRunning() const;
    const platform::NamedEvent& event(platform::ServiceEventIndex index) const
    {
        return m_hEvents[static_cast<std::size_t>(index)];
    }

private:
    void reportStatus(platform::ServiceState state);
    std::string programPath(const char* name) const;
    void createEvents();
    void stop();

    Setup m_Setup;
    ServiceLog m_Log;
    WintabSwap m_Wintab;
    ConsoleLaunch m_Launch;

    std::array<platform::NamedEvent, platform::kServiceEventCount> m_hEvents;
    platform::NamedEvent m_StopEvent;     // manual reset: set once by the stop
    platform::NamedEvent m_AgentRestart;  // auto reset: another user came to the console
    std::atomic<std::uint32_t> m_bStop{0};
    std::uint32_t m_AcceptedControls = 0;
    std::atomic<platform::ServiceState> m_ReportedState{platform::ServiceState::Stopped};

    std::mutex m_StartStopMutex; // a start and a stop run one after the other
    std::thread m_hWorkThread;
    mutable std::mutex m_WorkerMutex;
    std::condition_variable m_WorkerEndedCondition;
    bool m_WorkerEnded = true;

    std::mutex m_LoopMutex;
    std::condition_variable m_LoopCondition;
    bool m_Quit = false;
};
