// Launcher: programs started detached in a working folder, and the recorder the engine's
// tests use. The real starts run on the host and, in the cross build, under Wine.

#include "platform/Launcher.h"
#include "platform/Process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

using namespace platform;

namespace {

namespace fs = std::filesystem;

// Generous: a slow sanitiser build or Wine never fails on it.
constexpr auto kPatience = std::chrono::seconds(20);

// A fresh folder under the temporary folder, removed with the object.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& label)
    {
        static int counter = 0;
        m_path = fs::temp_directory_path()
            / ("stylora-" + label + "-" + std::to_string(Process::currentId()) + "-" + std::to_string(counter++));
        fs::remove_all(m_path);
        fs::create_directories(m_path);
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

// The whole text of a file once it has some; empty after the patience ran out. A read that
// finds the file but gets nothing (under Wine the probe's rename can still hold it) is tried
// again.
std::string waitForFile(const fs::path& file)
{
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < deadline) {
        if (fs::exists(file)) {
            std::ifstream in(file, std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            if (!text.str().empty())
                return text.str();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return {};
}

fs::path probeProgram()
{
    return fs::path(Process::currentExecutablePath()).parent_path() / STYLORA_LAUNCH_PROBE;
}

class LauncherTest : public testing::Test {
protected:
    void TearDown() override
    {
        Launcher::setRecordingForTesting(false);
        Launcher::clearRecordedLaunches();
    }
};

TEST_F(LauncherTest, StartsProgramDetachedInItsWorkingFolder)
{
    ScratchFolder folder("launch");
    ASSERT_TRUE(fs::exists(probeProgram())) << probeProgram();
    // The folder as the run-application function gives it: up to and including the last "/".
    const std::string workingFolder = folder.path().generic_string() + "/";

    const LaunchResult result = Launcher::startDetached(probeProgram().string(), workingFolder);
    ASSERT_TRUE(result.ok) << result.error;
    const std::string written = waitForFile(folder.path() / "launch_probe.txt");
    ASSERT_FALSE(written.empty()) << "the program did not run";
    EXPECT_TRUE(fs::equivalent(fs::path(written), folder.path())) << written;
}

TEST_F(LauncherTest, ProgramThatCannotStartFailsWithItsReason)
{
    ScratchFolder folder("launch-missing");
    const LaunchResult missing = Launcher::startDetached((folder.path() / "no-such-program").string(), {});
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(missing.error.find("no-such-program"), std::string::npos) << missing.error;

    const LaunchResult badFolder =
        Launcher::startDetached(probeProgram().string(), (folder.path() / "no-such-folder").generic_string());
    EXPECT_FALSE(badFolder.ok);
    EXPECT_FALSE(badFolder.error.empty());

    EXPECT_FALSE(Launcher::startDetached({}, {}).ok);
    EXPECT_FALSE(Launcher::openWithDefaultHandler({}).ok);
}

TEST_F(LauncherTest, RecorderKeepsEachLaunchInsteadOfLaunching)
{
    ScratchFolder folder("launch-recorded");
    Launcher::setRecordingForTesting(true);
    EXPECT_TRUE(Launcher::startDetached(probeProgram().string(), folder.path().generic_string() + "/").ok);
    EXPECT_TRUE(Launcher::openWithDefaultHandler("file:///C:/a/b.txt").ok);
    EXPECT_TRUE(Launcher::openOnScreenKeyboard().ok);

    const std::vector<Launcher::Launch> expected = {
        {Launcher::Kind::DetachedProgram, probeProgram().string(), folder.path().generic_string() + "/"},
        {Launcher::Kind::DefaultHandler, "file:///C:/a/b.txt", {}},
        {Launcher::Kind::OnScreenKeyboard, {}, {}},
    };
    EXPECT_EQ(Launcher::recordedLaunches(), expected);
    // Nothing was started: the probe would have written its file by now or soon.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(fs::exists(folder.path() / "launch_probe.txt"));
}

} // namespace
