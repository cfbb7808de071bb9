// The service's own decisions with the platform's stand-ins: the log file, the Wintab library
// exchange per event, the termination pass, the launches and their tokens, the switches.

#include "tests/service/ServiceTestSupport.h"

#include "platform/ConsoleSession.h"
#include "platform/Process.h"
#include "platform/ProcessList.h"
#include "platform/SessionLauncher.h"
#include "service/ConsoleLaunch.h"
#include "service/OtherSessionInstances.h"
#include "service/ServiceLog.h"
#include "service/ServiceSwitches.h"
#include "service/WintabSwap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using servicetest::kOther;
using servicetest::kOwn14;
using servicetest::kOwn15;
using servicetest::ServiceFixture;
using servicetest::utf8Of;

// ---- The log file ------------------------------------------------------------------------

class ServiceLogTest : public ServiceFixture {};

TEST_F(ServiceLogTest, NewFileHasTheMarkOnceAndUtf16Lines)
{
    const ServiceLog log(utf8Of(m_Folder));
    log.WriteServiceLog("x");
    std::string raw;
    logLines(&raw);
    // Each character is its own literal, since "\0" followed by a digit in the same literal would
    // be read as a longer octal escape. The size is given because of the zeros: the stamp of 19, a
    // blank, "x", a blank and the line end make 24 units, or 48 bytes, after the two bytes of the
    // mark.
    const std::string expected = std::string("\xFF\xFE", 2) + std::string("2\0" "0\0" "2\0" "4\0" "-\0" "0\0" "3\0" "-\0"
                                                                       "0\0" "5\0" " \0" "1\0" "4\0" ":\0" "0\0" "7\0"
                                                                       ":\0" "0\0" "9\0" " \0" "x\0" " \0" "\r\0" "\n\0",
                                                                       48);
    EXPECT_EQ(raw, expected);

    // An existing file gets no second mark; the second text follows the first.
    log.WriteServiceLog("StyloraService：Exit", " two");
    // The two arguments are joined into one line; the blank between them comes from the second
    // text itself.
    std::string after;
    EXPECT_EQ(logLines(&after), (std::vector<std::string>{"x", "StyloraService：Exit two"}));
    EXPECT_EQ(after.find("\xFF\xFE", 2), std::string::npos);
}

TEST_F(ServiceLogTest, LongLineIsCutTo199Units)
{
    // Of 199 units the stamp with its blank takes 20 and the end " \r\n" takes 3, which leaves 176
    // for the text; the 300 letters are cut to that.
    const std::u16string line = ServiceLog::formatLine({2024, 3, 5, 14, 7, 9}, std::string(300, 'a'), {});
    EXPECT_EQ(line.size(), ServiceLog::kMaxLineUnits);
    EXPECT_EQ(line.substr(0, 20), u"2024-03-05 14:07:09 ");
    EXPECT_TRUE(line.ends_with(u"a \r\n")) << "a cut line keeps its end";
    // A character of two units is never split by the cut.
    const std::u16string emoji = ServiceLog::formatLine({2024, 3, 5, 14, 7, 9}, std::string(175, 'a'),
                                                        "\xF0\x9F\x98\x80\xF0\x9F\x98\x80");
    // After 175 letters one unit is left, too few for an emoji of two, so the line stays at 20 +
    // 175 + 3 = 198.
    EXPECT_EQ(emoji.size(), 198u);
    EXPECT_TRUE(emoji.ends_with(u"a \r\n"));
    // The full-width colon is one unit; broken UTF-8 becomes U+FFFD and nothing is lost after it.
    EXPECT_EQ(ServiceLog::toUtf16("A：B"), u"A\uFF1AB");
    // 0xC3 expects a second byte and gets "(", which is kept; the unfinished 0xE2 0x82 at the end
    // gives one U+FFFD for each byte.
    EXPECT_EQ(ServiceLog::toUtf16("A\xC3(B\xE2\x82"), u"A\uFFFD(B\uFFFD\uFFFD");
}

TEST_F(ServiceLogTest, UnwritableFolderIsSkipped)
{
    // Neither folder exists, and the check below shows that the log does not create them.
    const ServiceLog log(utf8Of(m_Folder / "missing" / "deeper"));
    log.WriteServiceLog("nothing"); // no crash, no file
    EXPECT_FALSE(std::filesystem::exists(m_Folder / "missing"));
}

// ---- The Wintab library exchange -----------------------------------------------------------

struct SwapRow {
    const char* name;
    bool ownDevice; // event 1 (this system's device) or 0 (the other vendor's)
    // Empty means that no library file is there at all; an empty version passed to writeLibrary
    // would instead leave a file without a readable version.
    std::optional<platform::FileVersion> library;
    std::optional<platform::FileVersion> ownCopy;
    std::optional<platform::FileVersion> otherCopy;
    // The expected log lines that start with "StyloraService：", in order.
    std::vector<std::string> workerLines;
    std::optional<platform::FileVersion> libraryAfter;
};

class WintabSwapTest : public ServiceFixture, public testing::WithParamInterface<SwapRow> {};

// Lays out the library and both copies, sends one arrival event and compares the log, the library
// in place and the ".kx" copy. The suffix ".kx" marks this system's copy, ".wacom" the other
// vendor's.
TEST_P(WintabSwapTest, ServesTheEvent)
{
    const SwapRow& row = GetParam();
    if (row.library)
        writeLibrary("", row.library);
    writeLibrary(".kx", row.ownCopy);
    writeLibrary(".wacom", row.otherCopy);
    const ServiceLog log(utf8Of(m_Folder));
    const WintabSwap swap(log, utf8Of(m_SystemFolder));
    if (row.ownDevice)
        swap.OnOwnDeviceArrival();
    else
        swap.OnOtherDeviceArrival();
    EXPECT_EQ(logLinesStartingWith("StyloraService："), row.workerLines);
    EXPECT_EQ(libraryVersion(), row.libraryAfter);
    EXPECT_EQ(libraryVersion(".kx"), row.ownCopy) << "the copies stay";
}

// The exchange depends on the version in place: kOwn15 counts as this system's library, kOwn14
// does not. An own-device event therefore replaces kOwn14 with kOwn15, while an other-device event
// leaves kOwn14 alone and swaps kOwn15 for kOther. Once the first step has put the copy in place,
// the second finds it there and logs "32 do Nothing". The lambda turns row names into test names,
// so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Rows, WintabSwapTest,
    testing::Values(
        SwapRow{"OwnDeviceOwnLibrary", true, kOwn15, kOwn15, kOther,
                {"StyloraService：Stylora device DEVICEARRIVAL", "StyloraService：64 do Nothing.",
                 "StyloraService：32 do Nothing.", "StyloraService：CopyFile kx DLL End"},
                kOwn15},
        SwapRow{"OwnDeviceOlderLibraryCopiesOnce", true, kOwn14, kOwn15, kOther,
                {"StyloraService：Stylora device DEVICEARRIVAL", "StyloraService：32 do Nothing.",
                 "StyloraService：CopyFile kx DLL End"},
                kOwn15},
        SwapRow{"OwnDeviceNoLibraryInstallsOurs", true, std::nullopt, kOwn15, kOther,
                {"StyloraService：Stylora device DEVICEARRIVAL", "StyloraService：32 do Nothing.",
                 "StyloraService：CopyFile kx DLL End"},
                kOwn15},
        SwapRow{"OtherDeviceOwnLibraryGetsTheirs", false, kOwn15, kOwn15, kOther,
                {"StyloraService： Wacom DEVICEARRIVAL", "StyloraService：32bit WinTab32 is not stylora-Wintab."},
                kOther},
        SwapRow{"OtherDeviceOtherLibraryNothing", false, kOwn14, kOwn15, kOther,
                {"StyloraService： Wacom DEVICEARRIVAL", "StyloraService：64bit WinTab32 is Not Stylora-Wintab.",
                 "StyloraService：32bit WinTab32 is not stylora-Wintab."},
                kOwn14}),
    [](const testing::TestParamInfo<SwapRow>& info) { return std::string(info.param.name); });

// Covers an unreadable version on either side: in the library, which is then replaced, and in the
// copy, which is then refused.
TEST_F(ServiceFixture, LibraryWithoutVersionCountsAsNoneAndIsNotCopied)
{
    // The library has no readable version: not ours, so this system's copy goes in place.
    writeLibrary("", std::nullopt);
    writeLibrary(".kx", kOwn15);
    const ServiceLog log(utf8Of(m_Folder));
    const WintabSwap swap(log, utf8Of(m_SystemFolder));
    EXPECT_FALSE(swap.IsOwnWintab(libraryPath()));
    swap.OnOwnDeviceArrival();
    EXPECT_EQ(libraryVersion(), kOwn15);

    // A copy without a readable version is never put in place: the library stays as it was.
    writeLibrary("", std::nullopt);
    // Now neither file has a version, so the 64 and the 32 step both refuse the copy and log one
    // failure each.
    writeLibrary(".kx", std::nullopt);
    swap.OnOwnDeviceArrival();
    EXPECT_FALSE(libraryVersion().has_value());
    // A missing version alone could also mean a deleted file, so the file itself is checked too.
    EXPECT_TRUE(std::filesystem::exists(libraryPath()));
    EXPECT_EQ(logLinesStartingWith("StyloraService：64 CopyFile Stylora WinTab32  Failed").size(), 1u);
    EXPECT_EQ(logLinesStartingWith("StyloraService：32 CopyFile WinTab32 .Stylora Failed").size(), 1u);
}

TEST_F(ServiceFixture, FailedCopyIsLoggedAndLeavesTheLibrary)
{
    writeLibrary("", kOwn14);
    writeLibrary(".kx", kOwn15);
    // The temporary file beside the library cannot be made: the copy fails before the library
    // is touched (as when it is in use).
    std::filesystem::create_directories(libraryPath(".new" + std::to_string(platform::Process::currentId())));
    const ServiceLog log(utf8Of(m_Folder));
    WintabSwap(log, utf8Of(m_SystemFolder)).OnOwnDeviceArrival();
    EXPECT_EQ(libraryVersion(), kOwn14);
    const auto lines = logLinesStartingWith("StyloraService：");
    // The five lines are the arrival, the failed 64 copy, the 32 check, the failed 32 copy and the
    // end; a failure does not stop the later steps.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_TRUE(lines[1].starts_with("StyloraService：64 CopyFile Stylora WinTab32  Failed,Please make sure that "
                                     "Wintab is occupied by any software. "));
    EXPECT_GT(lines[1].size(), std::string("StyloraService：64 CopyFile Stylora WinTab32  Failed,Please make sure "
                                           "that Wintab is occupied by any software. ")
                                   .size())
        << "with the system's error";
    // The failed 64 step left kOwn14 in place, so the 32 step still finds a library that is not
    // ours and tries the copy again.
    EXPECT_EQ(lines[2], "StyloraService：32 Is not Stylora-Wintab change.");
    EXPECT_TRUE(lines[3].starts_with("StyloraService：32 CopyFile WinTab32 .Stylora Failed"));
    EXPECT_EQ(lines[4], "StyloraService：CopyFile kx DLL End");
}

// ---- The termination pass ----------------------------------------------------------------

TEST_F(ServiceFixture, TerminationPassEndsOnlyOtherSessions)
{
    // Process 10 is in the current session and is spared; 11 is in session 2 and matches although
    // its name is in capitals; 12 does not match, as the whole name is compared.
    platform::ProcessList::setForTesting(std::vector<platform::ProcessEntry>{
        {10, 1, "Stylora.exe", ""}, {11, 2, "STYLORA.EXE", ""}, {12, 2, "Stylora.exe.bak", ""},
        {13, 0, "explorer.exe", ""}});
    const ServiceLog log(utf8Of(m_Folder));
    OtherSessionInstances::TerminateOtherSessionInstances(log);
    EXPECT_EQ(platform::ProcessList::recordedTerminations(),
              (std::vector<platform::ProcessTermination>{{11, 4}}));
    EXPECT_EQ(logLines(), (std::vector<std::string>{"Begin to find Stylora.exe", "Find Stylora.exe",
                                                    "Current user driver", "Find Stylora.exe",
                                                    "Terminate Stylora.exe"}));
}

// ---- Launches ------------------------------------------------------------------------------

TEST_F(ServiceFixture, MainProgramRunsAsTheConsoleUserAgentAsTheService)
{
    // Both programs are put in the folder, so the second launch fails for the missing user and not
    // for a missing file.
    installSleeper("Stylora_Tablet.exe");
    installSleeper("Stylora.exe");
    const std::string agent = utf8Of(m_Folder / "Stylora_Tablet.exe");
    const std::string main = utf8Of(m_Folder / "Stylora.exe");
    const ServiceLog log(utf8Of(m_Folder));
    ConsoleLaunch launch(log);
    platform::ConsoleSession::setActiveIdForTesting(3);

    EXPECT_TRUE(launch.LaunchInConsoleSession(agent, {}, ConsoleLaunch::Program::SessionAgent));
    const std::uint32_t agentId = launch.agentId();
    EXPECT_NE(agentId, 0u);
    platform::SessionLauncher::setConsoleUserMissingForTesting(true); // nobody logged on
    EXPECT_FALSE(launch.LaunchInConsoleSession(main, {}, ConsoleLaunch::Program::MainProgram));
    EXPECT_EQ(launch.lastProcessId(), agentId) << "a failed start keeps the last program";

    using platform::LaunchToken;
    // The failed launch is recorded too. Both aim at session 3, the active one; the tokens differ,
    // as the agent runs with the service's and the main program with the console user's.
    EXPECT_EQ(platform::SessionLauncher::recordedLaunches(),
              (std::vector<platform::SessionLauncher::Launch>{{agent, LaunchToken::Service, 3},
                                                             {main, LaunchToken::ConsoleUser, 3}}));
    const auto lines = logLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "CreateProcessAsUser ok!");
    EXPECT_TRUE(lines[1].starts_with("CreateProcessAsUse* **lse!"));
    // Ending the programs also clears the agent's id, which had survived the failed launch.
    launch.endStartedPrograms();
    EXPECT_EQ(launch.agentId(), 0u);
}

// A bare file name and a full path with no file behind it are both refused, each with one failure
// line in the log.
TEST_F(ServiceFixture, NothingStartsFromTheSearchPath)
{
    const ServiceLog log(utf8Of(m_Folder));
    ConsoleLaunch launch(log);
    EXPECT_FALSE(launch.LaunchInConsoleSession("Stylora.exe", {}, ConsoleLaunch::Program::SessionAgent));
    EXPECT_FALSE(launch.LaunchInConsoleSession(utf8Of(m_Folder / "absent.exe"), {}, ConsoleLaunch::Program::SessionAgent));
    EXPECT_EQ(logLinesStartingWith("CreateProcessAsUse* **lse!").size(), 2u);
}

// ---- The switches --------------------------------------------------------------------------

struct SwitchRow {
    std::vector<std::string> arguments;
    ServiceSwitches::Switch expected;
};

class ServiceSwitchesTest : public testing::TestWithParam<SwitchRow> {};

TEST_P(ServiceSwitchesTest, Parses)
{
    EXPECT_EQ(ServiceSwitches::parse(GetParam().arguments), GetParam().expected);
}

using Switch = ServiceSwitches::Switch;
// A switch starts with one "/" or "-" and ignores case. The whole name must match: "/Servic" is
// unknown, and "/RegServerPerUser" is not taken for "/RegServer". Arguments without such a start
// are skipped, so "plain" does not hide the "/Service" after it. In "--service" the second dash is
// not part of the start, which makes the switch unknown.
INSTANTIATE_TEST_SUITE_P(Rows, ServiceSwitchesTest,
                         testing::Values(SwitchRow{{}, Switch::None}, SwitchRow{{"/Service"}, Switch::Service},
                                         SwitchRow{{"-SERVICE"}, Switch::Service},
                                         SwitchRow{{"/regserver"}, Switch::RegServer},
                                         SwitchRow{{"-UnRegServer"}, Switch::UnregServer},
                                         SwitchRow{{"/RegServerPerUser"}, Switch::RegServerPerUser},
                                         SwitchRow{{"/UnregServerPerUser"}, Switch::UnregServerPerUser},
                                         SwitchRow{{"plain", "/Service"}, Switch::Service},
                                         SwitchRow{{"/Servic"}, Switch::Unknown}, SwitchRow{{"/"}, Switch::Unknown},
                                         SwitchRow{{"--service"}, Switch::Unknown}));
