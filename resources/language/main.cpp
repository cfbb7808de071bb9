// stylora_langgen: writes the shipped English.ini from the language key table.
//
//   stylora_langgen <output file>
//
// The file gets the section "language" with one key per row of the table, written through
// an ini-format settings object, so that the program reads back exactly the table's texts.
// The tool checks the table first and the written file afterwards; it ends with status 1,
// and a message naming the row, on a key that is empty, repeated or holds a character the
// ini key cannot keep ("/", "\", white space), on an empty text (unless the row says the key
// has no built-in text, whose text must then be empty), or when a text does not read back as
// written.

#include "resources/language/LanguageKeyTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSettings>
#include <QString>

#include <cstdio>

namespace {

const QString kGroup = QStringLiteral("language");

bool fail(const QString& message)
{
    std::fprintf(stderr, "stylora_langgen: %s\n", qPrintable(message));
    return false;
}

bool keyIsWritable(const QString& key)
{
    for (const QChar c : key) {
        if (c == u'/' || c == u'\\' || c.isSpace())
            return false;
    }
    return !key.isEmpty();
}

bool checkTable()
{
    QSet<QString> seen;
    for (const LanguageKeyText& row : LanguageKeyTable()) {
        const QString key = QString::fromUtf8(row.key);
        if (!keyIsWritable(key))
            return fail(QStringLiteral("key \"%1\" cannot be written to an ini file").arg(key));
        if (seen.contains(key))
            return fail(QStringLiteral("key \"%1\" is in the table twice").arg(key));
        seen.insert(key);
        if (row.english == nullptr)
            return fail(QStringLiteral("key \"%1\" has no text").arg(key));
        if (!row.noBuiltInText && *row.english == '\0')
            return fail(QStringLiteral("key \"%1\" has no English text").arg(key));
        if (row.noBuiltInText && *row.english != '\0')
            return fail(QStringLiteral("key \"%1\" has no built-in text but an English text").arg(key));
    }
    return true;
}

bool writeFile(const QString& path)
{
    // A settings object merges with what the file holds: start from nothing.
    if (QFileInfo::exists(path) && !QFile::remove(path))
        return fail(QStringLiteral("cannot replace %1").arg(path));
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return fail(QStringLiteral("cannot make the folder of %1").arg(path));
    {
        QSettings settings(path, QSettings::IniFormat);
        settings.beginGroup(kGroup);
        for (const LanguageKeyText& row : LanguageKeyTable())
            settings.setValue(QString::fromUtf8(row.key), QString::fromUtf8(row.english));
        settings.endGroup();
        settings.sync();
        if (settings.status() != QSettings::NoError)
            return fail(QStringLiteral("cannot write %1").arg(path));
    }
    QSettings written(path, QSettings::IniFormat);
    written.beginGroup(kGroup);
    for (const LanguageKeyText& row : LanguageKeyTable()) {
        const QVariant value = written.value(QString::fromUtf8(row.key));
        if (value.typeId() != QMetaType::QString || value.toString() != QString::fromUtf8(row.english))
            return fail(QStringLiteral("key \"%1\" does not read back as written").arg(row.key));
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: stylora_langgen <output file>\n");
        return 2;
    }
    return checkTable() && writeFile(arguments.at(1)) ? 0 : 1;
}
