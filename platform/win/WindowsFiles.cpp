/*
 * Accepts only absolute Windows paths and queries the file system with them. localPath is the
 * gate: it returns the path unchanged or an empty string, which isFile treats as no file.
 * setDrivesFolder has no effect here.
 */
#include "platform/WindowsFiles.h"

#include "platform/win/WinText.h"

#include <windows.h>

namespace platform {
namespace {

bool isWindowsPathSeparator(char c)
{
    return c == '\\' || c == '/';
}

bool isAbsoluteWindowsPath(std::string_view path)
{
    if (path.size() >= 2 && isWindowsPathSeparator(path[0]) && isWindowsPathSeparator(path[1]))
        return true; // UNC
    // A path under three characters leaves letter NUL, so && stops before path[1]: "C:" is
    // refused, "C:/x" accepted.
    const char letter = path.size() >= 3 ? path[0] : '\0';
    const bool isLetter = (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
    return isLetter && path[1] == ':' && isWindowsPathSeparator(path[2]);
}

} // namespace

std::string WindowsFiles::localPath(std::string_view windowsPath)
{
    // An embedded NUL would cut the path short at c_str() in isFile.
    if (windowsPath.find('\0') != std::string_view::npos || !isAbsoluteWindowsPath(windowsPath))
        return {};
    return std::string(windowsPath);
}

bool WindowsFiles::isFile(std::string_view windowsPath)
{
    const std::string local = localPath(windowsPath);
    if (local.empty())
        return false;
    const DWORD attributes = GetFileAttributesW(WinText::toWide(local).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void WindowsFiles::setDrivesFolder(std::string_view)
{
}

} // namespace platform
