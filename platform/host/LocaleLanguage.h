#pragma once

#include "platform/OsInfo.h"

#include <functional>
#include <string_view>

namespace platform {

// The user-interface language of a Linux session as a Windows language identifier (LANGID),
// for the program's language table: the locale's language (and, for Chinese and Portuguese,
// its territory or script) as the LANGID of the same language on Windows.
class LocaleLanguage {
public:
    // The LANGID of one locale name ("de_DE.UTF-8", "pt_BR", "zh_TW", "sr@latin"); 0 for a
    // language the table does not hold, "C", "POSIX" or a name that is no locale.
    static LanguageId ofLocale(std::string_view locale);

    // Reads an environment variable; null or empty when it is unset.
    using Environment = std::function<const char*(const char* name)>;
    // The session's language: the first of LANGUAGE, LC_ALL, LC_MESSAGES and LANG that is set
    // and not empty decides, as for gettext; LANGUAGE is a priority list ("fr:de"), whose
    // first entry the table holds counts. 0 when none is set or the deciding one names no
    // language the table holds.
    static LanguageId ofEnvironment(const Environment& environment);
};

} // namespace platform
