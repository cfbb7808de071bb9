/*
 * Parses the text list of pictures into checked entries and keeps the errors beside them.
 * fromFile() reads the file and hands its text to fromText(), which calls parseLine() for each
 * line; a line adds one entry, one error or nothing. A bad line does not stop the parse, so
 * m_entries can hold good entries while m_errors is not empty. The file name is set before the
 * first line is parsed because addError() puts it in front of each message.
 */
#include "resources/render/PictureManifest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QLatin1String kResourcePrefix(":/");
const QLatin1String kPictureSuffix(".png");

// Splits a manifest line into its fields; a field in double quotes may hold blanks.
// Returns false (with the reason) on an unterminated quote.
bool splitFields(const QString& line, QStringList* fields, QString* problem)
{
    int i = 0;
    const int n = line.size();
    while (i < n) {
        if (line.at(i).isSpace()) {
            ++i;
            continue;
        }
        // Tested only where a field would start, so "a#b" stays one field while "a #b" yields just
        // "a".
        if (line.at(i) == u'#')
            break;
        if (line.at(i) == u'"') {
            const int close = line.indexOf(u'"', i + 1);
            if (close < 0) {
                *problem = QStringLiteral("a quoted name has no closing quote");
                return false;
            }
            // For "a b" in quotes at position 0, close is 4, mid(1, 3) takes the three characters
            // between the quotes and i moves on to 5. An empty pair of quotes still adds an empty
            // field, which counts towards the three.
            fields->append(line.mid(i + 1, close - i - 1));
            i = close + 1;
            // Without this check, text stuck to the closing quote would silently become a field of
            // its own.
            if (i < n && !line.at(i).isSpace()) {
                *problem = QStringLiteral("a blank must follow a quoted name");
                return false;
            }
            continue;
        }
        int end = i;
        while (end < n && !line.at(end).isSpace())
            ++end;
        fields->append(line.mid(i, end - i));
        i = end;
    }
    return true;
}

QString quoted(const QString& text)
{
    return u'"' + text + u'"';
}

} // namespace

PictureManifest PictureManifest::fromText(const QString& text, const QString& fileName,
                                          const QString& baseDir)
{
    PictureManifest manifest;
    manifest.m_fileName = fileName;
    manifest.m_baseDir = baseDir;
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        // Splitting at the line feed leaves the carriage return of a Windows line ending behind.
        if (line.endsWith(u'\r'))
            line.chop(1);
        manifest.parseLine(line, i + 1);
    }
    return manifest;
}

PictureManifest PictureManifest::fromFile(const QString& path)
{
    QFile file(path);
    const QFileInfo info(path);
    // An unreadable file gives a manifest with no entries and one error, so callers have to look
    // at errors() or isValid().
    if (!file.open(QIODevice::ReadOnly)) {
        PictureManifest manifest;
        manifest.m_fileName = path;
        manifest.m_baseDir = info.absolutePath();
        manifest.m_errors.append(QStringLiteral("%1: cannot read the manifest: %2")
                                     .arg(path, file.errorString()));
        return manifest;
    }
    return fromText(QString::fromUtf8(file.readAll()), path, info.absolutePath());
}

// Compares names case-sensitively and returns null when none matches. The pointer leads into
// m_entries, so it must not be kept beyond a change to that list or the life of the manifest.
const PictureEntry* PictureManifest::find(const QString& name) const
{
    for (const PictureEntry& entry : m_entries) {
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}

// An absolute source path comes back unchanged; baseDir applies only to relative ones.
QString PictureManifest::sourcePath(const PictureEntry& entry) const
{
    return QDir(m_baseDir).absoluteFilePath(entry.source);
}

// Cuts off the first two characters without looking at them, so the name must already be known to
// start with ":/".
QString PictureManifest::outputPath(const QString& name)
{
    return name.mid(kResourcePrefix.size());
}

void PictureManifest::addError(int lineNumber, const QString& message)
{
    m_errors.append(QStringLiteral("%1:%2: %3").arg(m_fileName).arg(lineNumber).arg(message));
}

void PictureManifest::parseLine(const QString& line, int lineNumber)
{
    QStringList fields;
    QString problem;
    if (!splitFields(line, &fields, &problem)) {
        addError(lineNumber, problem);
        return;
    }
    if (fields.isEmpty())
        return;
    if (fields.size() != 3) {
        addError(lineNumber, QStringLiteral("%1: expected <name> <source> <width>x<height>")
                                 .arg(quoted(fields.first())));
        return;
    }

    PictureEntry entry;
    entry.name = fields.at(0);
    entry.source = fields.at(1);
    entry.line = lineNumber;
    const QString who = quoted(entry.name);

    // Computed before the prefix is checked, but a name without the prefix is rejected just below
    // and the path is then dropped.
    const QString path = outputPath(entry.name);
    // The path is later joined to the output folder, so a ".." segment, which could lead out of
    // it, is refused; "a..b.png" passes, as only whole segments count. The length test demands
    // something before the suffix: ":/.png" leaves ".png", 4 characters, and fails.
    if (!entry.name.startsWith(kResourcePrefix) || !entry.name.endsWith(kPictureSuffix)
        || path.size() <= kPictureSuffix.size() || path.startsWith(u'/')
        || path.contains(u'\\') || path.contains(QLatin1String("//"))
        || path.split(u'/').contains(QLatin1String(".."))) {
        addError(lineNumber, QStringLiteral("%1: a name is a resource path such as "
                                            "\":/image/Res/tray.png\"").arg(who));
        return;
    }

    // Five digits at most keep toInt() from overflowing. A text that does not match gives 0 for
    // both sides and so fails the same range test as "0x16" or "99999x16".
    static const QRegularExpression sizePattern(QStringLiteral("^([0-9]{1,5})x([0-9]{1,5})$"));
    const QRegularExpressionMatch match = sizePattern.match(fields.at(2));
    const int width = match.hasMatch() ? match.captured(1).toInt() : 0;
    const int height = match.hasMatch() ? match.captured(2).toInt() : 0;
    if (width < 1 || height < 1 || width > MaximumSide || height > MaximumSide) {
        addError(lineNumber, QStringLiteral("%1: size \"%2\" is not <width>x<height> "
                                            "between 1 and %3")
                                 .arg(who, fields.at(2)).arg(MaximumSide));
        return;
    }
    entry.size = QSize(width, height);

    // Looked up before the append, so the entry cannot find itself; on a duplicate the first
    // listing stays and the later one is dropped.
    if (const PictureEntry* earlier = find(entry.name)) {
        addError(lineNumber, QStringLiteral("%1 is listed twice (first on line %2)")
                                 .arg(who).arg(earlier->line));
        return;
    }
    m_entries.append(entry);
}
