/*
 * Builds the paths of the user's data and registry folders below a given home folder, and checks
 * that their roaming parent exists. Nothing is created or moved on disk.
 */
#include "platform/UserProfile.h"

#include "platform/win/WinText.h"

#include <windows.h>

namespace platform {

std::string UserProfile::userFolder(const std::string& homeFolder)
{
    return homeFolder + "/AppData/Roaming/Stylora";
}

std::string UserProfile::registryFolder(const std::string& homeFolder)
{
    return userFolder(homeFolder) + "/registry";
}

// Windows makes "AppData\Roaming" with every profile; nothing is created here.
bool UserProfile::ensureParentFolder(const std::string& homeFolder)
{
    // An empty home folder would give "/AppData/Roaming" at the root of the current drive, so it
    // is refused.
    if (homeFolder.empty())
        return false;
    const std::wstring roaming = WinText::toWide(homeFolder + "/AppData/Roaming");
    const DWORD attributes = GetFileAttributesW(roaming.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::vector<UserProfile::Move> UserProfile::moveFormerFolders(const std::string&)
{
    return {};
}

} // namespace platform
