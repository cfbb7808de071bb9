// Where the host registry keeps its hive files.

#include "platform/Registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

using namespace platform;

// Checks which folder the registry uses for its hive files. A folder set by call wins over
// STYLORA_REGISTRY_DIR, and setting an empty one hands the choice back to the variable. One value
// is written through the registry and read back as plain text to pin down the file's name and
// format.
TEST(HostRegistry, StorageFolderFollowsEnvironmentUnlessSetByCall)
{
    const std::string fromEnvironment =
        (std::filesystem::temp_directory_path() / ("stylora-env-registry-" + std::to_string(getpid()))).string();
    setenv("STYLORA_REGISTRY_DIR", fromEnvironment.c_str(), 1);
    Registry::setStorageDirectory({});
    EXPECT_EQ(Registry::storageDirectory(), fromEnvironment);

    ASSERT_EQ(Registry::writeDword(RegHive::CurrentUser, "Software\\Stylora\\Driver", "Mode", 3), RegStatus::Ok);
    std::ifstream hive(std::filesystem::path(fromEnvironment) / "HKEY_CURRENT_USER.ini");
    const std::string text((std::istreambuf_iterator<char>(hive)), std::istreambuf_iterator<char>());
    // The number is written as eight hexadecimal digits, so 3 becomes 00000003.
    EXPECT_NE(text.find("[Software\\Stylora\\Driver]\n\"Mode\"=dword:00000003"), std::string::npos) << text;

    Registry::setStorageDirectory("/elsewhere");
    EXPECT_EQ(Registry::storageDirectory(), "/elsewhere");
    Registry::setStorageDirectory({});
    unsetenv("STYLORA_REGISTRY_DIR");
    std::filesystem::remove_all(fromEnvironment);
}
