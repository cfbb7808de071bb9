// The host runs nothing it downloaded: its installer check refuses every file, and says so.

#include "platform/InstallerCheck.h"

#include <gtest/gtest.h>

#include <string>

TEST(HostInstallerCheck, RefusesEveryFileForWantOfASignatureCheck)
{
    std::string reason;
    EXPECT_FALSE(platform::InstallerCheck::isTrusted("/bin/sh", reason));
    EXPECT_EQ(reason, "no signature check on this system");
}
