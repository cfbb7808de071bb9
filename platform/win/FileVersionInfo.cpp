/*
 * Reads version resources of files and finds the Windows system folders. read() gives the four
 * numbers of the fixed version block through the wide calls, while fileVersion() gives the version
 * string through the ANSI calls and names the step that failed. Both load the whole resource into
 * a buffer, and what VerQueryValue returns points into that buffer. The folder lookups return no
 * value, or an empty string from systemSystemFolder(), when Windows reports none.
 */
#include "platform/FileVersionInfo.h"

#include "platform/win/WinText.h"

#include <windows.h>

#include <cstdio>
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
    // The translation is required but its value is not used: a file without one gives no version
    // here, even if its fixed block is present.
    if (!VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", &translation, &translationLength)
        || !VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &fixedLength) || !fixed
        || fixedLength < sizeof(VS_FIXEDFILEINFO))
        return std::nullopt;
    // Each 32-bit half packs two numbers, the higher one first: 0x000A0002 in the MS half gives 10
    // and 2.
    return FileVersion{HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS),
                       HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS)};
}

namespace {

// The path in the system's ANSI code page, as the "A" calls take it; empty when it has a
// character that code page cannot hold.
std::string ansiPath(const std::string& utf8)
{
    const std::wstring wide = WinText::toWide(utf8);
    if (wide.empty())
        return {};
    BOOL lossy = FALSE;
    // The first call measures and sets lossy when a character had to be replaced by the default
    // one. Such a path would name another file, so it is refused.
    const int size = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                         nullptr, &lossy);
    if (size <= 0 || lossy)
        return {};
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), out.data(), size, nullptr, &lossy);
    return out;
}

// Works for system calls that return the needed size, closing NUL included, when the buffer is too
// small, and the length without the NUL when it fits.
std::optional<std::string> folderOf(UINT (WINAPI *query)(LPWSTR, UINT))
{
    const UINT size = query(nullptr, 0);
    if (size == 0)
        return std::nullopt;
    std::vector<wchar_t> folder(size + 1, L'\0');
    const UINT length = query(folder.data(), size + 1);
    // A length above size means the folder's name grew between the two calls and the buffer was
    // not filled.
    if (length == 0 || length > size)
        return std::nullopt;
    return WinText::toUtf8(std::wstring_view(folder.data(), length));
}

} // namespace

std::optional<std::string> FileVersionInfo::systemDirectory()
{
    return folderOf(&GetSystemDirectoryW);
}

bool FileVersionInfo::isWow64()
{
    using IsWow64ProcessCall = BOOL(WINAPI*)(HANDLE, PBOOL);
    HMODULE kernel = GetModuleHandleW(L"kernel32");
    if (!kernel)
        return false;
    // Looked up at run time, so a system without the function gets false instead of failing to
    // load the program.
    const auto call =
        reinterpret_cast<IsWow64ProcessCall>(reinterpret_cast<void*>(GetProcAddress(kernel, "IsWow64Process")));
    BOOL wow64 = FALSE;
    return call && call(GetCurrentProcess(), &wow64) && wow64;
}

std::optional<std::string> FileVersionInfo::wow64SystemDirectory()
{
    // A 32-bit Windows has no such folder: the call returns 0 and the result is empty.
    return folderOf(&GetSystemWow64DirectoryW);
}

FileVersionText FileVersionInfo::fileVersion(const std::string& path)
{
    const std::string ansi = ansiPath(path);
    DWORD ignored = 0;
    // A path the ANSI code page cannot hold is reported as InfoSize, just like a file without
    // version information.
    const DWORD size = ansi.empty() ? 0 : GetFileVersionInfoSizeA(ansi.c_str(), &ignored);
    if (size == 0)
        return {FileVersionFailure::InfoSize, {}};
    std::vector<unsigned char> data(size);
    if (!GetFileVersionInfoA(ansi.c_str(), 0, size, data.data()))
        return {FileVersionFailure::InfoData, {}};
    struct Translation {
        WORD language;
        WORD codePage;
    };
    Translation* translation = nullptr;
    UINT translationLength = 0;
    if (!VerQueryValueA(data.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                        &translationLength)
        || !translation || translationLength < sizeof(Translation))
        return {FileVersionFailure::Translation, {}};
    char key[64];
    // The first translation picks the string table. Language 0x0409 and code page 0x04b0 give
    // "\StringFileInfo\040904b0\FileVersion", and the four-digit padding matters because the
    // table's name has eight digits.
    std::snprintf(key, sizeof key, "\\StringFileInfo\\%04x%04x\\FileVersion", translation->language,
                  translation->codePage);
    char* text = nullptr;
    UINT textLength = 0;
    if (!VerQueryValueA(data.data(), key, reinterpret_cast<void**>(&text), &textLength) || !text)
        return {FileVersionFailure::VersionString, {}};
    // The length counts the closing NUL; the text never runs past the block.
    std::size_t length = 0;
    while (length < textLength && text[length] != '\0')
        ++length;
    // Copied, since text points into data, which goes away on return.
    return {FileVersionFailure::None, std::string(text, length)};
}

std::string FileVersionInfo::systemSystemFolder()
{
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    // With too small a buffer the call returns the size it needs, which is MAX_PATH or more, and
    // folder holds no usable path.
    if (length == 0 || length >= MAX_PATH)
        return {};
    return WinText::toUtf8(std::wstring_view(folder, length));
}

} // namespace platform
