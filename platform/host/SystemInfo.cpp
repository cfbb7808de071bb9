#include "platform/SystemInfo.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace platform {

// The host stands in for a Windows 10/11 workstation. STYLORA_OS_VERSION ("10.0.22631" or
// "server:10.0.20348") lets a manual run pretend to be another edition.
OsVersion SystemInfo::queryVersion()
{
    OsVersion version;
    version.build = 19045;
    const char* env = std::getenv("STYLORA_OS_VERSION");
    if (!env || !*env)
        return version;
    std::string text(env);
    constexpr std::string_view serverPrefix = "server:";
    if (text.starts_with(serverPrefix)) {
        version.server = true;
        text.erase(0, serverPrefix.size());
    }
    unsigned major = 0, minor = 0, build = 0;
    const int fields = std::sscanf(text.c_str(), "%u.%u.%u", &major, &minor, &build);
    if (fields >= 2) {
        version.major = major;
        version.minor = minor;
        version.build = fields == 3 ? build : 0;
    }
    return version;
}

} // namespace platform
