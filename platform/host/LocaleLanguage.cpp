#include "platform/host/LocaleLanguage.h"

#include <array>

namespace platform {
namespace {

// A locale's language, with a territory or script where the language table tells its
// variants apart; territory "" matches any.
struct LocaleRow {
    std::string_view language;
    std::string_view territory;
    LanguageId languageId;
};

// The first row that matches wins: a territory's row stands before its language's own.
constexpr std::array kLocaleRows{
    // Chinese by territory, as Windows names them, and by script.
    LocaleRow{"zh", "CN", 2052},
    LocaleRow{"zh", "TW", 1028},
    LocaleRow{"zh", "HK", 3076},
    LocaleRow{"zh", "SG", 4100},
    LocaleRow{"zh", "MO", 5124},
    LocaleRow{"zh", "Hans", 2052},
    LocaleRow{"zh", "Hant", 1028},
    LocaleRow{"zh", "", 2052},
    LocaleRow{"en", "", 1033},
    LocaleRow{"de", "", 1031},
    LocaleRow{"fr", "", 1036},
    LocaleRow{"ja", "", 1041},
    LocaleRow{"ko", "", 1042},
    LocaleRow{"ru", "", 1049},
    LocaleRow{"es", "", 3082},
    LocaleRow{"it", "", 1040},
    LocaleRow{"th", "", 1054},
    LocaleRow{"pt", "BR", 1046},
    LocaleRow{"pt", "", 2070},
    LocaleRow{"vi", "", 1066},
    LocaleRow{"pl", "", 1045},
};

// text up to the first of the stop characters (all of it when none is in it).
std::string_view UpTo(std::string_view text, std::string_view stops)
{
    return text.substr(0, text.find_first_of(stops));
}

} // namespace

LanguageId LocaleLanguage::ofLocale(std::string_view locale)
{
    // language[_territory][.codeset][@modifier]; the modifier may name a script ("@Hant").
    const std::string_view withoutModifier = UpTo(locale, "@");
    const std::string_view modifier =
        withoutModifier.size() < locale.size() ? locale.substr(withoutModifier.size() + 1) : std::string_view();
    const std::string_view name = UpTo(withoutModifier, ".");
    const std::string_view language = UpTo(name, "_-");
    const std::string_view territory =
        language.size() < name.size() ? name.substr(language.size() + 1) : std::string_view();
    for (const LocaleRow& row : kLocaleRows) {
        if (row.language != language)
            continue;
        if (row.territory.empty() || row.territory == territory || row.territory == modifier)
            return row.languageId;
    }
    return 0;
}

LanguageId LocaleLanguage::ofEnvironment(const Environment& environment)
{
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = environment(variable);
        if (!value || !*value)
            continue;
        std::string_view list(value);
        if (std::string_view(variable) != "LANGUAGE")
            return ofLocale(list);
        while (!list.empty()) {
            const std::string_view entry = UpTo(list, ":");
            if (const LanguageId id = ofLocale(entry))
                return id;
            list.remove_prefix(entry.size() < list.size() ? entry.size() + 1 : entry.size());
        }
        return 0;
    }
    return 0;
}

} // namespace platform
