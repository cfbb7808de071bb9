/*
 * Finds the drive letter for a native image name: systemDrives reads the drives and their device
 * targets, and fromNativeName searches that list.
 */
#include "agent/DrivePath.h"

namespace {

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    if (prefix.size() > text.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (lower(text[i]) != lower(prefix[i]))
            return false;
    }
    return true;
}

} // namespace

std::string DrivePath::fromNativeName(std::string_view nativeName, const std::vector<platform::DosDrive>& drives)
{
    for (const platform::DosDrive& entry : drives) {
        const std::string_view target = entry.target;
        // An empty target would be a prefix of every name. The size test comes before the index:
        // target "\Device\HarddiskVolume1" against "\Device\HarddiskVolume10\x" finds '0' where
        // the backslash must be and is passed over.
        if (target.empty() || !startsWithIgnoringCase(nativeName, target) || nativeName.size() == target.size()
            || nativeName[target.size()] != '\\')
            continue;
        // The rest starts at the backslash, so "D:" and "\x\a.exe" join without a separator.
        return entry.drive + std::string(nativeName.substr(target.size(), kMaxRest));
    }
    return {};
}

bool DrivePath::systemDrives(std::vector<platform::DosDrive>& drives)
{
    drives.clear();
    std::vector<std::string> letters;
    if (!platform::NativePaths::logicalDrives(letters))
        return false;
    for (std::string& drive : letters) {
        std::string target;
        if (!platform::NativePaths::dosDeviceTarget(drive, target))
            break;
        drives.push_back(platform::DosDrive{std::move(drive), std::move(target)});
    }
    return true;
}
