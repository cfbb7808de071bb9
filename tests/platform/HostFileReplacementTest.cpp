// A file replaced on the host keeps what the file system knows of it beside its bytes: its
// permissions, the links that name it; and a write the file cannot take, or a process that
// ends before Commit, leaves the file and its folder as they were.

#include "platform/FileReplacement.h"

#include "tests/platform/TestFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using platformtest::TestFolder;

namespace {

bool Replace(const std::string& path, const std::string& bytes, std::string* error = nullptr)
{
    platform::FileReplacement replacement(path);
    const platform::WritePiece piece{ bytes.data(), bytes.size() };
    const bool replaced = replacement.Open() && replacement.Write(&piece, 1) && replacement.Commit();
    if (error)
        *error = replacement.Error();
    return replaced;
}

mode_t Mode(const std::string& path)
{
    struct stat status {};
    return stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

} // namespace

TEST(HostFileReplacement, PermissionsOfTheFileAreKept)
{
    const TestFolder folder;
    const mode_t mask = umask(022);
    const std::string kept = folder.File("config.xml");
    TestFolder::Put(kept, "old");
    ASSERT_EQ(chmod(kept.c_str(), 0640), 0);
    std::string error;
    EXPECT_TRUE(Replace(kept, "new", &error)) << error;
    EXPECT_EQ(Mode(kept), mode_t(0640));

    const std::string made = folder.File("made.ini");
    EXPECT_TRUE(Replace(made, "new", &error)) << error;
    EXPECT_EQ(Mode(made), mode_t(0644)) << "a new file as the user's mask gives it";
    umask(mask);
}

TEST(HostFileReplacement, LinksAreFollowedAndStay)
{
    const TestFolder folder;
    const std::string real = folder.File("real.xml");
    TestFolder::Put(real, "old");
    // A relative link to a link by its full path.
    ASSERT_EQ(symlink(real.c_str(), folder.File("absolute.xml").c_str()), 0);
    ASSERT_EQ(symlink("absolute.xml", folder.File("config.xml").c_str()), 0);

    std::string error;
    ASSERT_TRUE(Replace(folder.File("config.xml"), "new", &error)) << error;
    EXPECT_EQ(TestFolder::Contents(real), "new");
    struct stat status {};
    ASSERT_EQ(lstat(folder.File("config.xml").c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode)) << "the link is not replaced by a file";
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{ "absolute.xml", "config.xml", "real.xml" }));

    // A link to a file that does not exist yet makes that file.
    ASSERT_EQ(symlink("later.xml", folder.File("dangling.xml").c_str()), 0);
    ASSERT_TRUE(Replace(folder.File("dangling.xml"), "made", &error)) << error;
    EXPECT_EQ(TestFolder::Contents(folder.File("later.xml")), "made");

    ASSERT_EQ(symlink("loop.xml", folder.File("loop.xml").c_str()), 0);
    EXPECT_FALSE(Replace(folder.File("loop.xml"), "never", &error));
    EXPECT_NE(error.find("loop.xml"), std::string::npos) << error;
}

// The rows of a file that must come out of a failed or unfinished replacement as it was.
class HostFileReplacementLeaves : public ::testing::TestWithParam<const char*> {};

// In a child process, so that neither the file size limit nor the ending reaches the test's
// own process: a write the file cannot take (it fails and says why), and a process that ends
// after its write without Commit (no destructor runs, as when it is killed).
TEST_P(HostFileReplacementLeaves, TheFileAndNothingBeside)
{
    const std::string row = GetParam();
    const TestFolder folder;
    const std::string file = folder.File("config.xml");
    TestFolder::Put(file, "old settings");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (row == "too large") {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{ 1000, 1000 };
            setrlimit(RLIMIT_FSIZE, &limit);
            std::string error;
            _exit(!Replace(file, std::string(5000, 'x'), &error) && !error.empty() ? 0 : 1);
        }
        platform::FileReplacement replacement(file);
        const std::string bytes(100000, 'x');
        const platform::WritePiece piece{ bytes.data(), bytes.size() };
        _exit(replacement.Open() && replacement.Write(&piece, 1) ? 0 : 1);   // the replacement not ended
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << row;
    EXPECT_EQ(TestFolder::Contents(file), "old settings");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{ "config.xml" });
}

INSTANTIATE_TEST_SUITE_P(Rows, HostFileReplacementLeaves,
                         ::testing::Values("too large", "ended before commit"));
