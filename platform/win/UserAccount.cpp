/*
 * Reads the SID of the current process's user from its token, as text such as S-1-5-18 for the
 * local system account. sid is cleared first and stays empty on failure.
 */
#include "platform/UserAccount.h"

#include "platform/win/WinText.h"

#include <windows.h>

#include <sddl.h>

#include <vector>

namespace platform {

bool UserAccount::currentSid(std::string& sid)
{
    sid.clear();
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return false;
    DWORD size = 0;
    // This sizing call is expected to fail. The SID is stored behind TOKEN_USER, so the
    // structure's own size would not be enough.
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    const bool haveUser = size >= sizeof(TOKEN_USER)
                          && GetTokenInformation(token, TokenUser, buffer.data(), size, &size);
    CloseHandle(token);
    if (!haveUser)
        return false;
    // User.Sid points into buffer, which must outlive the conversion.
    const auto* user = reinterpret_cast<const TOKEN_USER*>(buffer.data());
    LPWSTR text = nullptr;
    if (!ConvertSidToStringSidW(user->User.Sid, &text))
        return false;
    sid = WinText::toUtf8(text);
    LocalFree(text);
    return !sid.empty();
}

} // namespace platform
