// Whether a path in Windows form names a file: a real path on Windows, a path below the
// drives folder on the host.

#include "platform/WindowsFiles.h"
#include "tests/platform/WindowsPathSandbox.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform;

namespace {

TEST(WindowsFiles, NamesOnlyExistingFilesByAbsolutePaths)
{
    platformtest::WindowsPathSandbox files;
    const std::string exe = files.path("App\\app.exe");
    ASSERT_TRUE(platformtest::WindowsPathSandbox::createFile(exe));
    ASSERT_TRUE(platformtest::WindowsPathSandbox::createFolder(files.path("Folder.exe")));

    EXPECT_TRUE(WindowsFiles::isFile(exe));
    EXPECT_FALSE(WindowsFiles::localPath(exe).empty());
    EXPECT_TRUE(WindowsFiles::isFile(files.path("App/app.exe"))) << "\"/\" separates as well";
    std::string lowerDrive = exe;
    lowerDrive[0] = static_cast<char>(lowerDrive[0] | 0x20);
    EXPECT_TRUE(WindowsFiles::isFile(lowerDrive));

    EXPECT_FALSE(WindowsFiles::isFile(files.path("App"))) << "a folder";
    EXPECT_FALSE(WindowsFiles::isFile(files.path("Folder.exe"))) << "a folder";
    EXPECT_FALSE(WindowsFiles::isFile(files.path("App\\other.exe")));
    EXPECT_FALSE(WindowsFiles::isFile(exe + ",0")) << "an icon index";
    EXPECT_FALSE(WindowsFiles::isFile("\"" + exe + "\"")) << "quotes";
    EXPECT_FALSE(WindowsFiles::isFile(""));
    EXPECT_FALSE(WindowsFiles::isFile("app.exe")) << "a relative path";
    EXPECT_FALSE(WindowsFiles::isFile(exe.substr(2))) << "no drive";

    // Registry text may hold a NUL; the part before it must not be tested in its place.
    const std::string withNul = exe + std::string(1, '\0') + "tail";
    EXPECT_FALSE(WindowsFiles::isFile(withNul));
    EXPECT_TRUE(WindowsFiles::localPath(withNul).empty());
}

} // namespace
