#include "guide/GuideText.h"

#include "settings/LanguageSnapshot.h"

namespace guide {

QString GuideEnglishText(const char* key)
{
    return LanguageSnapshot::EnglishText(QString::fromUtf8(key));
}

QString GuideText(const char* key)
{
    // Without a language file too: the guide has no built-in texts of its own.
    const QString text = LanguageSnapshot::Value(QString::fromUtf8(key));
    return text.isEmpty() ? GuideEnglishText(key) : text;
}

} // namespace guide
