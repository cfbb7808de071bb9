// Named events, mutexes and shared memory between threads and between processes.

#include "platform/ConsoleSession.h"
#include "platform/NamedEvent.h"
#include "platform/NamedMutex.h"
#include "platform/ProcessList.h"
#include "platform/SharedMemory.h"
#include "tests/platform/ChildProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

using namespace platform;
using platformtest::exitCodeOf;
using platformtest::kPatienceMs;
using platformtest::startChild;
using platformtest::uniqueName;

namespace {

// Checks named events, mutexes and shared memory by comparing what two processes or two threads
// see of the same object, and checks how child processes are started, listed and ended. The
// STYLORA_CHILD_ROLE bodies run in a child started with startChild; they get object names as
// arguments and answer through their exit code, in most roles 0 for success and another number for
// the step that failed. Events such as "held" and "ready" put the two sides in order, so a test
// does not depend on how quickly a child starts. The later tests stay inside one process, and
// EventSemantics repeats its checks for a named and an unnamed event.
constexpr std::size_t kAreaSize = 96;

} // namespace

// ---- child roles ----------------------------------------------------------------------

STYLORA_CHILD_ROLE(setEvent)
{
    // The role only opens the event, so the parent must have created it before starting the child.
    // A missing argument makes at() throw instead of reading past the list.
    NamedEvent event = NamedEvent::open(arguments.at(0));
    if (!event.isValid())
        return 2;
    // Exit code 2 means the name could not be opened, 3 that the opened event could not be set;
    // the parent expects 0.
    return event.set() ? 0 : 3;
}

// Checks the parent's bytes 0..95 = i, then writes 95-i.
STYLORA_CHILD_ROLE(touchSharedMemory)
{
    // Both sides use kAreaSize, and the size is compared before the loops because they index all
    // 96 bytes without a further check.
    SharedMemory area = SharedMemory::open(arguments.at(0), kAreaSize);
    if (!area.isValid() || area.size() != kAreaSize)
        return 2;
    auto* bytes = static_cast<std::uint8_t*>(area.data());
    for (std::size_t i = 0; i < kAreaSize; ++i) {
        if (bytes[i] != static_cast<std::uint8_t>(i))
            return 3;
    }
    // Byte 0 becomes 95 and byte 95 becomes 0. As 95 is odd, no index equals 95 - i, so every byte
    // changes and the parent cannot mistake its own pattern for the answer.
    for (std::size_t i = 0; i < kAreaSize; ++i)
        bytes[i] = static_cast<std::uint8_t>(kAreaSize - 1 - i);
    return 0;
}

// Takes the mutex, reports "held", keeps it until "release" is set.
STYLORA_CHILD_ROLE(holdMutex)
{
    // The order of the names is a contract with the test that starts this role: mutex, held,
    // release. All three objects must exist already.
    NamedMutex mutex = NamedMutex::open(arguments.at(0));
    NamedEvent held = NamedEvent::open(arguments.at(1));
    NamedEvent release = NamedEvent::open(arguments.at(2));
    if (!mutex.isValid() || !held.isValid() || !release.isValid())
        return 2;
    // Each later step has its own exit code: 3 for the lock, 4 for the missing release, 5 for the
    // unlock.
    if (mutex.lock(kPatienceMs) != WaitResult::Signalled)
        return 3;
    // Set only after the lock succeeded, so a parent woken by "held" knows that the mutex is
    // taken.
    held.set();
    // The wait is limited, so the child still ends by itself when the parent's test stops before
    // setting "release".
    if (release.wait(kPatienceMs) != WaitResult::Signalled)
        return 4;
    return mutex.unlock() ? 0 : 5;
}

// Takes the mutex and ends without giving it back.
STYLORA_CHILD_ROLE(abandonMutex)
{
    NamedMutex mutex = NamedMutex::open(arguments.at(0));
    // Code 2 covers both a failed open and a failed lock. The parent insists on 0, so it goes on
    // only if the mutex really was owned when this process ended.
    if (!mutex.isValid() || mutex.lock(kPatienceMs) != WaitResult::Signalled)
        return 2;
    std::_Exit(0); // no clean-up: the mutex stays owned by an ended process
}

// Exit code 0 when the mutex already existed, 1 when this process created it.
STYLORA_CHILD_ROLE(singleInstance)
{
    // create() succeeds whether or not the name is taken, and alreadyExisted() tells the two cases
    // apart; open() could not report the "first instance" case as a success.
    NamedMutex mutex = NamedMutex::create(arguments.at(0));
    if (!mutex.isValid())
        return 2;
    return mutex.alreadyExisted() ? 0 : 1;
}

// Arguments that need quoting on a command line.
const std::vector<std::string> kAwkwardArguments = {
    "plain", "with space", "", "quote\"inside", "trailing\\", "back\\\\slash\\\"quote", "tab\there", "\"\""};

// The whole list is compared, so count, order and content matter: if the empty third argument were
// dropped, seven strings would arrive instead of eight and the result would be 2.
STYLORA_CHILD_ROLE(checkArguments)
{
    return arguments == kAwkwardArguments ? 0 : 2;
}

// Creates shared memory, fills it, reports ready and waits to be killed.
STYLORA_CHILD_ROLE(createAndHang)
{
    // This local handle is what keeps the area alive, so it must stay in scope while the process
    // hangs.
    SharedMemory area = SharedMemory::create(arguments.at(0), kAreaSize);
    NamedEvent ready = NamedEvent::open(arguments.at(1));
    if (!area.isValid() || !ready.isValid())
        return 2;
    // A non-zero fill lets ObjectsOfKilledProcessDoNotOutliveIt tell leftover memory from a new,
    // zero-filled area.
    std::memset(area.data(), 0xAB, kAreaSize);
    // Comes after the fill, so a parent that sees "ready" finds the area existing and complete.
    ready.set();
    // The event has no name, so no other process can set it, and nothing here does. The wait
    // therefore lasts until a test terminates the process.
    NamedEvent never = NamedEvent::create({}, NamedEvent::Reset::Manual);
    never.wait();
    return 0;
}

// ---- between processes ----------------------------------------------------------------

TEST(NamedObjectsAcrossProcesses, EventSetByOtherProcessWakesWaiter)
{
    // The event is created before the child starts because the setEvent role only opens it. Should
    // the child set it before the parent waits, the event stays set until that wait takes it.
    const std::string name = uniqueName("event");
    NamedEvent event = NamedEvent::create(name, NamedEvent::Reset::Auto);
    ASSERT_TRUE(event.isValid()) << event.errorText();
    EXPECT_FALSE(event.alreadyExisted());

    Process child = startChild("setEvent", {name});
    ASSERT_TRUE(child.isValid()) << child.errorText();
    EXPECT_EQ(event.wait(kPatienceMs), WaitResult::Signalled);
    EXPECT_EQ(exitCodeOf(child), 0);
    // Checked after the child has ended, so no further set can arrive; the one set was used up by
    // the wait above.
    EXPECT_EQ(event.wait(0), WaitResult::TimedOut) << "an auto-reset event resets after one waiter";
}

TEST(NamedObjectsAcrossProcesses, SharedMemoryBytesAreShared)
{
    const std::string name = uniqueName("area");
    SharedMemory area = SharedMemory::create(name, kAreaSize);
    ASSERT_TRUE(area.isValid()) << area.errorText();
    ASSERT_EQ(area.size(), kAreaSize);
    // The zero check has to come before the parent writes its own pattern into the same bytes.
    auto* bytes = static_cast<std::uint8_t*>(area.data());
    for (std::size_t i = 0; i < kAreaSize; ++i)
        ASSERT_EQ(bytes[i], 0) << "a new area is zero-filled";
    for (std::size_t i = 0; i < kAreaSize; ++i)
        bytes[i] = static_cast<std::uint8_t>(i);

    // Started only after the pattern 0..95 is in place, since the child checks it at once and ends
    // with 3 on the first difference.
    Process child = startChild("touchSharedMemory", {name});
    ASSERT_TRUE(child.isValid()) << child.errorText();
    // The child's end also orders the memory accesses: once its exit code is here, it writes no
    // more and the bytes can be compared. It is an ASSERT because the loop below means nothing
    // after a failed child.
    ASSERT_EQ(exitCodeOf(child), 0);
    for (std::size_t i = 0; i < kAreaSize; ++i)
        EXPECT_EQ(bytes[i], kAreaSize - 1 - i) << "byte " << i;
}

TEST(NamedObjectsAcrossProcesses, MutexWaitTimesOutWhileOtherProcessHoldsIt)
{
    // The parent's handles stay open through the whole test, so the names the child opens remain
    // valid.
    NamedMutex mutex = NamedMutex::create(uniqueName("mutex"));
    NamedEvent held = NamedEvent::create(uniqueName("held"), NamedEvent::Reset::Manual);
    NamedEvent release = NamedEvent::create(uniqueName("release"), NamedEvent::Reset::Manual);
    ASSERT_TRUE(mutex.isValid() && held.isValid() && release.isValid());

    Process child = startChild("holdMutex", {mutex.name(), held.name(), release.name()});
    ASSERT_TRUE(child.isValid()) << child.errorText();
    // Without this wait the parent could take the mutex before the child does, and the two
    // time-out checks would fail.
    ASSERT_EQ(held.wait(kPatienceMs), WaitResult::Signalled);
    // Covers the pure probe with 0 and a wait that really blocks for 50 ms. The child cannot let
    // go during either, as "release" is not set yet.
    EXPECT_EQ(mutex.lock(0), WaitResult::TimedOut);
    EXPECT_EQ(mutex.lock(50), WaitResult::TimedOut);
    release.set();
    // The child may not have unlocked yet when this starts, so the lock gets the full patience
    // instead of 0.
    EXPECT_EQ(mutex.lock(kPatienceMs), WaitResult::Signalled);
    EXPECT_TRUE(mutex.unlock());
    EXPECT_EQ(exitCodeOf(child), 0);
}

TEST(NamedObjectsAcrossProcesses, MutexOfEndedOwnerIsHandedOver)
{
    // The parent never locks before the child does, but its open handle keeps the mutex in
    // existence after the owner has gone.
    NamedMutex mutex = NamedMutex::create(uniqueName("abandoned"));
    ASSERT_TRUE(mutex.isValid());
    Process child = startChild("abandonMutex", {mutex.name()});
    ASSERT_TRUE(child.isValid()) << child.errorText();
    // Waiting for the exit code makes sure that the owner has ended before the lock is tried.
    ASSERT_EQ(exitCodeOf(child), 0);
    // Taking over from an ended owner is reported as a plain Signalled, so callers see no
    // difference from a normal lock and must unlock as usual.
    EXPECT_EQ(mutex.lock(kPatienceMs), WaitResult::Signalled);
    EXPECT_TRUE(mutex.unlock());
}

TEST(NamedObjectsAcrossProcesses, SecondCreatorSeesAlreadyExisted)
{
    // On Windows the "Global\\" prefix puts the name in the namespace shared by all sessions,
    // where a second instance from another session would find it too.
    const std::string name = uniqueName("instance", "Global\\");
    {
        NamedMutex first = NamedMutex::create(name, false, ObjectSecurity::InteractiveUserAndSystem);
        ASSERT_TRUE(first.isValid()) << first.errorText();
        EXPECT_FALSE(first.alreadyExisted());
        // Must run inside this block: the name is taken only while "first" is alive.
        Process child = startChild("singleInstance", {name});
        EXPECT_EQ(exitCodeOf(child), 0) << "the other process must see the running instance";
    }
    // Every handle is closed: the name is free again.
    Process child = startChild("singleInstance", {name});
    // Here 1 is the expected result and not an error: the child found the name free and created
    // the mutex itself.
    EXPECT_EQ(exitCodeOf(child), 1);
    // The child has ended by now, and its handle with it, so nobody holds the name any more.
    EXPECT_FALSE(NamedMutex::open(name).isValid());
}

TEST(NamedObjectsAcrossProcesses, ObjectsOfKilledProcessDoNotOutliveIt)
{
    const std::string name = uniqueName("orphan");
    // "ready" belongs to the parent and so survives the kill; only the area is created by the
    // child.
    NamedEvent ready = NamedEvent::create(uniqueName("ready"), NamedEvent::Reset::Manual);
    Process child = startChild("createAndHang", {name, ready.name()});
    ASSERT_TRUE(child.isValid()) << child.errorText();
    ASSERT_EQ(ready.wait(kPatienceMs), WaitResult::Signalled);
    // The handle is a temporary that closes at the end of this statement. If it were kept in a
    // variable, the area would outlive the child and the check after the kill would fail.
    ASSERT_TRUE(SharedMemory::open(name, kAreaSize).isValid());

    ASSERT_TRUE(child.terminate());
    // terminate() need not mean that the process is gone already, so its end is awaited before the
    // name is tried again.
    ASSERT_TRUE(child.waitForExit(kPatienceMs).has_value());

    EXPECT_FALSE(SharedMemory::open(name, kAreaSize).isValid());
    // A new area under the same name must be neither the old one nor hold its 0xAB bytes.
    SharedMemory fresh = SharedMemory::create(name, kAreaSize);
    ASSERT_TRUE(fresh.isValid()) << fresh.errorText();
    EXPECT_FALSE(fresh.alreadyExisted());
    const auto* bytes = static_cast<const std::uint8_t*>(fresh.data());
    for (std::size_t i = 0; i < kAreaSize; ++i)
        ASSERT_EQ(bytes[i], 0) << "byte " << i;
}

TEST(ProcessTest, ReportsExitCodeAndStartFailure)
{
    // The process itself starts, so the handle is valid; the unknown role shows only in the exit
    // code 99.
    Process child = startChild("noSuchRole");
    ASSERT_TRUE(child.isValid()) << child.errorText();
    EXPECT_EQ(exitCodeOf(child), 99);
    EXPECT_EQ(child.waitForExit(0), 99) << "the exit code stays available";

    // A start failure may appear in two ways, and both are accepted: an invalid handle with an
    // error text, or a valid child that ends with 127.
    Process missing = Process::start(platform::Process::currentExecutablePath() + "-missing", {});
    if (missing.isValid()) // posix_spawn may report a failed exec as exit code 127
        EXPECT_EQ(exitCodeOf(missing), 127);
    else
        EXPECT_FALSE(missing.errorText().empty());
}

TEST(ProcessTest, PassesArgumentsUnchanged)
{
    // Parent and child compare against the same constant, so a new awkward case needs adding only
    // there.
    Process child = startChild("checkArguments", kAwkwardArguments);
    ASSERT_TRUE(child.isValid()) << child.errorText();
    EXPECT_EQ(exitCodeOf(child), 0);
}

TEST(ProcessTest, WaitTimesOutWhileChildRuns)
{
    // Waiting for "ready" rules out that a child which failed early, and so has ended, is mistaken
    // for a running one.
    NamedEvent ready = NamedEvent::create(uniqueName("ready"), NamedEvent::Reset::Manual);
    const std::string areaName = uniqueName("hang");
    Process child = startChild("createAndHang", {areaName, ready.name()});
    ASSERT_TRUE(child.isValid()) << child.errorText();
    ASSERT_EQ(ready.wait(kPatienceMs), WaitResult::Signalled);
    // An empty result means that the time ran out; a child that had ended would give its exit
    // code.
    EXPECT_FALSE(child.waitForExit(20).has_value());
    EXPECT_TRUE(child.terminate());
    EXPECT_TRUE(child.waitForExit(kPatienceMs).has_value());
    EXPECT_FALSE(SharedMemory::open(areaName, kAreaSize).isValid()) << "gone with its only owner";
}

TEST(ProcessTest, ProcessListFindsAChildInTheConsoleSessionAndEndsIt)
{
    NamedEvent ready = NamedEvent::create(uniqueName("ready"), NamedEvent::Reset::Manual);
    // The hanging role keeps the child alive while the snapshot is taken, so it cannot vanish from
    // the list before it is looked up.
    Process child = startChild("createAndHang", {uniqueName("listed"), ready.name()});
    ASSERT_TRUE(child.isValid()) << child.errorText();
    ASSERT_EQ(ready.wait(kPatienceMs), WaitResult::Signalled);
    const std::string path = Process::currentExecutablePath();
    // Keeps what follows the last separator of either kind: "/opt/t/tests" gives "tests". Without
    // a separator, npos + 1 wraps to 0 and the whole path is kept.
    const std::string image = path.substr(path.find_last_of("/\\") + 1);

    std::string error;
    const auto processes = ProcessList::snapshot(&error);
    ASSERT_TRUE(processes.has_value()) << error;
    const auto listed = std::find_if(processes->begin(), processes->end(),
                                     [&](const ProcessEntry& entry) { return entry.id == child.id(); });
    // An ASSERT, because the lines below dereference the iterator.
    ASSERT_NE(listed, processes->end());
    EXPECT_EQ(listed->imageName, image);
    EXPECT_EQ(listed->sessionId, ConsoleSession::activeId());

    EXPECT_TRUE(ProcessList::terminate(child.id(), 4, &error)) << error;
    EXPECT_TRUE(child.waitForExit(kPatienceMs).has_value());
    // Process id 0 must be refused, not passed on as if it were an ordinary process.
    EXPECT_FALSE(ProcessList::terminate(0, 4, &error));
}

// ---- names and kinds ------------------------------------------------------------------

TEST(NamedObjects, WaitAnyTakesTheLowestSetEvent)
{
    NamedEvent first = NamedEvent::create(uniqueName("any0"), NamedEvent::Reset::Auto);
    NamedEvent second = NamedEvent::create(uniqueName("any1"), NamedEvent::Reset::Auto);
    NamedEvent third = NamedEvent::create(uniqueName("any2"), NamedEvent::Reset::Manual);
    // The position in this array decides the result: waitAny returns an index into it, and the
    // lowest set event wins.
    NamedEvent* events[] = {&first, &second, &third};
    // The third event is set before the second, yet the first call returns 1: position counts, not
    // time. That call uses up the auto-reset event at 1, so the next two find only the
    // manual-reset one at 2.
    third.set();
    second.set();
    EXPECT_EQ(NamedEvent::waitAny(events, 0), std::optional<std::size_t>(1));
    EXPECT_EQ(NamedEvent::waitAny(events, 0), std::optional<std::size_t>(2)) << "the auto-reset one was taken";
    EXPECT_EQ(NamedEvent::waitAny(events, 0), std::optional<std::size_t>(2)) << "a manual-reset one stays set";
    third.reset();
    EXPECT_EQ(NamedEvent::waitAny(events, 20), std::nullopt);

    // It does not matter whether the thread sets the event before or during the wait, as an
    // auto-reset event stays set until one waiter takes it.
    std::thread setter([&] { first.set(); });
    EXPECT_EQ(NamedEvent::waitAny(events, kPatienceMs), std::optional<std::size_t>(0));
    setter.join();

    NamedEvent none;
    // "first" was used up by the wait above, so nothing here is set. The invalid entry must end
    // the call without waiting out the patience.
    NamedEvent* withInvalid[] = {&first, &none};
    EXPECT_EQ(NamedEvent::waitAny(withInvalid, kPatienceMs), std::nullopt) << "at once";
}

TEST(NamedObjects, OpenFailsWhenMissingAndCreateReportsExisting)
{
    const std::string name = uniqueName("exists");
    // One name serves for all three kinds, which works because a failed open leaves nothing behind
    // that would occupy it.
    EXPECT_FALSE(NamedEvent::open(name).isValid());
    EXPECT_FALSE(NamedMutex::open(name).isValid());
    EXPECT_FALSE(SharedMemory::open(name, 16).isValid());

    NamedEvent first = NamedEvent::create(name, NamedEvent::Reset::Manual, true);
    // Asks on purpose for the opposite kind and state. For an existing name these arguments have
    // no effect; the first creator's choice stands.
    NamedEvent second = NamedEvent::create(name, NamedEvent::Reset::Auto, false);
    ASSERT_TRUE(first.isValid() && second.isValid());
    EXPECT_FALSE(first.alreadyExisted());
    EXPECT_TRUE(second.alreadyExisted());
    // The second create opened the first event: still manual-reset and set.
    EXPECT_EQ(second.wait(0), WaitResult::Signalled);
    // The repeated wait is the real proof: an auto-reset event would have been used up by the one
    // before and would time out here.
    EXPECT_EQ(second.wait(0), WaitResult::Signalled);
}

TEST(NamedObjects, NameBelongsToOneKindOfObject)
{
    const std::string name = uniqueName("kind");
    NamedMutex mutex = NamedMutex::create(name);
    ASSERT_TRUE(mutex.isValid());
    // A name held by another kind must make create() fail; it must not come back as valid with
    // alreadyExisted().
    EXPECT_FALSE(NamedEvent::create(name, NamedEvent::Reset::Auto).isValid());
    EXPECT_FALSE(NamedEvent::open(name).isValid());
    EXPECT_FALSE(SharedMemory::open(name, 16).isValid());
}

TEST(NamedObjects, SharedMemoryOpenCannotExceedCreatedSize)
{
    const std::string name = uniqueName("small");
    SharedMemory area = SharedMemory::create(name, 16);
    ASSERT_TRUE(area.isValid());
    // Asks for 1,048,576 bytes of a 16-byte area. Failing here keeps a caller from getting a
    // handle whose size promises more than the creator made.
    EXPECT_FALSE(SharedMemory::open(name, 1 << 20).isValid());
    SharedMemory same = SharedMemory::open(name, 16);
    ASSERT_TRUE(same.isValid());
    // Index 15 is the last valid byte. Writing through one handle and reading through the other
    // shows that both map the same memory.
    static_cast<char*>(area.data())[15] = 'x';
    EXPECT_EQ(static_cast<const char*>(same.data())[15], 'x');
}

TEST(NamedObjects, GlobalAndLocalNamesAreDistinct)
{
    // The empty prefix leaves a bare label, so the two full names differ only in their scope.
    const std::string label = uniqueName("scope", "");
    NamedEvent local = NamedEvent::create("Local\\" + label, NamedEvent::Reset::Manual);
    NamedEvent global = NamedEvent::create("Global\\" + label, NamedEvent::Reset::Manual);
    ASSERT_TRUE(local.isValid() && global.isValid());
    EXPECT_FALSE(global.alreadyExisted());
    local.set();
    EXPECT_EQ(global.wait(0), WaitResult::TimedOut);
}

TEST(NamedObjects, MovedHandleKeepsTheObject)
{
    NamedEvent event = NamedEvent::create(uniqueName("moved"), NamedEvent::Reset::Manual);
    NamedEvent moved = std::move(event);
    // After the move the old handle refuses every operation instead of acting on the object, which
    // now belongs to "moved".
    EXPECT_FALSE(event.isValid()); // NOLINT(bugprone-use-after-move): a moved-from handle is empty
    EXPECT_EQ(event.wait(0), WaitResult::Failed);
    EXPECT_FALSE(event.set());
    ASSERT_TRUE(moved.set());
    // Opening by name gives a second handle to the same object, and the set made through "moved"
    // is visible there.
    EXPECT_EQ(NamedEvent::open(moved.name()).wait(0), WaitResult::Signalled);
}

// Empty handles have no state behind them: the accessors answer without one.
TEST(NamedObjects, EmptyHandlesAnswerWithoutAnObject)
{
    // Being const, the handles also show that the accessors can be called on const objects.
    const NamedEvent event;
    const NamedMutex mutex;
    const SharedMemory memory;
    EXPECT_FALSE(event.alreadyExisted());
    EXPECT_EQ(event.name(), "");
    EXPECT_EQ(event.errorText(), "invalid event");
    EXPECT_FALSE(mutex.alreadyExisted());
    EXPECT_EQ(mutex.name(), "");
    EXPECT_EQ(mutex.errorText(), "invalid mutex");
    EXPECT_FALSE(memory.alreadyExisted());
    EXPECT_EQ(memory.name(), "");
    EXPECT_EQ(memory.errorText(), "invalid shared memory");
}

// ---- events between threads -------------------------------------------------------------

class EventSemantics : public testing::TestWithParam<bool> {
protected:
    // With the parameter true the event gets a fresh unique name; with false the empty string
    // makes it unnamed. Every EventSemantics test creates its event here, so both forms must
    // behave alike.
    NamedEvent make(NamedEvent::Reset reset)
    {
        return NamedEvent::create(GetParam() ? uniqueName("semantics") : std::string(), reset);
    }
};

TEST_P(EventSemantics, AutoResetReleasesOneWaiterPerSet)
{
    NamedEvent event = make(NamedEvent::Reset::Auto);
    ASSERT_TRUE(event.isValid()) << event.errorText();
    constexpr int kWaiters = 4;
    std::atomic<int> released{0};
    std::atomic<int> failed{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < kWaiters; ++i) {
        waiters.emplace_back([&] {
            if (event.wait(kPatienceMs) == WaitResult::Signalled)
                ++released;
            else
                ++failed;
        });
    }
    for (int set = 1; set <= kWaiters; ++set) {
        ASSERT_TRUE(event.set());
        // The next set must wait until this one is used up, since two sets without a release in
        // between count once. Failed waits are counted too, so a timed-out waiter ends the loop
        // instead of leaving it spinning.
        while (released.load() + failed.load() < set)
            std::this_thread::yield();
        // Gives a waiter released by mistake the time to count itself; without the pause the check
        // could run before it does.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(released.load(), set) << "one set released more than one waiter";
    }
    for (std::thread& waiter : waiters)
        waiter.join();
    EXPECT_EQ(failed.load(), 0);
    EXPECT_EQ(event.wait(0), WaitResult::TimedOut);
}

// Sets in quick succession while every waiter is blocked: each set releases one of them,
// none is lost because an earlier released waiter had not yet run.
TEST_P(EventSemantics, AutoResetSetsInARowReleaseAsManyWaiters)
{
    NamedEvent event = make(NamedEvent::Reset::Auto);
    ASSERT_TRUE(event.isValid()) << event.errorText();
    constexpr int kWaiters = 4;
    std::atomic<int> started{0};
    std::atomic<int> released{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < kWaiters; ++i) {
        waiters.emplace_back([&] {
            // Counted just before wait() is entered, so reaching four does not yet prove that the
            // threads are blocked; the pause after the loop covers that gap.
            ++started;
            if (event.wait(kPatienceMs) == WaitResult::Signalled)
                ++released;
        });
    }
    while (started.load() < kWaiters)
        std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(100)); // let them block in wait()
    // There is deliberately no pause between the sets. Four sets for four blocked waiters must
    // give four releases and leave the event unset.
    for (int set = 0; set < kWaiters; ++set)
        ASSERT_TRUE(event.set());
    for (std::thread& waiter : waiters)
        waiter.join();
    EXPECT_EQ(released.load(), kWaiters);
    EXPECT_EQ(event.wait(0), WaitResult::TimedOut);
}

TEST_P(EventSemantics, AutoResetSetWithoutWaiterReleasesTheNextOne)
{
    NamedEvent event = make(NamedEvent::Reset::Auto);
    // With nobody waiting, the set is remembered: the first wait takes it, and the later ones time
    // out with 0 as well as with a real waiting time.
    ASSERT_TRUE(event.set());
    ASSERT_TRUE(event.set()); // a second set does not count twice
    EXPECT_EQ(event.wait(0), WaitResult::Signalled);
    EXPECT_EQ(event.wait(0), WaitResult::TimedOut);
    EXPECT_EQ(event.wait(30), WaitResult::TimedOut);
}

TEST_P(EventSemantics, ManualResetReleasesAllAndStaysSet)
{
    NamedEvent event = make(NamedEvent::Reset::Manual);
    ASSERT_TRUE(event.isValid()) << event.errorText();
    constexpr int kWaiters = 4;
    std::atomic<int> released{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < kWaiters; ++i) {
        waiters.emplace_back([&] {
            if (event.wait(kPatienceMs) == WaitResult::Signalled)
                ++released;
        });
    }
    // Waiters that have not reached wait() yet are released as well, because a manual-reset event
    // stays set; so no start counter is needed here.
    ASSERT_TRUE(event.set());
    for (std::thread& waiter : waiters)
        waiter.join();
    EXPECT_EQ(released.load(), kWaiters);
    EXPECT_EQ(event.wait(0), WaitResult::Signalled);
    EXPECT_EQ(event.wait(10), WaitResult::Signalled);
    // Only an explicit reset ends the set state; the two waits above did not.
    ASSERT_TRUE(event.reset());
    EXPECT_EQ(event.wait(0), WaitResult::TimedOut);
    EXPECT_EQ(event.wait(30), WaitResult::TimedOut);
}

// testing::Bool() runs each test with false and with true; the lambda turns the value into a
// readable suffix of the test name.
INSTANTIATE_TEST_SUITE_P(NamedAndUnnamed, EventSemantics, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Named" : "Unnamed"; });

// ---- mutexes between threads ------------------------------------------------------------

TEST(NamedMutexThreads, OwnedByThreadAndRecursive)
{
    // The second argument makes the creating thread the owner at once. That counts as the first
    // lock and the lock below as the second, so two unlocks are needed and the third must fail.
    NamedMutex mutex = NamedMutex::create(uniqueName("owner"), true);
    ASSERT_TRUE(mutex.isValid());
    EXPECT_EQ(mutex.lock(0), WaitResult::Signalled) << "the owner may take it again";

    // Ownership belongs to the thread and not to the handle: the same object refuses both lock and
    // unlock on another thread.
    std::thread other([&] {
        EXPECT_EQ(mutex.lock(0), WaitResult::TimedOut);
        EXPECT_EQ(mutex.lock(30), WaitResult::TimedOut);
        EXPECT_FALSE(mutex.unlock()) << "only the owner may unlock";
    });
    other.join();

    EXPECT_TRUE(mutex.unlock());
    EXPECT_TRUE(mutex.unlock());
    EXPECT_FALSE(mutex.unlock()) << "two locks, two unlocks";

    // Proves that the two unlocks really freed the mutex; the new owner must also unlock on its
    // own thread.
    std::thread taker([&] {
        EXPECT_EQ(mutex.lock(kPatienceMs), WaitResult::Signalled);
        EXPECT_TRUE(mutex.unlock());
    });
    taker.join();
}

TEST(NamedMutexThreads, ProtectsCounterAcrossHandles)
{
    const std::string name = uniqueName("counter");
    NamedMutex creator = NamedMutex::create(name);
    ASSERT_TRUE(creator.isValid());
    // A new area starts as zeros, so the counter needs no initialising.
    SharedMemory area = SharedMemory::create(uniqueName("count"), sizeof(std::uint64_t));
    ASSERT_TRUE(area.isValid());
    // volatile makes each round really read and write the memory, but it does not make the
    // addition atomic; that protection comes from the mutex alone.
    auto* counter = static_cast<volatile std::uint64_t*>(area.data());

    constexpr int kThreads = 4;
    constexpr int kRounds = 2000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kRounds; ++i) {
                // A thread that cannot get the lock stops early, which leaves the total short and
                // so fails the final check.
                if (creator.lock(kPatienceMs) != WaitResult::Signalled)
                    return;
                *counter = *counter + 1;
                creator.unlock();
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // Four threads of 2000 rounds give 8000; any update lost between a read and a write would make
    // it smaller.
    EXPECT_EQ(*counter, static_cast<std::uint64_t>(kThreads) * kRounds);
}
