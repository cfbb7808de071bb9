#include "platform/UserProfile.h"

#include <filesystem>
#include <system_error>

namespace platform {

bool UserProfile::ensureRoamingFolder(const std::string& homeFolder)
{
    namespace fs = std::filesystem;
    if (homeFolder.empty())
        return false;
    const fs::path roaming = fs::path(homeFolder) / "AppData" / "Roaming";
    std::error_code error;
    fs::create_directories(roaming, error);
    return fs::is_directory(roaming, error);
}

} // namespace platform
