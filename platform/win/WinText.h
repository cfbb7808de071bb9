#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// UTF-8 (the platform interface) to UTF-16 (the Windows API) and back, and system error
// texts for the log. Invalid UTF-8 becomes U+FFFD rather than failing.
class WinText {
public:
    static std::wstring toWide(std::string_view utf8);
    static std::string toUtf8(std::wstring_view utf16);
    // "<message> (<code>)" for a GetLastError()/LSTATUS code.
    static std::string errorText(std::uint32_t code);
    // errorText(GetLastError()).
    static std::string lastErrorText();

    // UTF-8 path to a UTF-16 path with every "/" turned into "\".
    static std::wstring toWidePath(std::string_view utf8Path);
};

} // namespace platform
