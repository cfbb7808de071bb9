#pragma once

#include <cstdint>

namespace platform {

struct OsVersion {
    bool server = false; // a server edition of the operating system
    std::uint32_t major = 10;
    std::uint32_t minor = 0;
    std::uint32_t build = 0;

    bool operator==(const OsVersion&) const = default;
};

// A Windows language identifier (LANGID): 1033 English (United States), 2052 Chinese
// (Simplified), 1031 German and so on.
using LanguageId = std::uint16_t;

// Facts about the running operating system, with overrides for tests.
class OsInfo {
public:
    // The override when one is set, else the system's answer (queried once).
    static OsVersion current();
    static void setForTesting(const OsVersion& version);

    // The user's user-interface language. The host answers $STYLORA_UI_LANGUAGE (a decimal
    // LANGID; 1033 when it is not one) or, when that is unset, the LANGID of the locale's
    // language (LANGUAGE, LC_ALL, LC_MESSAGES, LANG), 1033 when it names no language the
    // program's language table holds.
    static LanguageId uiLanguageId();
    static void setUiLanguageIdForTesting(LanguageId languageId);

    // Removes both overrides.
    static void clearForTesting();

    // Whether the system is a 64-bit Windows (x64, Itanium or ARM64), whatever the program
    // itself is built for: GetNativeSystemInfo when kernel32.dll has it, else false. The
    // host answers whether its own processor is a 64-bit one.
    static bool is64BitSystem();
};

} // namespace platform
