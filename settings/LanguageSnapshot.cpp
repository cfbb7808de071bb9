#include "settings/LanguageSnapshot.h"

#include <QFileInfo>
#include <QHash>
#include <QSettings>
#include <QStringList>

#include <memory>
#include <mutex>

namespace {

const QString kLanguageGroup = QStringLiteral("language");
const QString kFallbackLanguage = QStringLiteral("English");

using Texts = QHash<QString, QString>;

// The published texts. A lookup copies the pointer under the lock and reads without it, so a
// new load never frees texts a reader still holds. (A standard mutex: ThreadSanitizer follows
// it, while Qt's locks live in the uninstrumented Qt library.)
struct Published {
    std::mutex mutex;
    std::shared_ptr<const Texts> texts;
};

Published& published()
{
    static Published instance;
    return instance;
}

void publish(std::shared_ptr<const Texts> texts)
{
    Published& p = published();
    std::lock_guard<std::mutex> lock(p.mutex);
    p.texts.swap(texts);
    // The replaced texts are freed here, or by the last reader that still holds them.
}

} // namespace

QString LanguageSnapshot::FilePath(const QString& folder, const QString& languageName)
{
    const QString path = folder + '/' + languageName + QStringLiteral(".ini");
    if (QFileInfo::exists(path))
        return path;
    return folder + '/' + kFallbackLanguage + QStringLiteral(".ini");
}

int LanguageSnapshot::Load(const QString& filePath)
{
    QSettings settings(filePath, QSettings::IniFormat);
    settings.beginGroup(kLanguageGroup);
    return Take(settings);
}

std::unique_ptr<QSettings> LanguageSnapshot::Open(const QString& filePath)
{
    auto settings = std::make_unique<QSettings>(filePath, QSettings::IniFormat);
    settings->beginGroup(kLanguageGroup);
    Take(*settings);
    return settings;
}

int LanguageSnapshot::Take(const QSettings& settings)
{
    auto texts = std::make_shared<Texts>();
    const QStringList keys = settings.allKeys();
    texts->reserve(keys.size());
    for (const QString& key : keys) {
        const QVariant value = settings.value(key);
        // An unquoted comma makes the ini format read a list: not a single text.
        if (value.typeId() == QMetaType::QStringList)
            continue;
        const QString text = value.toString();
        if (!text.isEmpty())
            texts->insert(key, text);
    }
    const int count = int(texts->size());
    publish(std::move(texts));
    return count;
}

void LanguageSnapshot::Clear()
{
    publish(nullptr);
}

QString LanguageSnapshot::Value(const QString& key)
{
    std::shared_ptr<const Texts> texts;
    {
        Published& p = published();
        std::lock_guard<std::mutex> lock(p.mutex);
        texts = p.texts;
    }
    return texts ? texts->value(key) : QString();
}
