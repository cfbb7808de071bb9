// The host's end requests: the signals that end a program reach the program's loop through the
// descriptor instead of killing it.

#include "platform/EndRequest.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>

using platform::EndRequest;

namespace {

bool readable(int fd)
{
    pollfd entry{fd, POLLIN, 0};
    return poll(&entry, 1, 0) == 1 && (entry.revents & POLLIN) != 0;
}

class HostEndRequest : public ::testing::TestWithParam<int> {};

TEST_P(HostEndRequest, SignalIsHandedToTheLoopAndTakenOnce)
{
    const int fd = EndRequest::descriptor();
    ASSERT_GE(fd, 0);
    EXPECT_EQ(EndRequest::descriptor(), fd);
    EXPECT_EQ(EndRequest::take(), 0);
    EXPECT_FALSE(readable(fd));

    // Handled, not the default action: the test process lives on.
    ASSERT_EQ(raise(GetParam()), 0);
    EXPECT_TRUE(readable(fd));
    EXPECT_EQ(EndRequest::take(), GetParam());
    EXPECT_FALSE(readable(fd));
    EXPECT_EQ(EndRequest::take(), 0);
}

INSTANTIATE_TEST_SUITE_P(EndSignals, HostEndRequest, ::testing::Values(SIGTERM, SIGINT, SIGHUP));

TEST(HostEndRequestBurst, TheLastOfSeveralIsTaken)
{
    ASSERT_GE(EndRequest::descriptor(), 0);
    ASSERT_EQ(raise(SIGHUP), 0);
    ASSERT_EQ(raise(SIGTERM), 0);
    EXPECT_EQ(EndRequest::take(), SIGTERM);
    EXPECT_EQ(EndRequest::take(), 0);
}

} // namespace
