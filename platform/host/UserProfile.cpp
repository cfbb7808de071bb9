#include "platform/UserProfile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFolderName = "Stylora";
constexpr const char* kRegistryFolderName = "registry";
// The registry's folder before it moved into the user folder: config home + "/stylora/registry".
constexpr const char* kFormerRegistryParent = "stylora";

// $XDG_CONFIG_HOME when it is an absolute path (a relative one is to be ignored), else
// home + "/.config".
fs::path configHome(const std::string& homeFolder)
{
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg);
    return fs::path(homeFolder) / ".config";
}

// Renames from to to unless to exists (also when it appeared a moment ago). 0 or an errno.
int renameNoReplace(const fs::path& from, const fs::path& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without the flag: check, then rename (the window between them is tiny).
    std::error_code error;
    if (fs::exists(fs::symlink_status(to, error)))
        return EEXIST;
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Another file system: the whole folder is copied beside the target under a name of its own,
// renamed into place, and only then is the old folder removed.
int copyThenRename(const fs::path& from, const fs::path& to, std::string& errorText)
{
    const fs::path partial = to.parent_path() / ("." + to.filename().string() + ".moving-" + std::to_string(getpid()));
    std::error_code error;
    fs::remove_all(partial, error);
    fs::copy(from, partial, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
    if (error) {
        errorText = "copy to " + partial.string() + ": " + error.message();
        fs::remove_all(partial, error);
        return EIO;
    }
    if (const int rc = renameNoReplace(partial, to); rc != 0) {
        fs::remove_all(partial, error);
        return rc;
    }
    fs::remove_all(from, error);
    if (error)
        errorText = "the old folder could not be removed: " + error.message();
    return 0;
}

// Moves the folder from to to when from is a folder (not a link to one); nothing when it is
// not there.
void moveFolder(const fs::path& from, const fs::path& to, std::vector<UserProfile::Move>& moves)
{
    std::error_code error;
    if (!fs::is_directory(fs::symlink_status(from, error)))
        return;
    UserProfile::Move move;
    move.from = from.string();
    move.to = to.string();
    if (fs::exists(fs::symlink_status(to, error))) {
        move.outcome = UserProfile::Move::Outcome::TargetExists;
        moves.push_back(move);
        return;
    }
    fs::create_directories(to.parent_path(), error);
    if (error) {
        move.error = "make " + to.parent_path().string() + ": " + error.message();
        moves.push_back(move);
        return;
    }
    int rc = renameNoReplace(from, to);
    if (rc == EXDEV)
        rc = copyThenRename(from, to, move.error);
    if (rc == 0)
        move.outcome = UserProfile::Move::Outcome::Moved;
    else if (rc == EEXIST || rc == ENOTEMPTY)
        move.outcome = UserProfile::Move::Outcome::TargetExists;
    else if (move.error.empty())
        move.error = std::strerror(rc);
    moves.push_back(move);
}

} // namespace

std::string UserProfile::userFolder(const std::string& homeFolder)
{
    return (configHome(homeFolder) / kFolderName).string();
}

std::string UserProfile::registryFolder(const std::string& homeFolder)
{
    return (fs::path(userFolder(homeFolder)) / kRegistryFolderName).string();
}

bool UserProfile::ensureParentFolder(const std::string& homeFolder)
{
    const fs::path parent = configHome(homeFolder);
    if (!parent.is_absolute())
        return false;
    std::error_code error;
    fs::create_directories(parent, error);
    return fs::is_directory(parent, error);
}

std::vector<UserProfile::Move> UserProfile::moveFormerFolders(const std::string& homeFolder)
{
    std::vector<Move> moves;
    if (homeFolder.empty())
        return moves;
    // The user folder first: the registry's new place lies inside it.
    const fs::path appData = fs::path(homeFolder) / "AppData";
    moveFolder(appData / "Roaming" / kFolderName, userFolder(homeFolder), moves);
    if (!moves.empty() && moves.back().outcome == Move::Outcome::Moved) {
        // Earlier versions made these two for the user folder; they go when nothing else is in them.
        std::error_code error;
        if (fs::remove(appData / "Roaming", error))
            fs::remove(appData, error);
    }
    moveFolder(configHome(homeFolder) / kFormerRegistryParent / kRegistryFolderName, registryFolder(homeFolder),
               moves);
    return moves;
}

} // namespace platform
