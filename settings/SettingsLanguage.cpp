#include "settings/SettingsLanguage.h"

#include <utility>

namespace {

SettingsLanguage::Lookup& InstalledLookup()
{
    static SettingsLanguage::Lookup lookup;
    return lookup;
}

} // namespace

void SettingsLanguage::SetLookup(Lookup lookup)
{
    InstalledLookup() = std::move(lookup);
}

QString SettingsLanguage::Text(const QString& key)
{
    const Lookup& lookup = InstalledLookup();
    return lookup ? lookup(key) : QString();
}

QString SettingsLanguage::TextOr(const QString& key, const QString& fallback)
{
    const QString text = Text(key);
    return text.isEmpty() ? fallback : text;
}
