/*
 * Maps Windows drive paths onto a host folder that holds one subfolder per drive letter, and tests
 * whether such a path names a file. The folder comes from setDrivesFolder() or else from
 * STYLORA_DRIVES_DIR, and without either no path maps. It is looked up again on each call, so a
 * change takes effect at the next lookup.
 */
#include "platform/WindowsFiles.h"

#include <cstdlib>
#include <mutex>
#include <sys/stat.h>

namespace platform {
namespace {

std::mutex& drivesFolderMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::string& drivesFolderOverride()
{
    static std::string folder;
    return folder;
}

std::string drivesFolder()
{
    // Held while the string is copied out, because setDrivesFolder() may replace it from another
    // thread.
    std::lock_guard lock(drivesFolderMutex());
    if (!drivesFolderOverride().empty())
        return drivesFolderOverride();
    const char* env = std::getenv("STYLORA_DRIVES_DIR");
    return env && *env ? std::string(env) : std::string();
}

bool isWindowsPathSeparator(char c)
{
    return c == '\\' || c == '/';
}

} // namespace

std::string WindowsFiles::localPath(std::string_view windowsPath)
{
    const std::string drives = drivesFolder();
    // The shortest accepted path is a drive root such as "C:\". An embedded NUL is refused because
    // stat() would stop reading there.
    if (drives.empty() || windowsPath.find('\0') != std::string_view::npos || windowsPath.size() < 3)
        return {};
    const char letter = windowsPath[0];
    const bool isLetter = (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
    if (!isLetter || windowsPath[1] != ':' || !isWindowsPathSeparator(windowsPath[2]))
        return {};
    // Clearing bit 0x20 makes an ASCII letter upper case: 'c' (0x63) becomes 'C' (0x43), so
    // "c:\a\.\b" gives "<drives>/C/a/b".
    std::string local = drives + "/" + static_cast<char>(letter & ~0x20);
    std::string_view rest = windowsPath.substr(3);
    while (!rest.empty()) {
        std::size_t end = 0;
        while (end < rest.size() && !isWindowsPathSeparator(rest[end]))
            ++end;
        const std::string_view component = rest.substr(0, end);
        // Refused rather than resolved, so the text of the path cannot climb out of the drive's
        // folder.
        if (component == "..")
            return {};
        if (!component.empty() && component != ".")
            local += "/" + std::string(component);
        rest.remove_prefix(end < rest.size() ? end + 1 : end);
    }
    return local;
}

bool WindowsFiles::isFile(std::string_view windowsPath)
{
    const std::string local = localPath(windowsPath);
    struct stat status {};
    return !local.empty() && ::stat(local.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

void WindowsFiles::setDrivesFolder(std::string_view folder)
{
    std::lock_guard lock(drivesFolderMutex());
    // An empty folder removes the override, and drivesFolder() goes back to the environment.
    drivesFolderOverride() = std::string(folder);
}

} // namespace platform
