#pragma once

#include <string>

namespace platform {

// The user's profile folder as the program expects to find it.
class UserProfile {
public:
    // Makes sure that homeFolder + "/AppData/Roaming" exists, as it always does on Windows,
    // where the system provides it: the program's user folder is made below it with a
    // single-level folder creation. The host creates the folders that are missing; Windows
    // leaves the profile alone. False when the folder does not exist afterwards.
    static bool ensureRoamingFolder(const std::string& homeFolder);
};

} // namespace platform
