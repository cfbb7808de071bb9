#pragma once

// The language texts the settings store and the engine show in records and labels (default
// device names, the pen and eraser labels). The texts live in the user-interface language
// file, which the application shell opens; it installs its lookup here once the file is open
// (the language texts' snapshot, LanguageSnapshot). Without a lookup every text is empty, and
// the callers use their built-in English text.

#include <QString>

#include <functional>

class SettingsLanguage {
public:
    // key: a context, a "." and a name ("Common.PenTablet"); gives the file's value or an
    // empty text. Called from any thread.
    using Lookup = std::function<QString(const QString& key)>;

    // Installs the lookup (null removes it). Start-up installs it once, before the action and
    // device threads run.
    static void SetLookup(Lookup lookup);
    // The text of key, or an empty text when there is no lookup or the file lacks the key.
    // Any thread.
    static QString Text(const QString& key);
    // The text of key, or fallback when that is empty.
    static QString TextOr(const QString& key, const QString& fallback);
};
