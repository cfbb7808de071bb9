#include "platform/FileVersionInfo.h"

#include "platform/win/WinText.h"

#include <windows.h>

#include <vector>

namespace platform {

std::optional<FileVersion> FileVersionInfo::read(const std::string& path)
{
    const std::wstring widePath = WinText::toWide(path);
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(widePath.c_str(), &ignored);
    if (size == 0)
        return std::nullopt;
    std::vector<unsigned char> data(size);
    if (!GetFileVersionInfoW(widePath.c_str(), 0, size, data.data()))
        return std::nullopt;
    void* translation = nullptr;
    UINT translationLength = 0;
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT fixedLength = 0;
    if (!VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", &translation, &translationLength)
        || !VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &fixedLength) || !fixed
        || fixedLength < sizeof(VS_FIXEDFILEINFO))
        return std::nullopt;
    return FileVersion{HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS),
                       HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS)};
}

std::string FileVersionInfo::systemSystemFolder()
{
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return {};
    return WinText::toUtf8(std::wstring_view(folder, length));
}

} // namespace platform
