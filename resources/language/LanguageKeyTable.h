#pragma once

// The language keys the program looks up, with their English texts: the one source of the
// shipped English.ini, which stylora_langgen writes from it when the program is built.
//
// Every key that the code looks up (LanguageText, LanguageTextKeepForm, LanguageLinkText,
// SettingsLanguage, IniSettingsFiles::languageValue) has its row here; a test scans the
// sources and fails on a key without one. A key is a context, a "." and a name
// ("Common.ok"); the texts are UTF-8.

#include <span>

struct LanguageKeyText {
    const char* key;
    const char* english;
    // The key has no built-in English text: the program shows nothing (or keeps what it
    // shows) without a text, and the file holds the key with an empty value, ready for a
    // translation. english is then "".
    bool noBuiltInText = false;
};

// The rows, in no particular order (the ini file is sorted by key).
std::span<const LanguageKeyText> LanguageKeyTable();
