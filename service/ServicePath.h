#pragma once

#include <string>
#include <string_view>

// A file in a folder, joined with the separator the folder already uses ("\" in a Windows
// path, "/" otherwise), so the paths the service builds read like the system's own.
inline std::string ServicePath(std::string_view folder, std::string_view name)
{
    const char separator = folder.find('\\') != std::string_view::npos ? '\\' : '/';
    std::string path(folder);
    if (!path.empty() && path.back() != '\\' && path.back() != '/')
        path += separator;
    path += name;
    return path;
}
