#pragma once

#include "platform/OsInfo.h"

// The language name ("English", "ChineseSimplified", "German" ...) of the user's Windows UI
// language: it names the language file and the update query's language. Never empty; any
// language without a file of its own gives "English".
const char* GetSystemLanguageName();

// The language name of one Windows language identifier (LANGID).
const char* LanguageNameOf(platform::LanguageId languageId);
