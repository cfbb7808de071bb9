#include "platform/UserProfile.h"

#include "platform/win/WinText.h"

#include <windows.h>

namespace platform {

// Windows makes "AppData\Roaming" with every profile; nothing is created here.
bool UserProfile::ensureRoamingFolder(const std::string& homeFolder)
{
    if (homeFolder.empty())
        return false;
    const std::wstring roaming = WinText::toWide(homeFolder + "/AppData/Roaming");
    const DWORD attributes = GetFileAttributesW(roaming.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace platform
