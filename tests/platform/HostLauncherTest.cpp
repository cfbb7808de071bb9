// Host only: documents open through xdg-open, found on PATH and started detached with the
// document as its one argument; without it the call fails with a reason for the log.

#include "platform/Launcher.h"
#include "platform/Process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

using namespace platform;

namespace {

namespace fs = std::filesystem;

// Replaces PATH for the life of the object.
class PathOverride {
public:
    explicit PathOverride(const std::string& path)
    {
        if (const char* old = std::getenv("PATH"))
            m_old = old;
        setenv("PATH", path.c_str(), 1);
    }
    ~PathOverride() { setenv("PATH", m_old.c_str(), 1); }

private:
    std::string m_old;
};

class HostLauncherTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_folder = fs::temp_directory_path() / ("stylora-xdg-" + std::to_string(Process::currentId()));
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    fs::path m_folder;
};

TEST_F(HostLauncherTest, OpensThroughXdgOpenOnPath)
{
    // A stand-in xdg-open that writes its arguments, one a line, beside itself.
    const fs::path opener = m_folder / "xdg-open";
    {
        std::ofstream script(opener);
        script << "#!/bin/sh\n"
                  "dir=$(dirname \"$0\")\n"
                  "printf '%s\\n' \"$@\" > \"$dir/opened.tmp\" && mv \"$dir/opened.tmp\" \"$dir/opened.txt\"\n";
    }
    fs::permissions(opener, fs::perms::owner_all);
    PathOverride path("/nonexistent-folder:" + m_folder.string() + ":/bin:/usr/bin");

    const LaunchResult result = Launcher::openWithDefaultHandler("file:///C:/a/b%20c.txt");
    ASSERT_TRUE(result.ok) << result.error;
    const fs::path opened = m_folder / "opened.txt";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!fs::exists(opened) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::ifstream in(opened);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "file:///C:/a/b%20c.txt\n");
}

TEST_F(HostLauncherTest, WithoutXdgOpenNothingOpensAndTheReasonIsGiven)
{
    PathOverride path(m_folder.string());
    const LaunchResult result = Launcher::openWithDefaultHandler("file:///C:/a/b.txt");
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("xdg-open"), std::string::npos) << result.error;
    EXPECT_NE(result.error.find("file:///C:/a/b.txt"), std::string::npos) << result.error;

    const LaunchResult keyboard = Launcher::openOnScreenKeyboard();
    EXPECT_FALSE(keyboard.ok);
    EXPECT_FALSE(keyboard.error.empty());
}

} // namespace
