/*
 * Runs the service's life across three threads: the main thread starts it and then sleeps in
 * RunMessageLoop, the control thread enters through Handler, and a worker serves the events.
 * Handler does no slow work for a session change but signals the worker; a stop it carries out
 * itself. m_StartStopMutex keeps start and stop apart, m_bStop and m_StopEvent tell the worker to
 * end, m_WorkerEnded tells the stop that it has, and m_Quit releases the main thread last.
 * Registration and removal of the service stand apart from this and touch none of that state.
 */
#include "service/CPentabletDriver_ServerModule.h"
#include "service/ServicePath.h"

#include "platform/ConsoleSession.h"
#include "platform/EventLog.h"
#include "platform/FileVersionInfo.h"
#include "platform/Process.h"
#include "platform/Registry.h"
#include "platform/ServiceControl.h"
#include "service/OtherSessionInstances.h"

#include <chrono>
#include <vector>

namespace {

// Cuts at the last separator of either kind and drops it: "C:\Apps\a.exe" gives "C:\Apps", and a
// bare "a.exe" gives an empty string.
std::string folderOf(const std::string& path)
{
    const std::size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? std::string() : path.substr(0, separator);
}

// Serves two keys: the one named by the AppID itself, and the one named by the executable, whose
// AppID value points to the first.
std::string appIdKey(const char* name)
{
    return std::string("SOFTWARE\\Classes\\AppID\\") + name;
}

// What the worker does with the object its wait reports.
enum class WorkerWake { DeviceEvent, AgentRestart, Stop };

} // namespace

CPentabletDriver_ServerModule::Setup CPentabletDriver_ServerModule::Setup::current()
{
    // The service name and the event names keep the defaults of Setup. The executable must be
    // filled in before the folder, which is cut from it.
    Setup setup;
    setup.executable = platform::Process::currentExecutablePath();
    setup.folder = folderOf(setup.executable);
    setup.systemFolder = platform::FileVersionInfo::systemFolder();
    return setup;
}

// Members are initialised in the order the header declares them, so m_Setup must stay declared
// before m_Log, m_Wintab and m_Launch. They read m_Setup because the parameter has already been
// moved from.
CPentabletDriver_ServerModule::CPentabletDriver_ServerModule(Setup setup)
    : m_Setup(std::move(setup)), m_Log(m_Setup.folder), m_Wintab(m_Log, m_Setup.systemFolder), m_Launch(m_Log)
{
}

// The worker uses this object's members, and destroying a std::thread that is still joinable ends
// the process, so the join must come before the members go. It has no time limit, unlike the wait
// in stop().
CPentabletDriver_ServerModule::~CPentabletDriver_ServerModule()
{
    m_bStop.store(1);
    if (m_StopEvent.isValid())
        m_StopEvent.set();
    if (m_hWorkThread.joinable())
        m_hWorkThread.join();
}

std::string CPentabletDriver_ServerModule::programPath(const char* name) const
{
    return ServicePath(m_Setup.folder, name);
}

// PreMessageLoop must have set m_AcceptedControls before the first report, because the mask goes
// out with each state and is 0 until then.
void CPentabletDriver_ServerModule::reportStatus(platform::ServiceState state)
{
    m_ReportedState.store(state);
    platform::ServiceControl::setStatus(state, m_AcceptedControls);
}

void CPentabletDriver_ServerModule::createEvents()
{
    using platform::ObjectSecurity;
    for (std::size_t i = 0; i < m_hEvents.size(); ++i) {
        // The main program may only set the device and start events; starting the main program
        // is for administrators.
        const ObjectSecurity security = i == static_cast<std::size_t>(platform::ServiceEventIndex::RunAsSystem)
                                            ? ObjectSecurity::AdminsAndSystemSignalOnly
                                            : ObjectSecurity::SystemAndInteractiveSetOnly;
        m_hEvents[i] = platform::NamedEvent::create(m_Setup.eventNames[i], platform::NamedEvent::Reset::Auto, false,
                                                    security);
    }
    // Manual reset keeps the stop signalled, so a worker that is busy when it is set still finds
    // it at its next wait. The restart event resets itself: several requests made before the
    // worker wakes lead to one restart.
    m_StopEvent = platform::NamedEvent::create({}, platform::NamedEvent::Reset::Manual);
    m_AgentRestart = platform::NamedEvent::create({}, platform::NamedEvent::Reset::Auto);
}

HResult CPentabletDriver_ServerModule::PreMessageLoop(int /*showCommand*/)
{
    {
        // A stop that arrives meanwhile waits for the whole start (stop() takes the same lock),
        // so it can neither be undone by the start nor miss a program the start launches.
        std::lock_guard start(m_StartStopMutex);
        m_AcceptedControls = platform::ServiceAccept::Stop | platform::ServiceAccept::PauseContinue
                             | platform::ServiceAccept::SessionChange;
        platform::EventLog::reportInformation(m_Setup.serviceName, "Service started/resumed");

        m_bStop.store(0);
        {
            std::lock_guard lock(m_LoopMutex);
            m_Quit = false;
        }
        // Lifts the block that endStartedPrograms left at the last stop; until then
        // LaunchInConsoleSession refuses to start anything. It therefore comes before the worker
        // and the agent launch.
        m_Launch.open();
        createEvents();
        if (m_hWorkThread.joinable())
            m_hWorkThread.join(); // a worker of an earlier run has seen its stop
        {
            // Set before the thread exists. Set afterwards, it could overwrite the mark of a
            // worker that had already ended, and the stop would wait its full 2000 ms for nothing.
            std::lock_guard lock(m_WorkerMutex);
            m_WorkerEnded = false;
        }
        m_hWorkThread = std::thread([this] { WorkThreadProc(); });

        // The result is not examined: a failed launch is logged by ConsoleLaunch, and the start
        // goes on without the agent.
        LaunchInConsoleSession(programPath(kAgentProgram), {}, ConsoleLaunch::Program::SessionAgent);
        m_Log.WriteServiceLog("StyloraService:Start...");
        platform::EventLog::reportInformation(m_Setup.serviceName, " StyloraService:Start...");
        TerminateOtherSessionInstances();
    }
    // RUNNING only now that the start is done: the service manager sends no stop before it.
    reportStatus(platform::ServiceState::Running);
    return kS_OK;
}

void CPentabletDriver_ServerModule::RunMessageLoop()
{
    // The condition is tested before sleeping, so a stop handled before the main thread gets here
    // makes this return at once.
    std::unique_lock lock(m_LoopMutex);
    m_LoopCondition.wait(lock, [this] { return m_Quit; });
}

void CPentabletDriver_ServerModule::PostMessageLoop()
{
    // The stop gives up on a busy worker after kStopPatienceMs; this join waits for as long as the
    // worker needs.
    if (m_hWorkThread.joinable())
        m_hWorkThread.join();
}

HResult CPentabletDriver_ServerModule::Run(int showCommand)
{
    const HResult result = PreMessageLoop(showCommand);
    // Just negative values are failures, so kS_FALSE (1) would go on into the loop.
    if (result < 0)
        return result;
    RunMessageLoop();
    PostMessageLoop();
    return kS_OK;
}

void CPentabletDriver_ServerModule::TerminateOtherSessionInstances() const
{
    OtherSessionInstances::TerminateOtherSessionInstances(m_Log);
}

// False before the first start, as m_WorkerEnded begins as true.
bool CPentabletDriver_ServerModule::isWorkerRunning() const
{
    std::lock_guard lock(m_WorkerMutex);
    return !m_WorkerEnded;
}

int CPentabletDriver_ServerModule::WorkThreadProc()
{
    WorkFunction();
    m_Log.WriteServiceLog("StyloraService：Exit WorkFunction Thread.");
    {
        // The last change the worker makes to shared state; the stop waits on it instead of
        // joining because a join cannot time out.
        std::lock_guard lock(m_WorkerMutex);
        m_WorkerEnded = true;
    }
    m_WorkerEndedCondition.notify_all();
    return 1;
}

void CPentabletDriver_ServerModule::WorkFunction()
{
    // The events that could be made, in index order (a set event of lower index is served
    // first), then the agent's restart and the stop.
    std::vector<platform::NamedEvent*> waitList;
    // Grows in step with waitList and turns a position there back into its meaning. If event 1
    // could not be made, position 1 of the wait is event 2, and wakes[1] holds {DeviceEvent, 2}.
    std::vector<std::pair<WorkerWake, std::size_t>> wakes;
    for (std::size_t i = 0; i < m_hEvents.size(); ++i) {
        if (m_hEvents[i].isValid()) {
            waitList.push_back(&m_hEvents[i]);
            wakes.emplace_back(WorkerWake::DeviceEvent, i);
        }
    }
    if (m_AgentRestart.isValid()) {
        waitList.push_back(&m_AgentRestart);
        wakes.emplace_back(WorkerWake::AgentRestart, 0);
    }
    if (m_StopEvent.isValid()) {
        waitList.push_back(&m_StopEvent);
        wakes.emplace_back(WorkerWake::Stop, 0);
    }

    // The flag backs up the stop event: if that event could not be made, an idle worker still sees
    // the stop within kWorkerWaitMs (500 ms). It also ends the loop when device events of lower
    // position keep being served first.
    while (m_bStop.load() == 0) {
        const std::optional<std::size_t> woken = platform::NamedEvent::waitAny(waitList, kWorkerWaitMs);
        if (!woken) {
            // An empty list offers nothing to block on, so the sleep keeps the loop from spinning.
            if (waitList.empty())
                std::this_thread::sleep_for(std::chrono::milliseconds(kWorkerWaitMs));
            continue;
        }
        const auto [wake, index] = wakes[*woken];
        if (wake == WorkerWake::Stop)
            break;
        if (wake == WorkerWake::AgentRestart) {
            // Done on this thread because restartAgent may wait up to two seconds for the old
            // agent to go.
            m_Launch.restartAgent(programPath(kAgentProgram));
            continue;
        }
        switch (static_cast<platform::ServiceEventIndex>(index)) {
        case platform::ServiceEventIndex::DravikConnect:
            m_Wintab.OnOwnDeviceArrival();
            break;
        case platform::ServiceEventIndex::WacomConnect:
            m_Wintab.OnOtherDeviceArrival();
            break;
        case platform::ServiceEventIndex::RunAsSystem:
            m_Log.WriteServiceLog("StyloraService：RunAsSystem Event");
            LaunchInConsoleSession(programPath(kMainProgram), {}, ConsoleLaunch::Program::MainProgram);
            break;
        case platform::ServiceEventIndex::DriverOpen:
            TerminateOtherSessionInstances();
            break;
        }
    }
}

void CPentabletDriver_ServerModule::stop()
{
    std::lock_guard stopping(m_StartStopMutex);
    // The flag goes first, so a worker woken by the event already finds it set.
    m_bStop.store(1);
    if (m_StopEvent.isValid())
        m_StopEvent.set();
    {
        // A copy of a library in progress ends before anything else is let go.
        std::unique_lock lock(m_WorkerMutex);
        // Returns at once if the worker has ended or was never started. The 2000 ms span four idle
        // waits of 500 ms; after that the stop goes on without the worker.
        if (!m_WorkerEndedCondition.wait_for(lock, std::chrono::milliseconds(kStopPatienceMs),
                                             [this] { return m_WorkerEnded; }))
            m_Log.WriteServiceLog("StyloraService:Worker still busy at the stop.");
    }
    // Comes after the wait, yet also covers a worker that is still busy: it closes m_Launch under
    // its lock, so a later launch by that worker is refused.
    m_Launch.endStartedPrograms();
    reportStatus(platform::ServiceState::StopPending);
    {
        // Changed under the mutex, so RunMessageLoop cannot test the old value and then miss the
        // notification.
        std::lock_guard lock(m_LoopMutex);
        m_Quit = true;
    }
    m_LoopCondition.notify_all();
    platform::EventLog::reportInformation(m_Setup.serviceName, "StyloraService:Stop.");
    m_Log.WriteServiceLog("StyloraService:Stop.");
}

void CPentabletDriver_ServerModule::Handler(std::uint32_t code, std::uint32_t eventType, std::uint32_t sessionId)
{
    using platform::ServiceControlCode;
    switch (code) {
    case ServiceControlCode::Stop:
        stop();
        break;
    // Pause and continue change the reported state alone; the worker keeps serving events.
    case ServiceControlCode::Pause:
        reportStatus(platform::ServiceState::Paused);
        break;
    case ServiceControlCode::Continue:
        reportStatus(platform::ServiceState::Running);
        break;
    case ServiceControlCode::Interrogate:
    case ServiceControlCode::Shutdown:
        break;
    case ServiceControlCode::SessionChange:
        // A console connect counts whatever its session. A logon may also come from a remote
        // session, so its id is compared: with session 1 at the console, a logon in session 3 is
        // ignored.
        if (eventType == platform::SessionChangeReason::ConsoleConnect
            || (eventType == platform::SessionChangeReason::SessionLogon
                && sessionId == platform::ConsoleSession::activeId())) {
            if (m_AgentRestart.isValid())
                m_AgentRestart.set();
        }
        break;
    default:
        platform::EventLog::reportInformation(m_Setup.serviceName, "Bad service request");
        break;
    }
}

// Returns at the first failure and leaves what was written so far in place. The hive chosen by
// where affects the registry keys; the service itself is installed the same way for both.
HResult CPentabletDriver_ServerModule::RegisterAppId(bool asService, Registration where)
{
    using platform::RegStatus;
    const platform::RegHive hive =
        where == Registration::Machine ? platform::RegHive::LocalMachine : platform::RegHive::CurrentUser;
    const std::string key = appIdKey(kAppId);
    if (platform::Registry::writeString(hive, key, "", m_Setup.serviceName) != RegStatus::Ok
        || platform::Registry::writeString(hive, appIdKey(kExecutableName), "AppID", kAppId) != RegStatus::Ok)
        return kE_FAIL;
    // Removes the value that an earlier registration as a service may have left, so the key no
    // longer names a service.
    if (!asService) {
        platform::Registry::deleteValue(hive, key, "LocalService");
        return kS_OK;
    }
    if (platform::Registry::writeString(hive, key, "LocalService", m_Setup.serviceName) != RegStatus::Ok)
        return kE_FAIL;

    platform::ServiceConfig config;
    config.name = m_Setup.serviceName;
    config.displayName = m_Setup.serviceName;
    config.description = kDescription;
    config.binaryPath = m_Setup.executable;
    std::string error;
    // An existing service is not installed again, but configure runs in both cases, so registering
    // anew brings its settings up to date.
    if (!platform::ServiceControl::exists(config.name) && !platform::ServiceControl::install(config, &error)) {
        m_Log.WriteServiceLog("StyloraService:Install failed ", error);
        return kE_FAIL;
    }
    if (!platform::ServiceControl::configure(config, &error)) {
        m_Log.WriteServiceLog("StyloraService:Configure failed ", error);
        return kE_FAIL;
    }
    return kS_OK;
}

HResult CPentabletDriver_ServerModule::UnregisterAppId(bool asService, Registration where)
{
    const platform::RegHive hive =
        where == Registration::Machine ? platform::RegHive::LocalMachine : platform::RegHive::CurrentUser;
    HResult result = kS_OK;
    // A service that does not exist counts as success, so unregistering can be repeated.
    if (asService && platform::ServiceControl::exists(m_Setup.serviceName)) {
        std::string error;
        if (platform::ServiceControl::query(m_Setup.serviceName) != platform::ServiceState::Stopped)
            platform::ServiceControl::control(m_Setup.serviceName, platform::ServiceControlCode::Stop);
        if (!platform::ServiceControl::remove(m_Setup.serviceName, &error)) {
            m_Log.WriteServiceLog("StyloraService:Delete failed ", error);
            result = kE_FAIL;
        }
    }
    // The keys are deleted even when removing the service failed; result still carries that
    // failure to the caller.
    platform::Registry::deleteKey(hive, appIdKey(kAppId));
    platform::Registry::deleteKey(hive, appIdKey(kExecutableName));
    return result;
}
