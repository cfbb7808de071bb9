/*
 * Cuts picture references out of text files and decides whether a list of known names covers them.
 * The folder scan reads files line by line, passes each line to the name search and stores every
 * hit with its file and line. The check for gaps walks that list in the order given, so the scan's
 * order of folders, paths and lines decides which gap is reported first.
 */
#include "PictureNameScanner.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace {

bool endsReference(QChar c)
{
    // A blank is not in the set, since names such as "Large Pen12.png" hold one. The backslash
    // ends a name before an escaped quote.
    static const QString terminators = QStringLiteral("\"'()<>;,\\\r\n\t");
    return terminators.contains(c);
}

} // namespace

QStringList PictureNameScanner::namesIn(const QString& text)
{
    QStringList names;
    qsizetype from = 0;
    while ((from = text.indexOf(Prefix, from)) >= 0) {
        qsizetype end = from + Prefix.size();
        while (end < text.size() && !endsReference(text.at(end)))
            ++end;
        // As a blank does not end a name, trailing ones from the surrounding text are trimmed
        // here. A bare prefix is kept as a name of its own.
        names.append(text.mid(from, end - from).trimmed());
        from = end;
    }
    return names;
}

QList<PictureNameScanner::Reference> PictureNameScanner::scanFolders(
    const QString& root, const QStringList& folders, const QStringList& fileSuffixes)
{
    QList<Reference> references;
    for (const QString& folder : folders) {
        QStringList files;
        QDirIterator it(root + u'/' + folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (std::any_of(fileSuffixes.begin(), fileSuffixes.end(),
                            [&](const QString& suffix) { return path.endsWith(suffix); }))
                files.append(path);
        }
        files.sort(); // a stable order, so the first missing name is always the same one
        for (const QString& path : files) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
            for (int i = 0; i < lines.size(); ++i) {
                // With root "/src", the path "/src/app/a.cpp" is stored as "app/a.cpp"; lines
                // count from 1.
                for (const QString& name : namesIn(lines.at(i)))
                    references.append({name, path.mid(root.size() + 1), i + 1});
            }
        }
    }
    return references;
}

bool PictureNameScanner::isCovered(const QString& written, const QStringList& manifestNames)
{
    // In prose, ":/image/Res/..." stands for any name.
    QString reference = written;
    if (reference.endsWith(QLatin1String("...")))
        reference.chop(3);
    else if (reference.endsWith(QChar(0x2026)))
        reference.chop(1);
    if (reference == Prefix)
        return true; // the whole name is put together elsewhere
    static const QRegularExpression placeholder(QStringLiteral("%[0-9]+|%[a-zA-Z]"));
    if (reference.contains(placeholder)) {
        QString pattern;
        qsizetype last = 0;
        for (auto it = placeholder.globalMatch(reference); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            // Turns "Brush_%1.png" into the escaped text before the placeholder, ".+" and the
            // escaped rest, so a placeholder must stand for at least one character.
            pattern += QRegularExpression::escape(reference.mid(last, match.capturedStart() - last))
                     + QStringLiteral(".+");
            last = match.capturedEnd();
        }
        pattern += QRegularExpression::escape(reference.mid(last));
        const QRegularExpression names(QRegularExpression::anchoredPattern(pattern));
        return std::any_of(manifestNames.begin(), manifestNames.end(),
                           [&](const QString& name) { return names.match(name).hasMatch(); });
    }
    const QString last = reference.section(u'/', -1);
    // A dot in the last part marks a complete name, which must match exactly: "tray.pn" is not
    // covered by "tray.png". Without a dot, "Home_" counts as the start of a name.
    if (last.contains(u'.'))
        return manifestNames.contains(reference);
    return std::any_of(manifestNames.begin(), manifestNames.end(),
                       [&](const QString& name) { return name.startsWith(reference); });
}

std::optional<PictureNameScanner::Reference> PictureNameScanner::firstMissing(
    const QList<Reference>& references, const QStringList& manifestNames)
{
    for (const Reference& reference : references) {
        if (!isCovered(reference.name, manifestNames))
            return reference;
    }
    return std::nullopt;
}
