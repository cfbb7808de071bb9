// The host runs nothing it downloaded: its installer check refuses every file, and says so.

#include "platform/InstallerCheck.h"

#include <gtest/gtest.h>

#include <string>

TEST(HostInstallerCheck, RefusesEveryFileForWantOfASignatureCheck)
{
    std::string reason;
    const platform::InstallerPublisher vendor{"Stylora Example Ltd", "00112233445566778899AABBCCDDEEFF00112233"};
    EXPECT_FALSE(platform::InstallerCheck::isTrusted("/bin/sh", "setup.exe", vendor, reason));
    EXPECT_EQ(reason, "no signature check on this system");
}
