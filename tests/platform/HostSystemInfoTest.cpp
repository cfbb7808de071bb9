// The host's stand-ins for facts Windows keeps about the user: the user-interface language
// and the profile's roaming folder.

#include "platform/OsInfo.h"
#include "platform/SystemInfo.h"
#include "platform/UserProfile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

using namespace platform;

namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one scope and restores what was there.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnvironment()
    {
        if (m_old)
            setenv(m_name.c_str(), m_old->c_str(), 1);
        else
            unsetenv(m_name.c_str());
    }

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

struct LanguageCase {
    const char* environment; // nullptr: unset
    LanguageId expected;
};

class HostUiLanguage : public testing::TestWithParam<LanguageCase> {};

TEST_P(HostUiLanguage, ComesFromTheEnvironmentWithEnglishAsDefault)
{
    const LanguageCase& c = GetParam();
    ScopedEnvironment environment("STYLORA_UI_LANGUAGE", c.environment);
    EXPECT_EQ(SystemInfo::queryUiLanguageId(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Values, HostUiLanguage,
                         testing::Values(LanguageCase{nullptr, 1033}, LanguageCase{"", 1033},
                                         LanguageCase{"2052", 2052}, LanguageCase{"20490", 20490},
                                         LanguageCase{"65535", 65535},
                                         // not a LANGID: the default
                                         LanguageCase{"65536", 1033}, LanguageCase{"0", 1033},
                                         LanguageCase{"-1", 1033}, LanguageCase{"0x804", 1033},
                                         LanguageCase{"1031 ", 1033}, LanguageCase{"German", 1033}));

TEST(HostUserProfile, RoamingFolderIsMadeWithItsParents)
{
    const fs::path home = fs::temp_directory_path() / ("stylora-profile-" + std::to_string(getpid()));
    fs::remove_all(home);
    fs::create_directories(home);

    EXPECT_TRUE(UserProfile::ensureRoamingFolder(home.string()));
    EXPECT_TRUE(fs::is_directory(home / "AppData" / "Roaming"));
    std::ofstream(home / "AppData" / "Roaming" / "kept.txt") << "x";
    EXPECT_TRUE(UserProfile::ensureRoamingFolder(home.string())) << "an existing folder is fine";
    EXPECT_TRUE(fs::exists(home / "AppData" / "Roaming" / "kept.txt"));

    // A file where the folder should be: no folder, and the file stays.
    const fs::path blocked = home / "blocked";
    fs::create_directories(blocked);
    std::ofstream(blocked / "AppData") << "not a folder";
    EXPECT_FALSE(UserProfile::ensureRoamingFolder(blocked.string()));
    EXPECT_TRUE(fs::is_regular_file(blocked / "AppData"));

    EXPECT_FALSE(UserProfile::ensureRoamingFolder(""));
    fs::remove_all(home);
}

} // namespace
