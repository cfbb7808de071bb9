#include "app/startup/SystemLanguageName.h"

#include <vector>

namespace {

using platform::LanguageId;

// A LANGID is the primary language in its low 10 bits and the sublanguage above them, so
// the variants of one language are 1024 apart.
constexpr LanguageId kSublanguageStep = 1024;

const char* const kEnglish = "English";

struct LanguageRow {
    const char* name;
    std::vector<LanguageId> ids;
};

// base, base + 1024, ... : the first count sublanguages of a primary language.
std::vector<LanguageId> sublanguages(LanguageId base, int count)
{
    std::vector<LanguageId> ids;
    for (int k = 0; k < count; ++k)
        ids.push_back(static_cast<LanguageId>(base + k * kSublanguageStep));
    return ids;
}

// The first row that holds the identifier wins.
const std::vector<LanguageRow>& languageRows()
{
    static const std::vector<LanguageRow> rows = {
        {"ChineseSimplified", {2052}},
        {"ChineseTraditional", {1028, 3076, 4100, 5124}},
        {kEnglish, {1033, 3081, 4105, 5129, 6153, 7177, 8201, 9225, 10249, 11273, 12297, 13321}},
        {"German", sublanguages(1031, 5)},
        {"French", sublanguages(1036, 6)},
        {"Japanese", {1041}},
        {"Korean", {1042}},
        {"Russian", {1049}},
        {"Spanish", sublanguages(1034, 20)},
        {"Italian", {1040, 2064}},
        {"Thai", {1054}},
        {"Portuguese", {1046, 2070}},
        {"Vietnamese", {1066}},
        {"Polish", {1045}},
    };
    return rows;
}

} // namespace

const char* LanguageNameOf(LanguageId languageId)
{
    for (const LanguageRow& row : languageRows()) {
        for (LanguageId id : row.ids) {
            if (id == languageId)
                return row.name;
        }
    }
    return kEnglish;
}

const char* GetSystemLanguageName()
{
    return LanguageNameOf(platform::OsInfo::uiLanguageId());
}
