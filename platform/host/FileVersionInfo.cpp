/*
 * Reads version data from real files and answers the questions about a Windows system from a state
 * that tests set. Only read opens a file, leaving the parsing to fromFileBytes; the directory,
 * WOW64 and fileVersion answers are copied out of the shared state under its mutex.
 */
#include "platform/FileVersionInfo.h"

#include "platform/WindowsFiles.h"

#include <fstream>
#include <mutex>

namespace platform {
namespace {

// Larger files are not libraries this system looks at.
constexpr std::streamsize kVersionFileLimit = 64 * 1024 * 1024;

struct HostSystemState {
    std::mutex mutex;
    FileVersionInfo::HostSystem system;
};

HostSystemState& hostSystem()
{
    static HostSystemState state;
    return state;
}

} // namespace

std::optional<FileVersion> FileVersionInfo::read(const std::string& path)
{
    // Opened at the end so that tellg gives the size.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
        return std::nullopt;
    const std::streamsize size = file.tellg();
    // Also catches the -1 that tellg returns on failure, before it is cast to an unsigned size.
    if (size <= 0 || size > kVersionFileLimit)
        return std::nullopt;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    file.seekg(0);
    // Fails when fewer than size bytes arrive, so a partly filled buffer is not parsed.
    if (!file.read(bytes.data(), size))
        return std::nullopt;
    return fromFileBytes(bytes);
}

void FileVersionInfo::setHostSystemForTesting(HostSystem system)
{
    HostSystemState& state = hostSystem();
    std::lock_guard lock(state.mutex);
    state.system = std::move(system);
}

std::optional<std::string> FileVersionInfo::systemDirectory()
{
    HostSystemState& state = hostSystem();
    std::lock_guard lock(state.mutex);
    return state.system.systemDirectory;
}

bool FileVersionInfo::isWow64()
{
    HostSystemState& state = hostSystem();
    std::lock_guard lock(state.mutex);
    return state.system.wow64;
}

std::optional<std::string> FileVersionInfo::wow64SystemDirectory()
{
    HostSystemState& state = hostSystem();
    std::lock_guard lock(state.mutex);
    return state.system.wow64Directory;
}

FileVersionText FileVersionInfo::fileVersion(const std::string& path)
{
    HostSystemState& state = hostSystem();
    std::lock_guard lock(state.mutex);
    // Paths must match the key byte for byte, case and separators included; one that was not set
    // reports the InfoSize failure.
    const auto found = state.system.versions.find(path);
    if (found == state.system.versions.end())
        return FileVersionText{FileVersionFailure::InfoSize, {}};
    return found->second;
}

std::string FileVersionInfo::systemSystemFolder()
{
    return WindowsFiles::localPath("C:\\Windows\\System32");
}

} // namespace platform
