#pragma once

#include <cstdint>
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

private:
    static std::string systemSystemFolder();
};

} // namespace platform
