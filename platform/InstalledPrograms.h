#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

// A program the desktop lists as installed.
struct InstalledProgram {
    // The program's file: an absolute path with every symbolic link resolved, the path the
    // system gives for the running program (/proc/<pid>/exe on Linux), which per-application
    // settings match.
    std::string executable;
    // Where the desktop lists it (a desktop entry file).
    std::string entry;
};

// The programs the desktop lists as installed, for the setup guide's application scan.
//
// Host: the XDG desktop entries ("*.desktop", sub-folders included) of the applications
// folders, $XDG_DATA_HOME/applications (~/.local/share/applications when unset) first, then
// <folder>/applications for each folder of $XDG_DATA_DIRS (/usr/local/share and /usr/share
// when unset). An entry is known by its desktop file id (its path below the applications
// folder, "/" as "-"): the first folder that holds an id decides it, later ones are not read
// for it. Listed are the entries of type Application that are neither Hidden nor NoDisplay,
// whose TryExec (when given) and Exec programs are installed: the first word of Exec (after
// "env" and its VAR=value settings), looked up in $PATH unless it is a path, as an executable
// file with its links resolved. An entry that cannot be read as a desktop entry (no
// [Desktop Entry] group first, a line that is no key=value, no Type, no Exec or one whose
// quotes do not close) is skipped with one log line. Folders in order, the entries of a folder
// in the order of their paths.
//
// Windows records its programs in the registry (the uninstall entries and the shell's caches),
// which the scan reads itself: nothing is listed here and listsPrograms() is false.
class InstalledPrograms {
public:
    using LogSink = std::function<void(const std::string&)>;

    static bool listsPrograms();
    static std::vector<InstalledProgram> list(const LogSink& log);
    // The applications folders list() reads, in order.
    static std::vector<std::string> folders();
    // The entries of the given applications folders (tests).
    static std::vector<InstalledProgram> listFolders(const std::vector<std::string>& folders, const LogSink& log);
};

} // namespace platform
