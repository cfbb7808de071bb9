/*
 * Converts text between UTF-8 and UTF-16 with a measuring call followed by a filling call, and
 * builds system error texts on top of that. Empty input, input longer than INT_MAX units and a
 * failed measurement all give an empty string, so a caller cannot tell them apart. Error texts go
 * from FormatMessageW through toUtf8, and the numeric code is appended.
 */
#include "platform/win/WinText.h"

#include <windows.h>

#include <climits>

namespace platform {

std::wstring WinText::toWide(std::string_view utf8)
{
    if (utf8.empty() || utf8.size() > static_cast<std::size_t>(INT_MAX))
        return {};
    const int inLength = static_cast<int>(utf8.size());
    // Given an explicit input length, the count includes no terminator: the two bytes of U+00E9
    // give length 1.
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), inLength, nullptr, 0);
    if (length <= 0)
        return {};
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), inLength, wide.data(), length);
    return wide;
}

std::string WinText::toUtf8(std::wstring_view utf16)
{
    if (utf16.empty() || utf16.size() > static_cast<std::size_t>(INT_MAX))
        return {};
    const int inLength = static_cast<int>(utf16.size());
    const int length = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), inLength, nullptr, 0, nullptr, nullptr);
    if (length <= 0)
        return {};
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), inLength, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

std::string WinText::errorText(std::uint32_t code)
{
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                            | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    // Copied out first, because the buffer belongs to the system and is released with LocalFree.
    std::wstring message = length > 0 && buffer ? std::wstring(buffer, length) : std::wstring();
    if (buffer)
        LocalFree(buffer);
    // "Access is denied.\r\n" with code 5 ends up as "Access is denied (5)".
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' '
                                || message.back() == L'.'))
        message.pop_back();
    std::string text = message.empty() ? std::string("system error") : toUtf8(message);
    return text + " (" + std::to_string(code) + ")";
}

std::string WinText::lastErrorText()
{
    // The code is read before anything else runs, since later API calls may overwrite it.
    return errorText(GetLastError());
}

std::wstring WinText::toWidePath(std::string_view utf8Path)
{
    std::wstring path = toWide(utf8Path);
    for (wchar_t& c : path) {
        if (c == L'/')
            c = L'\\';
    }
    return path;
}

} // namespace platform
