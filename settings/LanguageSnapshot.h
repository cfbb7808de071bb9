#pragma once

// The texts of the user-interface language file, read once and then only looked up.
//
// The language file is an ini file ("English.ini", "German.ini", ...) whose texts all lie in
// the section "language", one key per text: a context and a name joined by a dot
// ("Preference.Never"). Start-up loads it once, before the action and device threads run;
// from then on every thread looks texts up in the read-only copy taken at load time, so no
// lookup ever touches the file or a settings object. Loading again (tests) publishes a new
// copy; a lookup that runs at that moment reads either the old or the new one, whole.
//
// A value the ini format reads as a list (an unquoted comma) holds no single text and counts
// as missing, like an empty value. A text the language file lacks is the English text of the
// language key table (Text), as the shipped English.ini holds it. Before the first load, and
// after the load of a file that does not exist, there is no language file: every lookup gives
// an empty text, and the callers use their built-in English.

#include <QString>

#include <memory>

class QSettings;

class LanguageSnapshot {
public:
    // The file of the language name in folder ("<folder>/<name>.ini"), or "<folder>/English.ini"
    // when that file does not exist (whether or not English.ini exists).
    static QString FilePath(const QString& folder, const QString& languageName);

    // Reads every text of the section "language" of the ini file at filePath and publishes
    // them; an unreadable file publishes an empty set, a missing one none (as Clear). Returns
    // the number of texts.
    static int Load(const QString& filePath);
    // The same, keeping the file open: an ini-format settings object on filePath with the
    // group "language" entered, whose texts have been published (the start-up configuration
    // keeps it as g_pLanguageSettings). Texts are looked up through Text and Value, on any thread; the
    // object is for the GUI thread.
    static std::unique_ptr<QSettings> Open(const QString& filePath);
    // The same from an open settings object: the texts of its current group.
    static int Take(const QSettings& settings);
    // No language file: every lookup gives an empty text again.
    static void Clear();

    // The language file's text of key, or an empty text. Any thread.
    static QString Value(const QString& key);
    // The text a window shows for key: the language file's; when the file lacks it (no key,
    // an empty value, a list), the key's English text of the language key table (from which
    // the shipped English.ini is written), so that a language file that lacks a key shows
    // what English.ini shows. Empty without a language file, or when the table has no text
    // either. Any thread.
    static QString Text(const QString& key);
    // The key's English text of the language key table; empty for a key it does not hold.
    static QString EnglishText(const QString& key);
};
