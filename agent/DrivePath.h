#pragma once

#include "platform/NativePaths.h"

#include <string>
#include <string_view>
#include <vector>

// A native image name ("\Device\HarddiskVolume10\x\a.exe") as a drive-letter path
// ("D:\x\a.exe").
class DrivePath {
public:
    // The longest rest of the path after the drive that is kept.
    static constexpr std::size_t kMaxRest = 254;

    // The first drive (in the list's order) whose target is a whole-component prefix of the
    // image name (compared without regard to case, and followed by a backslash, so volume 1
    // does not take a path on volume 10): its letter and colon, then the rest of the name.
    // Empty when no drive matches.
    static std::string fromNativeName(std::string_view nativeName, const std::vector<platform::DosDrive>& drives);

    // The system's drives with their targets, in order; the list ends at the first drive whose
    // target cannot be queried. False when the drives cannot be read.
    static bool systemDrives(std::vector<platform::DosDrive>& drives);
};
