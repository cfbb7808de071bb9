/*
 * Copies a file over another by way of a temporary file beside the target, so a copy that fails
 * halfway leaves the old target untouched. The finished copy is then renamed into place.
 */
#include "platform/FileCopy.h"

#include "platform/win/WinText.h"

#include <windows.h>

namespace platform {

bool FileCopy::copyOverwriting(const std::string& from, const std::string& to, std::string* error)
{
    const std::wstring source = WinText::toWide(from);
    const std::wstring target = WinText::toWide(to);
    // In the target's own folder, so the move stays on one volume. For "a.dll" in process 1234 it
    // is "a.dll.new1234".
    const std::wstring temporary = target + L".new" + std::to_wstring(GetCurrentProcessId());
    if (!CopyFileW(source.c_str(), temporary.c_str(), FALSE)) {
        // Read before DeleteFileW, which may set an error code of its own.
        const DWORD code = GetLastError();
        DeleteFileW(temporary.c_str());
        if (error)
            *error = WinText::errorText(code);
        return false;
    }
    if (!MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD code = GetLastError();
        DeleteFileW(temporary.c_str());
        if (error)
            *error = WinText::errorText(code);
        return false;
    }
    return true;
}

} // namespace platform
