// Windows only: StyloraService.exe under the real service manager (under Wine in the cross
// build): installed by its switch, started, its events' access lists, an event served, paused,
// continued, stopped, deleted. It uses the system's own names, so it runs alone (RUN_SERIAL).

#include "tests/service/ServiceTestSupport.h"

#include "platform/NamedEvent.h"
#include "platform/Process.h"
#include "platform/ProcessList.h"
#include "platform/ServiceControl.h"
#include "platform/ServiceEventNames.h"
#include "platform/SystemClock.h"
#include "tests/platform/ChildProcess.h"
#include "tests/platform/WindowsDacl.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <functional>

using servicetest::ServiceFixture;
using servicetest::utf8Of;

namespace {

// The name the installed program registers for itself; the unique name that setup() makes plays no
// part here.
constexpr char kName[] = "StyloraService";

// Needed for nearly every step here, since the service manager and the service change state in
// their own time. It is a free function so that ServiceRemoval can use it outside a fixture.
bool waitUntil(const std::function<bool()>& condition)
{
    const std::uint64_t start = platform::SystemClock::tickCount64();
    while (!condition()) {
        if (platform::SystemClock::tickCount64() - start > platformtest::kPatienceMs)
            return false;
        platform::SystemClock::sleepMs(20);
    }
    return true;
}

bool stateIs(platform::ServiceState state)
{
    return platform::ServiceControl::query(kName) == state;
}

// Looks through the real process list, in all sessions. The name must match exactly, and a
// snapshot that fails also gives false.
bool agentRuns()
{
    const auto processes = platform::ProcessList::snapshot();
    return processes && std::any_of(processes->begin(), processes->end(), [](const platform::ProcessEntry& entry) {
               return entry.imageName == "Stylora_Tablet.exe";
           });
}

// Waits for the program to end. A program that could not be started gives -1, which differs from
// the exit codes 0 and 2 expected below.
int runProgram(const std::string& program, const std::string& argument)
{
    platform::Process process = platform::Process::start(program, {argument});
    return process.isValid() ? platformtest::exitCodeOf(process) : -1;
}

// Whatever the test's end, the service is stopped and deleted.
struct ServiceRemoval {
    // Does nothing if the test has already unregistered the service. Otherwise it waits for the
    // stop before removing the service, because Windows does not delete a program file that is
    // still running and TearDown deletes the folder next.
    ~ServiceRemoval()
    {
        if (!platform::ServiceControl::exists(kName))
            return;
        platform::ServiceControl::control(kName, platform::ServiceControlCode::Stop);
        waitUntil([] { return !stateIs(platform::ServiceState::StopPending) && !stateIs(platform::ServiceState::Running); });
        platform::ServiceControl::remove(kName);
    }
};

} // namespace

TEST_F(ServiceFixture, RunsUnderTheServiceManager)
{
    // SetUp put an empty process list in place; the real one is needed here for agentRuns to see
    // the agent.
    platform::ProcessList::setForTesting(std::nullopt);
    const std::string program = utf8Of(m_Folder / "StyloraService.exe");
    // The service keeps its log in its program's folder, so running it from the test's folder lets
    // logLines read what it writes.
    std::filesystem::copy_file(STYLORA_TEST_SERVICE_PROGRAM, program);
    installSleeper("Stylora_Tablet.exe");
    // Stands before the first installation, so a failed ASSERT further down still cleans up. As a
    // local it is destroyed before TearDown runs.
    ServiceRemoval removal;

    EXPECT_EQ(runProgram(program, "/Bogus"), 2) << "an unknown switch";
    EXPECT_FALSE(platform::ServiceControl::exists(kName));
    ASSERT_EQ(runProgram(program, "/Service"), 0);
    const auto config = platform::ServiceControl::queryConfig(kName);
    ASSERT_TRUE(config.has_value());
    EXPECT_EQ(config->type, 0x110u);
    EXPECT_EQ(config->start, platform::ServiceStart::Automatic);
    EXPECT_EQ(config->errorControl, platform::ServiceErrorControl::Ignore);
    EXPECT_EQ(config->description, "StyloraService");

    std::string error;
    ASSERT_TRUE(platform::ServiceControl::start(kName, &error)) << error;
    // A successful start only means that the request was accepted, so the state itself has to be
    // awaited.
    ASSERT_TRUE(waitUntil([] { return stateIs(platform::ServiceState::Running); }));
    EXPECT_TRUE(waitForLogLine("StyloraService:Start..."));
    EXPECT_TRUE(waitUntil(agentRuns)) << "the session agent";

    // The device events: LocalSystem may do anything, the interactive group only set them.
    HANDLE wacom = OpenEventW(READ_CONTROL, FALSE, L"Global\\WacomDevice_Connect");
    const platformtest::dacl::Dacl dacl = platformtest::dacl::readDacl(wacom);
    ASSERT_TRUE(dacl.read) << dacl.error;
    // Exactly two entries, so no other account is granted anything.
    ASSERT_EQ(dacl.entries.size(), 2u);
    EXPECT_EQ(dacl.entries[0].who, WinLocalSystemSid);
    EXPECT_TRUE(platformtest::dacl::grantsAll(dacl.entries[0].mask, EVENT_ALL_ACCESS));
    EXPECT_EQ(dacl.entries[1].who, WinInteractiveSid);
    // The system's mask need only contain full access, but this one must be equal: the right to
    // set the event and nothing more, not even to wait on it.
    EXPECT_EQ(dacl.entries[1].mask, static_cast<ACCESS_MASK>(EVENT_MODIFY_STATE));

    platform::NamedEvent open = platform::NamedEvent::open(platform::kDriverOpenEventName);
    ASSERT_TRUE(open.isValid()) << open.errorText();
    open.set();
    EXPECT_TRUE(waitUntil([&] {
        const auto lines = logLines();
        // One line comes from the pass at the start and the second from the event just set.
        return std::count(lines.begin(), lines.end(), "Begin to find Stylora.exe") == 2;
    }));

    ASSERT_TRUE(platform::ServiceControl::control(kName, platform::ServiceControlCode::Pause, &error)) << error;
    EXPECT_TRUE(waitUntil([] { return stateIs(platform::ServiceState::Paused); }));
    ASSERT_TRUE(platform::ServiceControl::control(kName, platform::ServiceControlCode::Continue, &error)) << error;
    EXPECT_TRUE(waitUntil([] { return stateIs(platform::ServiceState::Running); }));

    ASSERT_TRUE(platform::ServiceControl::control(kName, platform::ServiceControlCode::Stop, &error)) << error;
    EXPECT_TRUE(waitUntil([] { return stateIs(platform::ServiceState::Stopped); }));
    // Read only once the service is reported as stopped, so the worker's closing line must already
    // be there and needs no waiting.
    const auto lines = logLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "StyloraService：Exit WorkFunction Thread."), lines.end());
    EXPECT_TRUE(waitUntil([] { return !agentRuns(); })) << "the agent ends with the service";

    // A stop sent the moment the service manager lets one through: the service has finished
    // its start by then, and the stop ends the agent it started.
    ASSERT_TRUE(platform::ServiceControl::start(kName, &error)) << error;
    // The service manager refuses a stop while the start is still pending, so the request is
    // repeated until one is accepted. That places the stop as early as it can come.
    EXPECT_TRUE(waitUntil([] { return platform::ServiceControl::control(kName, platform::ServiceControlCode::Stop); }));
    EXPECT_TRUE(waitUntil([] { return stateIs(platform::ServiceState::Stopped); }));
    EXPECT_TRUE(waitUntil([] { return !agentRuns(); })) << "no agent outlives a stop during the start";

    // Takes the service away by the program's own switch, after which the destructor of removal
    // finds nothing left to do.
    EXPECT_EQ(runProgram(program, "/UnregServer"), 0);
    EXPECT_FALSE(platform::ServiceControl::exists(kName));
}
