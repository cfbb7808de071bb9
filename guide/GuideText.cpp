#include "guide/GuideText.h"

#include "resources/language/LanguageKeyTable.h"
#include "settings/LanguageSnapshot.h"

#include <QHash>

namespace guide {

namespace {

const QHash<QString, QString>& GuideEnglishTexts()
{
    static const QHash<QString, QString> texts = [] {
        QHash<QString, QString> table;
        for (const LanguageKeyText& row : LanguageKeyTable())
            table.insert(QString::fromUtf8(row.key), QString::fromUtf8(row.english));
        return table;
    }();
    return texts;
}

} // namespace

QString GuideEnglishText(const char* key)
{
    return GuideEnglishTexts().value(QString::fromUtf8(key));
}

QString GuideText(const char* key)
{
    const QString text = LanguageSnapshot::Value(QString::fromUtf8(key));
    return text.isEmpty() ? GuideEnglishText(key) : text;
}

} // namespace guide
