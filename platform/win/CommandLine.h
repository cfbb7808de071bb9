#pragma once

#include <string>
#include <vector>

namespace platform {

// Builds a Windows command line that the C run-time's (and CommandLineToArgvW's) parser
// splits back into exactly the given program and arguments: spaces, tabs, quotes and
// backslashes before quotes are escaped, empty arguments kept.
class CommandLine {
public:
    static std::wstring quoteArgument(const std::wstring& argument);
    static std::wstring build(const std::wstring& program, const std::vector<std::wstring>& arguments);
};

} // namespace platform
