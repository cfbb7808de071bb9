#include "ui/language/LanguageText.h"

#include "settings/LanguageSnapshot.h"
#include "settings/SettingsLanguage.h"

namespace {

const QString kLinkFormat = QStringLiteral("<a style='color:darkblue;'  href=\"%1\">%2</a>");
constexpr int kBracketCount = 2;

} // namespace

void LoadLanguageTexts(const QString& languageFolder, const QString& languageName)
{
    LanguageSnapshot::Load(LanguageSnapshot::FilePath(languageFolder, languageName));
    InstallLanguageLookup();
}

void InstallLanguageLookup()
{
    SettingsLanguage::SetLookup([](const QString& key) { return LanguageText(key, QString()); });
}

QString LanguageText(const QString& key, const QString& englishText)
{
    const QString text = LanguageSnapshot::Text(key);
    return text.isEmpty() ? englishText : text;
}

QString LanguageFileText(const QString& key)
{
    return LanguageSnapshot::Value(key);
}

LanguageLink LanguageLinkText(const QString& text, const QString& linkKey,
                              const QString& defaultAddress)
{
    const qsizetype open = text.lastIndexOf(u'[');
    const qsizetype close = text.lastIndexOf(u']');
    // A "[" at index 0 does not count; a "]" before the "[" leaves no well-formed marker.
    if (open < 1 || close < 1 || close < open)
        return { text, false };

    const QString linkText = text.mid(open + 1, close - open - 1);
    const QString address = LanguageText(linkKey, defaultAddress);
    // Both at once: a "%2" inside the address (a percent-encoded "/" reads "%2F") must not
    // take the link text.
    const QString anchor = kLinkFormat.arg(address, linkText);
    QString linked = text;
    linked.replace(open, linkText.size() + kBracketCount, anchor);
    return { linked, true };
}
