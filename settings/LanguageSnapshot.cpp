#include "settings/LanguageSnapshot.h"

#include "resources/language/LanguageKeyTable.h"

#include <QByteArrayView>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSettings>
#include <QStringList>

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>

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

// A character of a name that the ini format reads as it stands: no escapes, no sub-groups.
bool PlainChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_'
        || c == '-';
}

bool PlainName(QByteArrayView name)
{
    return !name.isEmpty() && std::all_of(name.begin(), name.end(), PlainChar);
}

// The key of a plain name with %XX escapes (two hexadecimal digits, a character other than a
// control character or a slash), as the ini format reads it; null for any other key.
std::optional<QString> PlainKey(QByteArrayView key)
{
    if (key.isEmpty())
        return std::nullopt;
    const auto hex = [](char c) {
        return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    };
    QString name(key.size(), Qt::Uninitialized);
    QChar* out = name.data();
    qsizetype length = 0;
    for (qsizetype i = 0; i < key.size(); ++i) {
        if (key[i] != '%') {
            if (!PlainChar(key[i]))
                return std::nullopt;
            out[length++] = QLatin1Char(key[i]);
            continue;
        }
        const int high = i + 2 < key.size() ? hex(key[i + 1]) : -1;
        const int low = i + 2 < key.size() ? hex(key[i + 2]) : -1;
        const int code = high * 16 + low;
        if (high < 0 || low < 0 || code < 0x20 || code == '/' || code == '\\')
            return std::nullopt;
        out[length++] = QChar(char16_t(code));
        i += 2;
    }
    name.truncate(length);
    return name;
}

// Whether every semicolon of value lies between quotes, where it starts no comment; a value
// with a backslash is left to the settings object.
bool SemicolonsQuoted(QByteArrayView value)
{
    if (value.contains('\\'))
        return false;
    bool inQuotes = false;
    for (const char c : value) {
        if (c == '"')
            inQuotes = !inQuotes;
        else if (c == ';' && !inQuotes)
            return false;
    }
    return true;
}

// The text of an ini value as the ini format reads it: spaces and tabs around it dropped, quoted
// parts taken as they stand (their quotes dropped, nothing trimmed after the last one), the
// escapes \a \b \f \n \r \t \v \" \' \? \\ replaced, and the spaces and tabs before an escape or
// a quote kept. Null for what this reader leaves to the settings object: an unquoted comma (a
// list), other escapes, a quote left open (it runs on into the next line), bytes that are not
// UTF-8, a text that starts with '@' (a typed value).
std::optional<QString> PlainValue(QByteArrayView value)
{
    if (!value.isValidUtf8())
        return std::nullopt;
    QString text;
    qsizetype keepUpTo = 0; // trailing spaces are dropped down to here
    bool quoted = false;
    bool inQuotes = false;
    qsizetype i = 0;
    auto skipSpaces = [&] {
        while (i < value.size() && (value[i] == ' ' || value[i] == '\t'))
            ++i;
        keepUpTo = text.size();
    };
    skipSpaces();
    while (i < value.size()) {
        const char c = value[i];
        if (c == '\\') {
            if (i + 1 >= value.size())
                return std::nullopt;
            static constexpr char kEscapes[][2] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'},
                                                   {'r', '\r'}, {'t', '\t'}, {'v', '\v'}, {'"', '"'},
                                                   {'\'', '\''}, {'?', '?'}, {'\\', '\\'}};
            const char* found = nullptr;
            for (const auto& escape : kEscapes) {
                if (escape[0] == value[i + 1])
                    found = &escape[1];
            }
            if (!found)
                return std::nullopt;
            text += QLatin1Char(*found);
            i += 2;
            keepUpTo = text.size();
            continue;
        }
        if (c == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes)
                skipSpaces();
            continue;
        }
        if (c == ',' && !inQuotes)
            return std::nullopt;
        qsizetype end = i + 1;
        while (end < value.size() && value[end] != '\\' && value[end] != '"' && value[end] != ',')
            ++end;
        text += QString::fromUtf8(value.sliced(i, end - i));
        i = end;
    }
    if (inQuotes)
        return std::nullopt; // the quote runs on into the next line
    if (!quoted) {
        qsizetype size = text.size();
        while (size > keepUpTo && (text[size - 1] == u' ' || text[size - 1] == u'\t'))
            --size;
        text.truncate(size);
    }
    if (text.startsWith(u'@'))
        return std::nullopt;
    return text;
}

// The texts of the section "language" of the ini file at filePath, read here when every line of
// the file is one this reader reads as the ini format does (a blank line, a comment line, a
// section of a plain name, a plain key with a value PlainValue reads, semicolons only between
// quotes); null for any other file,
// which the settings object then reads. The settings object reads the 560 texts of a language
// file in several million instructions, a good part of the program's start.
std::optional<Texts> ReadPlainTexts(const QString& filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError || data.startsWith("\xEF\xBB\xBF"))
        return std::nullopt;
    Texts texts;
    bool inLanguage = false;
    const QByteArrayView all(data);
    for (qsizetype start = 0; start < all.size();) {
        qsizetype end = all.indexOf('\n', start);
        if (end < 0)
            end = all.size();
        QByteArrayView line = all.sliced(start, end - start);
        start = end + 1;
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.contains('\r'))
            return std::nullopt;
        const QByteArrayView trimmed = line.trimmed();
        if (trimmed.isEmpty())
            continue;
        if (trimmed.startsWith(';')) {
            if (line.contains('"'))
                return std::nullopt;
            continue;
        }
        // A backslash at the end joins the next line.
        if (line.endsWith('\\'))
            return std::nullopt;
        if (trimmed.startsWith('[')) {
            if (!trimmed.endsWith(']') || !PlainName(trimmed.sliced(1, trimmed.size() - 2)))
                return std::nullopt;
            inLanguage = trimmed.sliced(1, trimmed.size() - 2) == QByteArrayView("language");
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            return std::nullopt;
        const std::optional<QString> key = PlainKey(line.first(equals).trimmed());
        const QByteArrayView value = line.sliced(equals + 1);
        // A semicolon outside quotes starts a comment.
        if (!key || (value.contains(';') && !SemicolonsQuoted(value)))
            return std::nullopt;
        const std::optional<QString> text = PlainValue(value);
        if (!text)
            return std::nullopt;
        if (!inLanguage)
            continue;
        // The last line of a key wins, an empty text too.
        if (text->isEmpty())
            texts.remove(*key);
        else
            texts.insert(*key, *text);
    }
    return texts;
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
    if (!QFileInfo::exists(filePath)) {
        Clear();
        return 0;
    }
    if (std::optional<Texts> texts = ReadPlainTexts(filePath)) {
        const int count = int(texts->size());
        publish(std::make_shared<const Texts>(std::move(*texts)));
        return count;
    }
    QSettings settings(filePath, QSettings::IniFormat);
    settings.beginGroup(kLanguageGroup);
    return Take(settings);
}

std::unique_ptr<QSettings> LanguageSnapshot::Open(const QString& filePath)
{
    auto settings = std::make_unique<QSettings>(filePath, QSettings::IniFormat);
    settings->beginGroup(kLanguageGroup);
    if (std::optional<Texts> texts = ReadPlainTexts(filePath))
        publish(std::make_shared<const Texts>(std::move(*texts)));
    else
        Take(*settings);
    return settings;
}

int LanguageSnapshot::Take(const QSettings& settings)
{
    if (!QFileInfo::exists(settings.fileName())) {
        Clear();
        return 0;
    }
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

namespace {

// The texts in force; null when no language file was read.
std::shared_ptr<const Texts> current()
{
    Published& p = published();
    std::lock_guard<std::mutex> lock(p.mutex);
    return p.texts;
}

} // namespace

QString LanguageSnapshot::Value(const QString& key)
{
    const std::shared_ptr<const Texts> texts = current();
    return texts ? texts->value(key) : QString();
}

QString LanguageSnapshot::EnglishText(const QString& key)
{
    // Made once, on the first lookup of any thread (a static's initialisation is thread-safe).
    static const Texts english = [] {
        Texts table;
        for (const LanguageKeyText& row : LanguageKeyTable())
            table.insert(QString::fromUtf8(row.key), QString::fromUtf8(row.english));
        return table;
    }();
    return english.value(key);
}

QString LanguageSnapshot::Text(const QString& key)
{
    const std::shared_ptr<const Texts> texts = current();
    if (!texts)
        return {};
    const QString text = texts->value(key);
    return text.isEmpty() ? EnglishText(key) : text;
}
