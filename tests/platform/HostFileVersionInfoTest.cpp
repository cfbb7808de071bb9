// The host's stand-in for the system folders and file versions: no system folder query fails
// and the folder is empty by default, so no library is found; tests set the folders, the WOW64
// flag and the FileVersion result per path.

#include "platform/FileVersionInfo.h"

#include <gtest/gtest.h>

using platform::FileVersionFailure;
using platform::FileVersionInfo;
using platform::FileVersionText;

namespace {

class HostFileVersionInfoTest : public ::testing::Test {
protected:
    void TearDown() override { FileVersionInfo::setHostSystemForTesting({}); }
};

TEST_F(HostFileVersionInfoTest, DefaultIsAnEmptyNativeSystemWithoutVersions)
{
    ASSERT_TRUE(FileVersionInfo::systemDirectory().has_value());
    EXPECT_EQ(*FileVersionInfo::systemDirectory(), "");
    EXPECT_FALSE(FileVersionInfo::isWow64());
    EXPECT_FALSE(FileVersionInfo::wow64SystemDirectory().has_value());
    EXPECT_EQ(FileVersionInfo::fileVersion("\\WinTab32.dll").failure, FileVersionFailure::InfoSize);
}

struct VersionRow {
    const char* name;
    FileVersionText set;
};

class HostFileVersionRows : public HostFileVersionInfoTest, public ::testing::WithParamInterface<VersionRow> {};

// Each result a test sets comes back for its path alone, failures with an empty text.
TEST_P(HostFileVersionRows, ResultPerPath)
{
    FileVersionInfo::HostSystem system;
    system.systemDirectory = "C:\\Windows\\System32";
    system.wow64 = true;
    system.wow64Directory = "C:\\Windows\\SysWOW64";
    system.versions["C:\\Windows\\System32\\WinTab32.dll"] = GetParam().set;
    FileVersionInfo::setHostSystemForTesting(system);

    EXPECT_EQ(FileVersionInfo::fileVersion("C:\\Windows\\System32\\WinTab32.dll"), GetParam().set);
    EXPECT_EQ(FileVersionInfo::fileVersion("C:\\Windows\\SysWOW64\\WinTab32.dll").failure,
              FileVersionFailure::InfoSize);
    EXPECT_TRUE(FileVersionInfo::isWow64());
    EXPECT_EQ(FileVersionInfo::wow64SystemDirectory().value_or(""), "C:\\Windows\\SysWOW64");
    EXPECT_EQ(GetParam().set.ok(), GetParam().set.failure == FileVersionFailure::None);
}

INSTANTIATE_TEST_SUITE_P(
    Results, HostFileVersionRows,
    ::testing::Values(VersionRow{"version", {FileVersionFailure::None, "10.0.19041.1"}},
                      VersionRow{"size", {FileVersionFailure::InfoSize, ""}},
                      VersionRow{"data", {FileVersionFailure::InfoData, ""}},
                      VersionRow{"translation", {FileVersionFailure::Translation, ""}},
                      VersionRow{"string", {FileVersionFailure::VersionString, ""}}),
    [](const ::testing::TestParamInfo<VersionRow>& info) { return std::string(info.param.name); });

TEST_F(HostFileVersionInfoTest, SystemFolderQueryCanFail)
{
    FileVersionInfo::HostSystem system;
    system.systemDirectory.reset();
    FileVersionInfo::setHostSystemForTesting(system);
    EXPECT_FALSE(FileVersionInfo::systemDirectory().has_value());
}

} // namespace
