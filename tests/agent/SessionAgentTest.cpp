// The running agent: its injection thread takes what a writer hands over by the protocol, its
// hook reports the foreground, and closing its listen window ends it. Runs a thread.

#include "agent/AgentLog.h"
#include "agent/SessionAgent.h"
#include "platform/InputInjector.h"
#include "platform/NativePaths.h"
#include "platform/WinEventHook.h"
#include "platform/WindowSystem.h"
#include "tests/agent/AgentTestSupport.h"
#include "tests/platform/ChildProcess.h"

#include <gtest/gtest.h>


using namespace agenttest;
using platform::InputInjector;

namespace {

TEST(RunningSessionAgent, InjectsWhatIsHandedOverUntilItsWindowIsClosed)
{
    SimulatedSession session;
    const InjectionArea::Names shared = uniqueNames("running");
    RunningAgent running({platformtest::uniqueName("running-instance"), shared});
    ASSERT_EQ(running.start(), SessionAgent::Start::Running);
    ASSERT_TRUE(running.agent().isInjecting());
    AreaWriter writer(shared);
    ASSERT_TRUE(writer.isValid());

    // Two hand-offs, each after the agent took the one before (count back at 0).
    ASSERT_TRUE(writer.write(makeArea(2)));
    ASSERT_TRUE(waitFor([] { return InputInjector::recordedCount() == 2; }));
    ASSERT_TRUE(waitFor([&] { return writer.read().count == 0; }));
    ASSERT_TRUE(writer.write(makeArea(3)));
    ASSERT_TRUE(waitFor([&] { return writer.read().count == 0; }));
    ASSERT_TRUE(writer.write(makeArea(1)));
    ASSERT_TRUE(waitFor([] { return InputInjector::recordedCount() == 3; }));

    EXPECT_EQ(running.close(), 0);
    EXPECT_FALSE(running.agent().isInjecting()) << "the injection thread ended with the window";
    EXPECT_EQ(InputInjector::recordedCount(), 3u);
}

TEST(RunningSessionAgent, ItsHookReportsTheForegroundToTheMainWindow)
{
    SimulatedSession session;
    RunningAgent running({platformtest::uniqueName("hook-instance"), uniqueNames("hook")});
    ASSERT_EQ(running.start(), SessionAgent::Start::Running);
    platform::NativePaths::setDrivesForTesting({{"Z:", "\\Device\\HarddiskVolume2"}});
    platform::WindowSystem::addWindowForTesting(1, 10, platform::kQtTopLevelWindowClasses[0]);
    platform::WindowSystem::setWindowTitleForTesting(1, "Stylora");
    platform::WindowSystem::addWindowForTesting(2, 20, "Notepad");
    platform::NativePaths::addProcessForTesting(20, "\\Device\\HarddiskVolume2\\windows\\notepad.exe");
    platform::WindowSystem::setForegroundWindowForTesting(2);

    platform::WinEventHook::raiseForTesting(platform::WinEventHook::kEventObjectStateChange);
    platform::WinEventHook::raiseForTesting(platform::WinEventHook::kEventObjectStateChange);
    const std::vector<platform::SentCopyData> sent = platform::WindowSystem::sentCopyData();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].bytes, std::string("Z:\\windows\\notepad.exe", 23));
    EXPECT_EQ(running.close(), 0);
}

} // namespace
