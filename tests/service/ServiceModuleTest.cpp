// The service module as the frame runs it, with its worker on a thread of its own: start-up,
// the four events, pause and continue, a new console user, the stop; and registration.

#include "tests/service/ServiceTestSupport.h"

#include "platform/ConsoleSession.h"
#include "platform/EventLog.h"
#include "platform/NamedEvent.h"
#include "platform/ProcessList.h"
#include "platform/Registry.h"
#include "platform/ServiceControl.h"
#include "platform/SessionLauncher.h"
#include "platform/SystemClock.h"
#include "service/ServiceProgram.h"
#include "tests/platform/ChildProcess.h"

#include <gtest/gtest.h>

#include <algorithm>

using servicetest::ServiceFixture;
using servicetest::utf8Of;

namespace {

using platform::LaunchToken;
using platform::ServiceEventIndex;

// Adds polling and counting to the shared fixture. The module's worker acts on its own thread, so
// after an event a test must wait for the result instead of checking it at once.
class ServiceModuleTest : public ServiceFixture {
protected:
    // Compares whole lines, without their time stamp, in a log read afresh on each call. Counting
    // tells a second pass of the worker from the first, since both write the same line.
    std::size_t countLines(const std::string& line) const
    {
        const auto lines = logLines();
        return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
    }
    // The condition is tried before the clock is looked at, so one that already holds costs no
    // sleep. A condition that never holds gives false after kPatienceMs, and the test fails
    // instead of hanging.
    bool waitFor(const std::function<bool()>& condition) const
    {
        const std::uint64_t start = platform::SystemClock::tickCount64();
        while (!condition()) {
            if (platform::SystemClock::tickCount64() - start > platformtest::kPatienceMs)
                return false;
            platform::SystemClock::sleepMs(10);
        }
        return true;
    }
    // Opens the event by its name, as another process would, instead of using the module's own
    // handle. The index is also the position in setup.eventNames, so the order there must match
    // ServiceEventIndex. A failed ASSERT leaves only this helper, not the test that called it.
    void setEvent(const CPentabletDriver_ServerModule::Setup& setup, ServiceEventIndex index) const
    {
        platform::NamedEvent event = platform::NamedEvent::open(setup.eventNames[static_cast<std::size_t>(index)]);
        ASSERT_TRUE(event.isValid()) << event.errorText();
        EXPECT_TRUE(event.set());
    }
};

TEST_F(ServiceModuleTest, StartsServesTheEventsAndStops)
{
    installSleeper("Stylora_Tablet.exe");
    installSleeper("Stylora.exe");
    writeLibrary("", platform::FileVersion{1, 4, 0, 0});
    writeLibrary(".kx", platform::FileVersion{1, 5, 2, 7});
    // The console session is 1 from SetUp, so process 10 is to stay and process 11, in session 2,
    // is to be ended. The capitals in the second name check that the case of a program's name does
    // not matter.
    platform::ProcessList::setForTesting(
        std::vector<platform::ProcessEntry>{{10, 1, "Stylora.exe", ""}, {11, 2, "STYLORA.EXE", ""}});
    const auto setup = this->setup();
    const std::string agent = utf8Of(m_Folder / "Stylora_Tablet.exe");
    const std::string main = utf8Of(m_Folder / "Stylora.exe");
    CPentabletDriver_ServerModule module(setup);

    ASSERT_EQ(module.PreMessageLoop(0), CPentabletDriver_ServerModule::kS_OK);
    EXPECT_EQ(module.reportedState(), platform::ServiceState::Running);
    EXPECT_TRUE(module.isWorkerRunning());
    // std::cref puts references into the list, so the module's own events are looked at and not
    // copies.
    for (const platform::NamedEvent& event : {std::cref(module.event(ServiceEventIndex::WacomConnect)),
                                              std::cref(module.event(ServiceEventIndex::DravikConnect)),
                                              std::cref(module.event(ServiceEventIndex::RunAsSystem)),
                                              std::cref(module.event(ServiceEventIndex::DriverOpen))})
        EXPECT_TRUE(event.isValid()) << event.name() << ": " << event.errorText();
    // The agent runs with the service's token; copies in other sessions are ended.
    EXPECT_EQ(platform::SessionLauncher::recordedLaunches(),
              (std::vector<platform::SessionLauncher::Launch>{{agent, LaunchToken::Service, 1}}));
    // Kept so that the agent started after the change of console user can be told from this one.
    const std::uint32_t firstAgent = module.launches().agentId();
    EXPECT_NE(firstAgent, 0u);
    EXPECT_EQ(platform::ProcessList::recordedTerminations(),
              (std::vector<platform::ProcessTermination>{{11, 4}}));
    // Read without waiting: the worker's first pass must be in the log by the time PreMessageLoop
    // returns. "Find Stylora.exe" stands there twice, once for each listed process: the one in
    // session 1 is kept as the current user's, the one in session 2 is ended.
    EXPECT_EQ(logLines(), (std::vector<std::string>{"CreateProcessAsUser ok!", "StyloraService:Start...",
                                                    "Begin to find Stylora.exe", "Find Stylora.exe",
                                                    "Current user driver", "Find Stylora.exe",
                                                    "Terminate Stylora.exe"}));

    // A main program started: another pass.
    setEvent(setup, ServiceEventIndex::DriverOpen);
    // The pass made at the start already left one such line, so waiting for the line alone would
    // succeed at once. Two means the event caused a pass of its own.
    EXPECT_TRUE(waitFor([&] { return countLines("Begin to find Stylora.exe") == 2; }));
    // This system's device: our library goes in place.
    setEvent(setup, ServiceEventIndex::DravikConnect);
    // The closing line of the copy is awaited before the version is read, or the file could still
    // be the old one. This line has a full-width colon, unlike "StyloraService:Start...", and the
    // comparison is exact, so the two must not be made alike.
    EXPECT_TRUE(waitForLogLine("StyloraService：CopyFile kx DLL End"));
    EXPECT_EQ(libraryVersion(), (platform::FileVersion{1, 5, 2, 7}));
    // The main program is started as the console user.
    setEvent(setup, ServiceEventIndex::RunAsSystem);
    EXPECT_TRUE(waitForLogLine("StyloraService：RunAsSystem Event"));
    // Waited for separately, because the log line by itself does not show that the launch has been
    // made. The two launches are the agent's and this one.
    EXPECT_TRUE(waitFor([&] { return platform::SessionLauncher::recordedLaunches().size() == 2; }));
    EXPECT_EQ(platform::SessionLauncher::recordedLaunches().back(),
              (platform::SessionLauncher::Launch{main, LaunchToken::ConsoleUser, 1}));

    // Paused is only reported; the worker goes on.
    module.Handler(platform::ServiceControlCode::Pause);
    EXPECT_EQ(module.reportedState(), platform::ServiceState::Paused);
    setEvent(setup, ServiceEventIndex::DriverOpen);
    EXPECT_TRUE(waitFor([&] { return countLines("Begin to find Stylora.exe") == 3; }));
    module.Handler(platform::ServiceControlCode::Continue);
    EXPECT_EQ(module.reportedState(), platform::ServiceState::Running);
    // Exactly one "Bad service request" is expected below for all the controls sent so far, so
    // pause, continue and interrogate must pass without one. 200 lies in the range from 128 to 255
    // that Windows leaves to a service's own codes.
    module.Handler(platform::ServiceControlCode::Interrogate);
    module.Handler(200);
    const auto entries = platform::EventLog::recordedEntries();
    EXPECT_EQ(std::count(entries.begin(), entries.end(), setup.serviceName + ": Bad service request"), 1);
    EXPECT_EQ(std::count(entries.begin(), entries.end(), setup.serviceName + ":  StyloraService:Start..."), 1);

    // Another user at the console: a new agent in the console session, the old one ended.
    platform::ConsoleSession::setActiveIdForTesting(2);
    // Session 5 is not the console session, which is now 2, so this logon must start nothing. It
    // is sent before the console change so that a launch it caused would show in the total of
    // three checked below.
    module.Handler(platform::ServiceControlCode::SessionChange, platform::SessionChangeReason::SessionLogon, 5);
    module.Handler(platform::ServiceControlCode::SessionChange, platform::SessionChangeReason::ConsoleConnect, 2);
    EXPECT_TRUE(waitFor([&] { return platform::SessionLauncher::recordedLaunches().size() == 3; }));
    EXPECT_EQ(platform::SessionLauncher::recordedLaunches().back(),
              (platform::SessionLauncher::Launch{agent, LaunchToken::Service, 2}));
    // Zero is ruled out as well as the old id, so that a moment with no agent recorded is not
    // taken for the new agent.
    EXPECT_TRUE(waitFor([&] { return module.launches().agentId() != 0 && module.launches().agentId() != firstAgent; }));
    EXPECT_EQ(platform::SessionLauncher::recordedLaunches().size(), 3u) << "the logon in session 5 starts nothing";

    // The stop: the worker has ended before the stop's own line, and the programs are ended.
    module.Handler(platform::ServiceControlCode::Stop);
    // Checked without waiting: Handler must not return from a stop before the worker has ended and
    // the launched programs are forgotten.
    EXPECT_FALSE(module.isWorkerRunning());
    EXPECT_EQ(module.reportedState(), platform::ServiceState::StopPending);
    EXPECT_EQ(module.launches().agentId(), 0u);
    EXPECT_EQ(module.launches().lastProcessId(), 0u);
    const auto lines = logLines();
    // Guards the index below: size() is unsigned, so with fewer than two lines size() - 2 would
    // wrap round to a huge number.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "StyloraService：Exit WorkFunction Thread.");
    EXPECT_EQ(lines.back(), "StyloraService:Stop.");
    module.RunMessageLoop(); // returns: the stop ended it
    module.PostMessageLoop();
}

TEST_F(ServiceModuleTest, AStopTheMomentRunningIsReportedEndsEverythingAndTheNextStartIsClean)
{
    installSleeper("Stylora_Tablet.exe");
    const auto setup = this->setup();
    CPentabletDriver_ServerModule module(setup);
    // The service manager sends a stop as soon as the service says it runs.
    std::uint32_t agentAtTheStop = 1;
    // The starting value 1 means that no stop has been sent yet. The first report of Running
    // replaces it with the agent's id, so a later report of Running does not send a second stop.
    // The stop thus arrives while PreMessageLoop is still at work.
    platform::ServiceControl::setStatusObserverForTesting([&](platform::ServiceState state) {
        if (state != platform::ServiceState::Running || agentAtTheStop != 1)
            return;
        // Read before the stop is sent, because the stop sets the agent's id back to 0.
        agentAtTheStop = module.launches().agentId();
        module.Handler(platform::ServiceControlCode::Stop);
    });

    ASSERT_EQ(module.PreMessageLoop(0), CPentabletDriver_ServerModule::kS_OK);
    // The observer holds references to this test's locals, so it must be gone before they are.
    // Clearing it here also leaves the second start below undisturbed.
    platform::ServiceControl::setStatusObserverForTesting({});
    EXPECT_NE(agentAtTheStop, 0u) << "the agent was started before RUNNING";
    // Also shows that the observer ran at all, as the check above would pass with the starting
    // value 1 too.
    ASSERT_TRUE(module.isStopRequested()) << "the stop was lost";
    EXPECT_FALSE(module.isWorkerRunning());
    EXPECT_EQ(module.launches().agentId(), 0u) << "the agent was left running";
    EXPECT_EQ(module.reportedState(), platform::ServiceState::StopPending);
    module.RunMessageLoop(); // returns: the stop ended it
    module.PostMessageLoop();
    const auto lines = logLines();
    ASSERT_FALSE(lines.empty());
    // The stop's line must be the last one, so the rest of the interrupted start may write nothing
    // after it.
    EXPECT_EQ(lines.back(), "StyloraService:Stop.");

    // The next start finds no agent of the last one and starts its own.
    platform::SessionLauncher::clearRecordedLaunches();
    // The same module object is started again, so the stop request of the first run must not carry
    // over into this one.
    ASSERT_EQ(module.PreMessageLoop(0), CPentabletDriver_ServerModule::kS_OK);
    EXPECT_EQ(module.reportedState(), platform::ServiceState::Running);
    // The record was cleared just before, so the one launch belongs to this start. A module that
    // still believed in its old agent would leave the record empty.
    EXPECT_EQ(platform::SessionLauncher::recordedLaunches().size(), 1u);
    EXPECT_NE(module.launches().agentId(), 0u);
    module.Handler(platform::ServiceControlCode::Stop);
    EXPECT_EQ(module.launches().agentId(), 0u);
    module.RunMessageLoop();
    module.PostMessageLoop();
}

TEST_F(ServiceModuleTest, RegistersAndUnregisters)
{
    // Keeps the keys written below in the test's own folder, so it has to come before the first
    // registration.
    platform::Registry::setStorageDirectory(utf8Of(m_Folder / "registry"));
    const auto setup = this->setup();
    CPentabletDriver_ServerModule module(setup);
    const std::string appIdKey = std::string("SOFTWARE\\Classes\\AppID\\") + CPentabletDriver_ServerModule::kAppId;

    // An unknown switch changes nothing; "-SERVICE" installs as "/Service" does.
    EXPECT_EQ(ServiceProgram::run({"/Servic"}, setup), ServiceProgram::kExitUnknownSwitch);
    EXPECT_FALSE(platform::ServiceControl::exists(setup.serviceName));
    ASSERT_EQ(ServiceProgram::run({"-SERVICE"}, setup), 0);
    EXPECT_TRUE(platform::ServiceControl::exists(setup.serviceName));
    // Registering over an existing registration has to succeed, and the checks that follow read
    // the state after this second time.
    ASSERT_EQ(module.RegisterAppId(true), CPentabletDriver_ServerModule::kS_OK) << "again";
    std::string value;
    EXPECT_EQ(platform::Registry::readString(platform::RegHive::LocalMachine, appIdKey, "LocalService", value),
              platform::RegStatus::Ok);
    EXPECT_EQ(value, setup.serviceName);
    const auto config = platform::ServiceControl::queryConfig(setup.serviceName);
    ASSERT_TRUE(config.has_value());
    // 0x110 is 0x10, a service in a process of its own, plus 0x100, which lets it interact with
    // the desktop.
    EXPECT_EQ(config->type, 0x110u);
    EXPECT_EQ(config->start, platform::ServiceStart::Automatic);
    EXPECT_EQ(config->errorControl, platform::ServiceErrorControl::Ignore);
    EXPECT_EQ(config->displayName, setup.serviceName);
    EXPECT_EQ(config->description, "StyloraService");

    EXPECT_EQ(module.UnregisterAppId(true), CPentabletDriver_ServerModule::kS_OK);
    EXPECT_FALSE(platform::ServiceControl::exists(setup.serviceName));
    // The service and its AppID entry have to go together; any status but Ok counts as gone.
    EXPECT_NE(platform::Registry::readString(platform::RegHive::LocalMachine, appIdKey, "LocalService", value),
              platform::RegStatus::Ok);
    // Put back here because TearDown does not do it, and it deletes the folder the registry was
    // directed to.
    platform::Registry::setStorageDirectory({});
}

} // namespace
