#pragma once

// The rule by which every window of the program finds its texts in the user-interface
// language file (read once into LanguageSnapshot), with the program's built-in English text
// as the fallback, and the link convention of help notes.

#include <QString>

// Loads the language file of languageName from languageFolder (English.ini of it when that
// file is missing) and installs the lookup that the settings store and the engine use
// (SettingsLanguage). Start-up calls it once, before the action and device threads run.
void LoadLanguageTexts(const QString& languageFolder, const QString& languageName);
// Installs the lookup of the loaded texts for the settings store and the engine.
void InstallLanguageLookup();

// The language file's text of key; englishText when the file has none (no file, no key, an
// empty value, a value the ini format reads as a list). Any thread.
QString LanguageText(const QString& key, const QString& englishText);

// The keep-form variant, for widgets whose form already holds the English text: the
// language text replaces the widget's text only when it is not empty. Returns whether it did.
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
