#pragma once

// The rule by which every window of the program finds its texts in the user-interface
// language file (read once into LanguageSnapshot), with the English of the language key table
// and then the program's built-in English text as the fallbacks, and the link convention of
// help notes.

#include <QString>

// Loads the language file of languageName from languageFolder (English.ini of it when that
// file is missing) and installs the lookup that the settings store and the engine use
// (SettingsLanguage). Start-up calls it once, before the action and device threads run.
void LoadLanguageTexts(const QString& languageFolder, const QString& languageName);
// Installs the lookup of the loaded texts for the settings store and the engine.
void InstallLanguageLookup();

// The language file's text of key; when the file lacks it (no key, an empty value, a value
// the ini format reads as a list), the key's English text of the language key table, as
// English.ini holds it; englishText when there is no language file or the table has no text
// either. Any thread.
QString LanguageText(const QString& key, const QString& englishText);

// The language file's own text of key, without the key table's English: for a second key
// that replaces the text of a first only where the file translates it. Any thread.
QString LanguageFileText(const QString& key);

// The keep-form variant, for widgets whose form already holds the English text: the
// language text (the file's, else the key table's English) replaces the widget's text only
// when it is not empty. Returns whether it did.
template <typename Widget>
bool LanguageTextKeepForm(Widget* widget, const QString& key)
{
    const QString text = LanguageText(key, QString());
    if (text.isEmpty())
        return false;
    widget->setText(text);
    return true;
}

// A text that may carry a link marker, after LanguageLinkText.
struct LanguageLink {
    QString text;
    bool isLink = false;
};

// The link convention: the span from the last "[" to the last "]" of text (both at index 1
// or later, the "]" after the "[") becomes an anchor whose visible text is the part between
// them and whose address is LanguageText(linkKey, defaultAddress). Any other text is
// returned unchanged with isLink false.
LanguageLink LanguageLinkText(const QString& text, const QString& linkKey,
                              const QString& defaultAddress);
