#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A file version as its version resource gives it: major.minor.build.revision.
struct FileVersion {
    std::uint16_t major = 0;
    std::uint16_t minor = 0;
    std::uint16_t build = 0;
    std::uint16_t revision = 0;
    bool operator==(const FileVersion&) const = default;
};

// Why a file's FileVersion text could not be read: the size of its version information was 0,
// the information itself could not be read, it has no translation entry, or no FileVersion
// string for its first translation.
enum class FileVersionFailure { None, InfoSize, InfoData, Translation, VersionString };

// A file's FileVersion string, or the step at which reading it failed.
struct FileVersionText {
    FileVersionFailure failure = FileVersionFailure::None;
    std::string version;
    bool ok() const { return failure == FileVersionFailure::None; }
    bool operator==(const FileVersionText&) const = default;
};

// The version resource of a program or library, and the system folder.
//
// A file counts as having a version when its resource holds both the fixed file information
// and a translation table ("\VarFileInfo\Translation"), as Windows reports them.
// On Windows GetFileVersionInfoW and VerQueryValueW; on the host the same resource is found in
// the file's bytes (the "VS_VERSION_INFO" block with its fixed information's signature), so the
// host reads the libraries the cross build makes.
class FileVersionInfo {
public:
    // nullopt when the file cannot be read or has no complete version resource.
    static std::optional<FileVersion> read(const std::string& path);
    // The version resource in a file's bytes (the host's reader; exposed for tests).
    static std::optional<FileVersion> fromFileBytes(std::string_view bytes);

    // The system folder without a closing separator: GetSystemDirectoryW on Windows
    // ("C:\Windows\system32"); on the host WindowsFiles' path of "C:\Windows\System32", or
    // empty without a drives folder. Tests may set it (nullopt: the system's again).
    static std::string systemFolder();
    static void setSystemFolderForTesting(std::optional<std::string> folder);

    // The system folder as the system names it (GetSystemDirectoryW); nullopt when the query
    // fails. The host has none: an empty text, unless a test sets one.
    static std::optional<std::string> systemDirectory();
    // Whether this process runs under WOW64 (IsWow64Process, looked up in kernel32 when asked;
    // a system without it runs every process natively).
    static bool isWow64();
    // The folder of the 32-bit system libraries (GetSystemWow64DirectoryW); nullopt when the
    // query fails, as it does on a system without WOW64.
    static std::optional<std::string> wow64SystemDirectory();
    // The "\StringFileInfo\<language><code page>\FileVersion" string of the file's first
    // translation (GetFileVersionInfoSizeA, GetFileVersionInfoA, VerQueryValueA).
    static FileVersionText fileVersion(const std::string& path);

    // The host's stand-in for the calls above (host builds only): the system folder (nullopt:
    // the query fails), the WOW64 flag and folder, and the FileVersion result per path; a path
    // without an entry has no version information (InfoSize).
    struct HostSystem {
        std::optional<std::string> systemDirectory = std::string();
        bool wow64 = false;
        std::optional<std::string> wow64Directory;
        std::map<std::string, FileVersionText> versions;
    };
    static void setHostSystemForTesting(HostSystem system);

private:
    static std::string systemSystemFolder();
};

} // namespace platform
