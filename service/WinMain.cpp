// StyloraService on Windows: a program without a console that the service manager starts.

#include "service/ServiceProgram.h"

#include <windows.h>

#include <shellapi.h>

#include <string>
#include <vector>

namespace {

// Converts in two calls, the first for the size only. The length leaves out the closing zero, so
// none ends up in the string; an empty text gives size 0 and an empty string.
std::string utf8Of(const wchar_t* text)
{
    const int wide = static_cast<int>(wcslen(text));
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, wide, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, wide, out.data(), size, nullptr, nullptr);
    return out;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    int count = 0;
    wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    // Starts at 1 to skip the program's name. When the split fails, arguments stays empty, which
    // counts as no switch.
    for (int i = 1; words && i < count; ++i)
        arguments.push_back(utf8Of(words[i]));
    if (words)
        LocalFree(words);
    return ServiceProgram::run(arguments, CPentabletDriver_ServerModule::Setup::current());
}
