/*
 * Finds the user logged on at the physical console and returns that account's SID as text. It goes
 * from the console session to the user's token, from there to the binary SID, and then to its
 * string form. A failing step returns an empty string and puts the reason in error.
 */
#include "platform/ConsoleUser.h"

#include "platform/win/WinHandle.h"
#include "platform/win/WinText.h"

#include <windows.h>
#include <sddl.h>
#include <wtsapi32.h>

#include <vector>

namespace platform {

std::string ConsoleUser::systemSid(std::string& error)
{
    const DWORD session = WTSGetActiveConsoleSessionId();
    if (session == 0xFFFFFFFF) {
        error = "no console session";
        return {};
    }
    HANDLE token = nullptr;
    // Windows grants this to callers running as LocalSystem with the SE_TCB_NAME privilege. It
    // also fails when nobody is logged on in the session.
    if (!WTSQueryUserToken(session, &token)) {
        error = "WTSQueryUserToken: " + WinText::lastErrorText();
        return {};
    }
    const WinHandle tokenHandle(token);
    DWORD size = 0;
    // Expected to fail: with no buffer it just reports the size needed, so size is tested instead
    // of the result.
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    if (size == 0) {
        error = "GetTokenInformation: " + WinText::lastErrorText();
        return {};
    }
    std::vector<unsigned char> buffer(size);
    if (!GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
        error = "GetTokenInformation: " + WinText::lastErrorText();
        return {};
    }
    // The SID pointer leads into buffer, which must outlive the conversion.
    const auto* user = reinterpret_cast<const TOKEN_USER*>(buffer.data());
    wchar_t* text = nullptr;
    if (!ConvertSidToStringSidW(user->User.Sid, &text)) {
        error = "ConvertSidToStringSidW: " + WinText::lastErrorText();
        return {};
    }
    std::string result = WinText::toUtf8(text);
    LocalFree(text);
    return result;
}

} // namespace platform
