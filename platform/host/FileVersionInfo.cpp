#include "platform/FileVersionInfo.h"

#include "platform/WindowsFiles.h"

#include <fstream>

namespace platform {
namespace {

// Larger files are not libraries this system looks at.
constexpr std::streamsize kVersionFileLimit = 64 * 1024 * 1024;

} // namespace

std::optional<FileVersion> FileVersionInfo::read(const std::string& path)
{
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
        return std::nullopt;
    const std::streamsize size = file.tellg();
    if (size <= 0 || size > kVersionFileLimit)
        return std::nullopt;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    file.seekg(0);
    if (!file.read(bytes.data(), size))
        return std::nullopt;
    return fromFileBytes(bytes);
}

std::string FileVersionInfo::systemSystemFolder()
{
    return WindowsFiles::localPath("C:\\Windows\\System32");
}

} // namespace platform
