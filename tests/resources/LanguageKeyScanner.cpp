/*
 * Picks language keys out of C++ source text by scanning characters, without a compiler's parse.
 * scanFolders reads the files and hands each text to keysIn, which takes the literals from
 * literalsIn, drops those isKey refuses and marks stems through isFamily. Nothing is kept between
 * calls, so results depend on the arguments and the files on disk. Keys come back in source order,
 * and a key used twice is reported twice.
 */
#include "LanguageKeyScanner.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

namespace {

// Endings of file names that a literal of the key form may carry.
const QStringList kFileSuffixes = { "app", "dll", "exe", "ini", "json", "pcfg", "png", "qss",
                                    "rmcfg", "rmxml", "svg", "ttf", "txt", "xml" };

// Takes the character after the backslash. Escapes of several characters are not decoded: \x41
// yields the text "x41".
QChar unescaped(QChar c)
{
    switch (c.unicode()) {
    case 'n': return u'\n';
    case 't': return u'\t';
    case 'r': return u'\r';
    case '0': return QChar(0);
    default: return c;   // \" \\ \' and the rest stand for themselves here
    }
}

// Whether a "+" follows position i, after white space and at most one ")" (the end of
// QStringLiteral(...) or QLatin1String(...)).
bool joinedAt(const QString& source, qsizetype i)
{
    bool closed = false;
    for (const qsizetype n = source.size(); i < n; ++i) {
        const QChar c = source.at(i);
        if (c.isSpace())
            continue;
        // A second ")" ends the search with false. In f(LanguageText("Common.ok")) + x the "+"
        // belongs to the result of f, so "Common.ok" stays a whole key.
        if (c == u')' && !closed) {
            closed = true;
            continue;
        }
        return c == u'+';
    }
    return false;
}

} // namespace

QList<LanguageKeyScanner::Literal> LanguageKeyScanner::literalsIn(const QString& source)
{
    QList<Literal> literals;
    int line = 1;
    // Comments and white space leave this flag as it is, so literals with a comment between them
    // still join. Any other character clears it.
    bool joinNext = false;   // only white space since the last literal ended
    const qsizetype n = source.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = source.at(i);
        if (c == u'\n') {
            ++line;
            continue;
        }
        if (c.isSpace())
            continue;
        if (c == u'/' && i + 1 < n && source.at(i + 1) == u'/') {
            while (i < n && source.at(i) != u'\n')
                ++i;
            // The loop stopped on the line end; stepping back lets the outer ++i land on it again,
            // so the line is counted once.
            --i;   // the line end is counted above
            continue;
        }
        if (c == u'/' && i + 1 < n && source.at(i + 1) == u'*') {
            i += 2;
            while (i + 1 < n && !(source.at(i) == u'*' && source.at(i + 1) == u'/')) {
                if (source.at(i) == u'\n')
                    ++line;
                ++i;
            }
            // i stands on the "*" of the closing mark; this moves to the "/", and the outer loop
            // steps past it.
            ++i;
            continue;
        }
        if (c == u'\'') {
            // A character literal: '"' opens no string.
            for (++i; i < n && source.at(i) != u'\''; ++i) {
                if (source.at(i) == u'\\')
                    ++i;
            }
            joinNext = false;
            continue;
        }
        if (c == u'"') {
            const int startLine = line;
            QString text;
            for (++i; i < n && source.at(i) != u'"'; ++i) {
                if (source.at(i) == u'\\' && i + 1 < n) {
                    ++i;
                    text += unescaped(source.at(i));
                } else {
                    if (source.at(i) == u'\n')
                        ++line;
                    text += source.at(i);
                }
            }
            const bool joined = joinedAt(source, i + 1);
            if (joinNext && !literals.isEmpty()) {
                literals.last().text += text;
                // The last piece decides: in "Common." "ok" + x the "+" follows "ok", and the
                // joined literal becomes a stem.
                literals.last().joined = joined;
            } else {
                literals.append({ text, startLine, joined });
            }
            joinNext = true;
            continue;
        }
        joinNext = false;
    }
    return literals;
}

bool LanguageKeyScanner::isKey(const QString& literal)
{
    static const QRegularExpression form(
        QStringLiteral("^[A-Z][A-Za-z0-9]*(_[A-Za-z0-9]+)*\\.([A-Za-z0-9_*#%]*)$"));
    const QRegularExpressionMatch match = form.match(literal);
    if (!match.hasMatch())
        return false;
    // Group 2 is the part after the dot. For "Actions_break." it is empty, matches no suffix, and
    // the stem passes.
    return !kFileSuffixes.contains(match.captured(2));
}

bool LanguageKeyScanner::isFamily(const Literal& literal)
{
    return literal.joined || literal.text.endsWith(u'.') || literal.text.contains(u'%');
}

QList<LanguageKeyScanner::Key> LanguageKeyScanner::keysIn(const QString& source,
                                                          const QString& file)
{
    QList<Key> keys;
    for (const Literal& literal : literalsIn(source)) {
        if (!isKey(literal.text))
            continue;
        Key key{ literal.text, isFamily(literal), file, literal.line };
        // isFamily has already seen the "%", so cutting "ClickSeqSetDial.Mode%d" to
        // "ClickSeqSetDial.Mode" does not lose the family mark.
        if (key.family && key.key.contains(u'%'))
            key.key.truncate(key.key.indexOf(u'%'));
        keys.append(key);
    }
    return keys;
}

QList<LanguageKeyScanner::Key> LanguageKeyScanner::scanFolders(const QString& root,
                                                               const QStringList& folders)
{
    QList<Key> keys;
    for (const QString& folder : folders) {
        QStringList files;
        QDirIterator it(root + u'/' + folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (path.endsWith(QLatin1String(".cpp")) || path.endsWith(QLatin1String(".h")))
                files.append(path);
        }
        files.sort();   // a stable order, so the first missing key is always the same one
        for (const QString& path : files) {
            QFile file(path);
            // A file that cannot be opened adds no keys and does not stop the scan.
            if (!file.open(QIODevice::ReadOnly))
                continue;
            // Drops root and the slash after it: with root "/src", "/src/ui/a.cpp" is reported as
            // "ui/a.cpp".
            keys += keysIn(QString::fromUtf8(file.readAll()), path.mid(root.size() + 1));
        }
    }
    return keys;
}
