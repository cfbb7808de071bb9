// Named objects of two users on one host: the names another user's program uses never block
// this user's, and "Global\" objects are shared between the users with the stated modes. Run
// as root, the test starts its second process as the user "nobody" (uid 65534); as any other
// user it is skipped.

#include "platform/NamedEvent.h"
#include "platform/SharedMemory.h"
#include "platform/host/NamedBlock.h"
#include "tests/platform/ChildProcess.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <grp.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;
using platformtest::exitCodeOf;
using platformtest::kPatienceMs;
using platformtest::startChild;
using platformtest::uniqueName;

namespace {

constexpr uid_t kOtherUser = 65534;
constexpr std::size_t kHostAreaSize = 96;
constexpr std::uint8_t kParentByte = 0x11;
constexpr std::uint8_t kChildByte = 0x22;

// The calling process becomes the user uid with the group of the same number.
bool becomeUser(uid_t uid)
{
    return setgroups(0, nullptr) == 0 && setgid(static_cast<gid_t>(uid)) == 0 && setuid(uid) == 0 && getuid() == uid;
}

// The system's file of a named object of the user uid.
struct stat statOf(const std::string& name, uid_t uid, ObjectSecurity security = ObjectSecurity::Default)
{
    struct stat info {};
    const std::string path = "/dev/shm" + host::BlockAccess::of(name, security, uid).posixName;
    if (::stat(path.c_str(), &info) != 0)
        info.st_mode = 0;
    return info;
}

bool filled(const SharedMemory& area, std::uint8_t byte)
{
    const auto* bytes = static_cast<const std::uint8_t*>(area.data());
    for (std::size_t i = 0; i < area.size(); ++i) {
        if (bytes[i] != byte)
            return false;
    }
    return area.size() > 0;
}

// A umask that would take every permission from the group and others; the objects' modes
// must not depend on it.
class NarrowUmask {
public:
    NarrowUmask() : m_old(::umask(077)) {}
    ~NarrowUmask() { ::umask(m_old); }
    NarrowUmask(const NarrowUmask&) = delete;
    NarrowUmask& operator=(const NarrowUmask&) = delete;

private:
    mode_t m_old;
};

} // namespace

// As the other user: makes the per-user objects of the same name as the parent's, which must
// be new and its own.
STYLORA_CHILD_ROLE(otherUserMakesLocal)
{
    ::umask(077);
    if (!becomeUser(kOtherUser))
        return 10;
    SharedMemory area = SharedMemory::create(arguments.at(0), kHostAreaSize, ObjectSecurity::InteractiveUserAndSystem);
    if (!area.isValid())
        return 2;
    if (area.alreadyExisted() || !filled(area, 0))
        return 3;
    std::memset(area.data(), kChildByte, kHostAreaSize);
    NamedEvent event = NamedEvent::create(arguments.at(1), NamedEvent::Reset::Manual);
    if (!event.isValid() || event.alreadyExisted())
        return 4;
    const struct stat info = statOf(arguments.at(0), kOtherUser);
    if (info.st_uid != kOtherUser || (info.st_mode & 07777) != 0600)
        return 5;
    return 0;
}

// As the other user: opens the parent's "Global\" area and event, checks and answers, and
// makes a "Global\" event of its own for the parent to open.
STYLORA_CHILD_ROLE(otherUserSharesGlobal)
{
    ::umask(077);
    if (!becomeUser(kOtherUser))
        return 10;
    SharedMemory area = SharedMemory::open(arguments.at(0), kHostAreaSize);
    if (!area.isValid())
        return 2;
    if (!filled(area, kParentByte))
        return 3;
    std::memset(area.data(), kChildByte, kHostAreaSize);
    NamedEvent answer = NamedEvent::open(arguments.at(1));
    if (!answer.isValid())
        return 4;
    NamedEvent mine = NamedEvent::create(arguments.at(2), NamedEvent::Reset::Manual, true);
    if (!mine.isValid() || mine.alreadyExisted())
        return 5;
    const struct stat info = statOf(arguments.at(2), kOtherUser);
    if (info.st_uid != kOtherUser || (info.st_mode & 07777) != 0666)
        return 6;
    if (!answer.set())
        return 7;
    // Holds its event until the parent has seen it.
    NamedEvent done = NamedEvent::open(arguments.at(3));
    return done.isValid() && done.wait(kPatienceMs) == WaitResult::Signalled ? 0 : 8;
}

class HostNamedObjectsOfTwoUsers : public testing::Test {
protected:
    void SetUp() override
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "only root can start a process as another user";
    }
};

TEST_F(HostNamedObjectsOfTwoUsers, PerUserNamesDoNotMeet)
{
    const NarrowUmask umask;
    const std::string areaName = uniqueName("peruser-area");
    const std::string eventName = uniqueName("peruser-event", "");
    SharedMemory area = SharedMemory::create(areaName, kHostAreaSize, ObjectSecurity::InteractiveUserAndSystem);
    ASSERT_TRUE(area.isValid()) << area.errorText();
    std::memset(area.data(), kParentByte, kHostAreaSize);
    NamedEvent event = NamedEvent::create(eventName, NamedEvent::Reset::Manual);
    ASSERT_TRUE(event.isValid()) << event.errorText();
    const struct stat info = statOf(areaName, 0);
    EXPECT_EQ(info.st_uid, 0u);
    EXPECT_EQ(info.st_mode & 07777, 0600u);

    Process child = startChild("otherUserMakesLocal", {areaName, eventName});
    EXPECT_EQ(exitCodeOf(child), 0) << "the other user's objects of the same names must be its own";
    EXPECT_TRUE(filled(area, kParentByte));
    EXPECT_EQ(event.wait(0), WaitResult::TimedOut);
}

TEST_F(HostNamedObjectsOfTwoUsers, GlobalObjectsAreSharedWithEveryUser)
{
    const NarrowUmask umask;
    const std::string areaName = uniqueName("shared-area", "Global\\");
    const std::string answerName = uniqueName("shared-answer", "Global\\");
    const std::string childsName = uniqueName("shared-childs", "Global\\");
    const std::string doneName = uniqueName("shared-done", "Global\\");
    SharedMemory area = SharedMemory::create(areaName, kHostAreaSize, ObjectSecurity::InteractiveUserAndSystem);
    ASSERT_TRUE(area.isValid()) << area.errorText();
    std::memset(area.data(), kParentByte, kHostAreaSize);
    NamedEvent answer = NamedEvent::create(answerName, NamedEvent::Reset::Manual);
    NamedEvent done = NamedEvent::create(doneName, NamedEvent::Reset::Manual);
    ASSERT_TRUE(answer.isValid() && done.isValid());
    EXPECT_EQ(statOf(areaName, 0).st_mode & 07777, 0666u);

    Process child = startChild("otherUserSharesGlobal", {areaName, answerName, childsName, doneName});
    ASSERT_EQ(answer.wait(kPatienceMs), WaitResult::Signalled);
    EXPECT_TRUE(filled(area, kChildByte));
    NamedEvent childs = NamedEvent::open(childsName);
    ASSERT_TRUE(childs.isValid()) << childs.errorText();
    EXPECT_EQ(childs.wait(0), WaitResult::Signalled);
    done.set();
    EXPECT_EQ(exitCodeOf(child), 0);
}

TEST(HostNamedObjectAccess, OwnerAndModeFollowTheNameAndTheSecurity)
{
    const host::BlockAccess local = host::BlockAccess::of("Local\\WINTAB_MAP_FILENAME", ObjectSecurity::Default, 1000);
    EXPECT_EQ(local.posixName, "/stylora-u1000-Local.WINTAB_MAP_FILENAME");
    EXPECT_EQ(local.mode, 0600u);
    EXPECT_EQ(local.guardName, "/stylora-u1000-guard");
    const host::BlockAccess bare = host::BlockAccess::of("Stylora_Tablet_Mutex", ObjectSecurity::Default, 7);
    EXPECT_EQ(bare.posixName, "/stylora-u7-Stylora_Tablet_Mutex");

    const host::BlockAccess global =
        host::BlockAccess::of("Global\\KeyActionEvent", ObjectSecurity::InteractiveUserAndSystem, 1000);
    EXPECT_EQ(global.posixName, "/stylora-Global.KeyActionEvent");
    EXPECT_EQ(global.mode, 0666u);
    EXPECT_EQ(global.guardName, "/stylora-global-guard");
    EXPECT_EQ(global.guardMode, 0644u);
    EXPECT_EQ(host::BlockAccess::of("Global\\RunAsSystem", ObjectSecurity::AdminsAndSystemSignalOnly, 0).mode, 0600u);
    // Only the exact prefix makes a name global.
    EXPECT_EQ(host::BlockAccess::of("global\\x", ObjectSecurity::Default, 3).posixName, "/stylora-u3-global.x");
}
