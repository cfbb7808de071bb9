#include "platform/NativePaths.h"

#include "platform/win/WinHandle.h"

#include <windows.h>
#include <psapi.h>

#include <cstring>

namespace platform {

bool NativePaths::systemAvailable()
{
    return true;
}

bool NativePaths::systemProcessImageName(std::uint32_t processId, char* buffer, std::size_t size)
{
    const WinHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    if (!process)
        return false;
    const DWORD length = GetProcessImageFileNameA(process.get(), buffer, static_cast<DWORD>(size));
    if (length == 0 || length >= size) {
        buffer[0] = '\0';
        return false;
    }
    buffer[length] = '\0';
    return true;
}

bool NativePaths::systemLogicalDrives(std::vector<std::string>& drives)
{
    // First the length, then the strings ("C:\", "D:\", ..., then an empty one) into a zeroed
    // buffer one byte longer; drives added between the two calls leave the second one short.
    const DWORD length = GetLogicalDriveStringsA(0, nullptr);
    if (length == 0)
        return false;
    std::string strings(length + 1, '\0');
    const DWORD written = GetLogicalDriveStringsA(length, strings.data());
    if (written == 0 || written > length)
        return false;
    for (const char* entry = strings.c_str(); *entry != '\0'; entry += std::strlen(entry) + 1) {
        std::string drive(entry);
        if (drive.size() >= 2 && drive[1] == ':')
            drives.push_back(drive.substr(0, 2));
    }
    return true;
}

bool NativePaths::systemDosDeviceTarget(std::string_view drive, std::string& target)
{
    // The answer is a list of targets (the first is the one in use); a buffer that is too
    // small is grown, so a long target is not lost.
    const std::string name(drive);
    std::string buffer(MAX_PATH, '\0');
    for (int attempt = 0; attempt < 8; ++attempt) {
        const DWORD length = QueryDosDeviceA(name.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length != 0) {
            target = buffer.c_str();
            return !target.empty();
        }
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER)
            return false;
        buffer.assign(buffer.size() * 4, '\0');
    }
    return false;
}

} // namespace platform
