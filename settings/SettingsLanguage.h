#pragma once

// The language texts the settings store shows in records (default device names). The texts
// live in the user-interface language file, which the application shell owns; it installs a
// lookup here once the file is open. Without a lookup every text is empty, and the store
// uses its built-in English text.

#include <QString>

#include <functional>

class SettingsLanguage {
public:
    // key: a context, a "." and a name ("Common.PenTablet"); gives the file's value or an
    // empty text.
    using Lookup = std::function<QString(const QString& key)>;

    // GUI thread only, like every use of the store.
    static void SetLookup(Lookup lookup);
    // The text of key, or an empty text when there is no lookup or the file lacks the key.
    static QString Text(const QString& key);
    // The text of key, or fallback when that is empty.
    static QString TextOr(const QString& key, const QString& fallback);
};
