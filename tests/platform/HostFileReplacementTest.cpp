// A file replaced on the host keeps what the file system knows of it beside its bytes: its
// permissions, the links that name it; and a write the file cannot take, or a process that
// ends before Commit, leaves the file and its folder as they were.

#include "platform/FileReplacement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class Folder {
public:
    Folder()
    {
        std::string pattern = ::testing::TempDir() + "replaceXXXXXX";
        m_Path = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~Folder()
    {
        for (const std::string& name : Names())
            unlink((m_Path + '/' + name).c_str());
        rmdir(m_Path.c_str());
    }
    bool IsValid() const { return !m_Path.empty(); }
    std::string File(const std::string& name) const { return m_Path + '/' + name; }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        if (DIR* dir = opendir(m_Path.c_str())) {
            while (const dirent* entry = readdir(dir)) {
                const std::string name = entry->d_name;
                if (name != "." && name != "..")
                    names.push_back(name);
            }
            closedir(dir);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::string m_Path;
};

std::string Contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Put(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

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
    const Folder folder;
    ASSERT_TRUE(folder.IsValid());
    const mode_t mask = umask(022);
    const std::string kept = folder.File("config.xml");
    Put(kept, "old");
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
    const Folder folder;
    ASSERT_TRUE(folder.IsValid());
    const std::string real = folder.File("real.xml");
    Put(real, "old");
    // A relative link to a link by its full path.
    ASSERT_EQ(symlink(real.c_str(), folder.File("absolute.xml").c_str()), 0);
    ASSERT_EQ(symlink("absolute.xml", folder.File("config.xml").c_str()), 0);

    std::string error;
    ASSERT_TRUE(Replace(folder.File("config.xml"), "new", &error)) << error;
    EXPECT_EQ(Contents(real), "new");
    struct stat status {};
    ASSERT_EQ(lstat(folder.File("config.xml").c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode)) << "the link is not replaced by a file";
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{ "absolute.xml", "config.xml", "real.xml" }));

    // A link to a file that does not exist yet makes that file.
    ASSERT_EQ(symlink("later.xml", folder.File("dangling.xml").c_str()), 0);
    ASSERT_TRUE(Replace(folder.File("dangling.xml"), "made", &error)) << error;
    EXPECT_EQ(Contents(folder.File("later.xml")), "made");

    ASSERT_EQ(symlink("loop.xml", folder.File("loop.xml").c_str()), 0);
    EXPECT_FALSE(Replace(folder.File("loop.xml"), "never", &error));
    EXPECT_NE(error.find("loop.xml"), std::string::npos) << error;
}

TEST(HostFileReplacement, AWriteTheFileCannotTakeLeavesItAlone)
{
    const Folder folder;
    ASSERT_TRUE(folder.IsValid());
    const std::string file = folder.File("config.xml");
    Put(file, "old settings");
    // Run where the limit cannot reach the test's own files.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{ 1000, 1000 };
        setrlimit(RLIMIT_FSIZE, &limit);
        std::string error;
        const bool replaced = Replace(file, std::string(5000, 'x'), &error);
        _exit(!replaced && !error.empty() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the write failed and said why";
    EXPECT_EQ(Contents(file), "old settings");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{ "config.xml" });
}

TEST(HostFileReplacement, AProcessEndedBeforeCommitLeavesNothing)
{
    const Folder folder;
    ASSERT_TRUE(folder.IsValid());
    const std::string file = folder.File("config.xml");
    Put(file, "old settings");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        platform::FileReplacement replacement(file);
        const std::string bytes(100000, 'x');
        const platform::WritePiece piece{ bytes.data(), bytes.size() };
        const bool written = replacement.Open() && replacement.Write(&piece, 1);
        _exit(written ? 0 : 1);   // no destructor runs: as if killed
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(Contents(file), "old settings");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{ "config.xml" });
}
