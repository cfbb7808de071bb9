#include "platform/SystemInfo.h"

#include "platform/host/LocaleLanguage.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <sys/utsname.h>

namespace platform {
namespace {

// English (United States), the language of a host that says nothing else.
constexpr LanguageId kDefaultUiLanguage = 1033;

} // namespace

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

// The session's locale (LANGUAGE, LC_ALL, LC_MESSAGES, LANG) as the LANGID of its language;
// English when it names none the program's language table holds. STYLORA_UI_LANGUAGE
// ("2052", "1031") lets a manual run or a test pretend to be a Windows with another
// user-interface language; when it is set, the locale is not looked at.
LanguageId SystemInfo::queryUiLanguageId()
{
    const char* env = std::getenv("STYLORA_UI_LANGUAGE");
    if (!env || !*env) {
        const LanguageId fromLocale = LocaleLanguage::ofEnvironment([](const char* name) { return std::getenv(name); });
        return fromLocale ? fromLocale : kDefaultUiLanguage;
    }
    const std::string_view text(env);
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value == 0
        || value > std::numeric_limits<LanguageId>::max())
        return kDefaultUiLanguage;
    return static_cast<LanguageId>(value);
}

bool SystemInfo::queryIs64BitSystem()
{
    utsname name{};
    if (::uname(&name) != 0)
        return sizeof(void*) == 8;
    const std::string_view machine(name.machine);
    return machine == "x86_64" || machine == "aarch64" || machine == "arm64" || machine == "ia64";
}

} // namespace platform
