// The host's drives folder, which stands for the drives of Windows paths.

#include "platform/WindowsFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace platform;

namespace {

namespace fs = std::filesystem;

// Checks how Windows paths are turned into host paths below a drives folder with one subfolder for
// each drive letter. Each test gets a fresh tree with a tool inside drive C and secret.exe beside
// the drives, so a path that climbed out of C would meet a real file. The folder set by call and
// STYLORA_DRIVES_DIR outlast a test, so both are cleared before the tree is removed.
class HostWindowsFiles : public testing::Test {
protected:
    void SetUp() override
    {
        m_drives = fs::temp_directory_path() / ("stylora-hostdrives-" + std::to_string(getpid()));
        fs::create_directories(m_drives / "C" / "Tools");
        std::ofstream(m_drives / "C" / "Tools" / "tool.exe") << "MZ";
        std::ofstream(m_drives / "secret.exe") << "MZ";
    }
    void TearDown() override
    {
        WindowsFiles::setDrivesFolder({});
        unsetenv("STYLORA_DRIVES_DIR");
        fs::remove_all(m_drives);
    }
    fs::path m_drives;
};

TEST_F(HostWindowsFiles, MapsDriveLettersBelowTheDrivesFolder)
{
    WindowsFiles::setDrivesFolder(m_drives.string());
    EXPECT_EQ(WindowsFiles::localPath("C:\\Tools\\tool.exe"), m_drives.string() + "/C/Tools/tool.exe");
    // The drive letter is raised to C, both kinds of slash separate, and the empty and "." parts
    // fall away.
    EXPECT_EQ(WindowsFiles::localPath("c:/Tools\\\\.\\tool.exe"), m_drives.string() + "/C/Tools/tool.exe");
    EXPECT_TRUE(WindowsFiles::isFile("C:\\Tools\\tool.exe"));
    EXPECT_FALSE(WindowsFiles::isFile("D:\\Tools\\tool.exe"));
}

TEST_F(HostWindowsFiles, NothingOutsideTheDrivesFolderIsReached)
{
    WindowsFiles::setDrivesFolder(m_drives.string());
    EXPECT_FALSE(WindowsFiles::isFile("C:\\..\\secret.exe"));
    EXPECT_FALSE(WindowsFiles::isFile("C:\\Tools\\..\\..\\secret.exe"));
    // A ".." is refused even where it would stay inside the drive, and the path comes back empty.
    EXPECT_TRUE(WindowsFiles::localPath("C:\\Tools\\..\\tool.exe").empty());
    EXPECT_FALSE(WindowsFiles::isFile("\\\\server\\share\\tool.exe"));
    EXPECT_FALSE(WindowsFiles::isFile(m_drives.string() + "/secret.exe")) << "a host path is no Windows path";
    EXPECT_FALSE(WindowsFiles::isFile("1:\\Tools\\tool.exe"));
}

TEST_F(HostWindowsFiles, FolderComesFromTheEnvironmentUnlessSetByCall)
{
    unsetenv("STYLORA_DRIVES_DIR");
    WindowsFiles::setDrivesFolder({});
    EXPECT_FALSE(WindowsFiles::isFile("C:\\Tools\\tool.exe")) << "no drives folder: no files";
    setenv("STYLORA_DRIVES_DIR", m_drives.c_str(), 1);
    EXPECT_TRUE(WindowsFiles::isFile("C:\\Tools\\tool.exe"));
    // The variable still names the good tree, so the missing file shows that the call wins.
    WindowsFiles::setDrivesFolder("/nonexistent-stylora-drives");
    EXPECT_FALSE(WindowsFiles::isFile("C:\\Tools\\tool.exe"));
}

} // namespace
