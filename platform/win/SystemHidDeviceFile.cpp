/*
 * Opens, writes and closes a HID device file with synchronous I/O, passing the Win32 handle around
 * as an integer. After a successful open() the caller owns that handle and must give it to
 * close().
 */
#include "platform/SystemHidDeviceFile.h"

#include "platform/win/WinText.h"

#include <windows.h>

namespace platform {

bool SystemHidDeviceFile::isAvailable()
{
    return true;
}

bool SystemHidDeviceFile::open(std::string_view path, std::intptr_t& handle, std::uint32_t& error)
{
    handle = 0;
    error = 0;
    const std::wstring widePath = WinText::toWide(path);
    // No security attributes: the handle is not inherited.
    HANDLE file = CreateFileW(widePath.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    // CreateFileW reports failure with INVALID_HANDLE_VALUE, not null; the caller's handle then
    // stays 0.
    if (file == INVALID_HANDLE_VALUE) {
        error = GetLastError();
        return false;
    }
    handle = reinterpret_cast<std::intptr_t>(file);
    return true;
}

bool SystemHidDeviceFile::write(std::intptr_t handle, const void* data, std::size_t size)
{
    // A partial write counts as failure: true means that exactly size bytes were taken.
    DWORD written = 0;
    return WriteFile(reinterpret_cast<HANDLE>(handle), data, static_cast<DWORD>(size), &written, nullptr) != 0
        && written == size;
}

void SystemHidDeviceFile::close(std::intptr_t handle)
{
    CloseHandle(reinterpret_cast<HANDLE>(handle));
}

} // namespace platform
