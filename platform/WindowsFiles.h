#pragma once

#include <string>
#include <string_view>

namespace platform {

// Paths in Windows form, as other programs record them in the registry
// ("C:\Program Files\App\app.exe"), and whether they name a file.
//
// Only absolute paths are taken: a drive letter, a colon and a separator, or a UNC path
// ("\\server\share\..."). A relative path, or one holding a NUL character (registry text may
// hold one, the file system would stop reading there), names no file.
//
// On the host a folder stands for the drives: "C:\X\a.exe" is <drives folder>/C/X/a.exe
// (drive letters upper case, "\" and "/" both separators). A path with a ".." component, a
// UNC path or any path while no drives folder is set names no file there.
class WindowsFiles {
public:
    // Whether the path names an existing file (not a folder).
    static bool isFile(std::string_view windowsPath);

    // The path to hand to the local file functions: the path itself on Windows, the path
    // below the drives folder on the host; empty when the path is not taken (above).
    static std::string localPath(std::string_view windowsPath);

    // Host only (ignored on Windows): the drives folder. An empty folder restores the
    // default, $STYLORA_DRIVES_DIR when set, else no drives folder.
    static void setDrivesFolder(std::string_view folder);
};

} // namespace platform
