#include "settings/SettingsFile.h"

#include "settings/WideEncodingText.h"
#include "settings/XmlCharacters.h"
#include "settings/XmlDocumentText.h"
#include "settings/XmlSectionScan.h"
#include "settings/XmlSectionTexts.h"

#include "platform/FileReplacement.h"
#include "platform/HeapRoom.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QXmlStreamReader>

#include <string>
#include <vector>

namespace {

constexpr int kSettingsFileIndent = 2;   // settings files are written indented by two spaces

// The heap a parsed document takes for each byte of its file: the DOM's nodes, their names and
// values, and each element's attribute hash (the hash alone takes about 1.7 KB an element).
constexpr std::size_t kDocumentHeapPerFileByte = 48;

const QString kSettingsFileUtf8 = QStringLiteral("UTF-8");

// Whether an element of the document in bytes nests deeper than limit levels (the document
// element is level 1). A streaming read that builds nothing and stops at the first element too
// deep: the DOM parser takes far more than linear time on a deep file, so the depth is known
// before it starts. Bytes that do not parse give false here and the parser's own report.
bool NestsDeeperThan(const QByteArray& bytes, int limit)
{
    QXmlStreamReader reader(bytes);
    reader.setNamespaceProcessing(false);
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > limit)
                return true;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    return false;
}

// The encoding pseudo-attribute of an XML declaration.
const QRegularExpression& EncodingDeclaration()
{
    static const QRegularExpression encoding(
        QStringLiteral("encoding\\s*=\\s*(['\"])([^'\"]*)\\1"));
    return encoding;
}

// The document's XML declaration and the encoding it declares (empty when it declares none).
struct Declaration {
    QDomProcessingInstruction instruction;
    QRegularExpressionMatch encoding;
};

Declaration DeclarationOf(const QDomDocument& document)
{
    Declaration found;
    const QDomNode first = document.firstChild();
    if (first.isProcessingInstruction() && first.nodeName() == QLatin1String("xml"))
        found.instruction = first.toProcessingInstruction();
    found.encoding = EncodingDeclaration().match(found.instruction.data());
    return found;
}

// Qt's UTF-16 decoder lets a lone surrogate through, and its UTF-32 decoder turns a unit
// beyond U+10FFFF or in the surrogates into other surrogates: characters no save can write,
// which a save would leave out, so that the next load read other settings. A document parsed
// from such a file is read again from its text as WideEncodingText decodes it, each such unit
// U+FFFD. Whether the file parses at all stays the parser's to say, and when that text does
// not parse (two attribute names that differed only in such units), its document stays.
void ReadAgainWithoutBrokenUnits(const QByteArray& bytes, QDomDocument& document)
{
    const std::optional<QString> text =
        WideEncodingText::Decode(bytes, SettingsFile::DeclaredEncoding(document));
    if (!text)
        return;
    QDomDocument strict;
    if (strict.setContent(*text, false))
        document = strict;
}

// Leaves out of text the characters XML cannot hold, with a log line: a file that holds one
// does not parse, and every setting in it would be lost at the next read. leftOut: the writer
// already left out what it could not write (an attribute whose name held such a character).
// True when nothing was left out.
bool KeepXmlCharacters(QString& text, const QString& fileName, bool leftOut = false)
{
    if (!leftOut && XmlCharacters::AllAllowed(text))
        return true;
    text = XmlCharacters::Allowed(text);
    qWarning().noquote() << "characters that XML cannot hold left out of" << fileName;
    return false;
}

} // namespace

QString SettingsFile::DeclaredEncoding(const QDomDocument& document)
{
    return DeclarationOf(document).encoding.captured(2);
}

QByteArray SettingsFile::EncodedDocument(const QDomDocument& document, const QString& fileName,
                                         bool* wholeDocument, std::optional<bool>* survives)
{
    return EncodedSlices(document, fileName, wholeDocument, survives, nullptr).Join();
}

namespace {

bool DeclaresUtf8(const QRegularExpressionMatch& encoding)
{
    return !encoding.hasMatch()
        || encoding.captured(2).compare(kSettingsFileUtf8, Qt::CaseInsensitive) == 0;
}

// Written straight into UTF-8, sections kept from the write before taken as they are.
bool WriteUtf8Slices(const QDomDocument& document, ByteSlices* bytes,
                     std::optional<bool>* survives, XmlSectionTexts* sections)
{
    XmlDocumentText::Facts found;
    if (!XmlDocumentText::WriteUtf8(document, kSettingsFileIndent, bytes, &found, sections)
        || !found.allCharactersAllowed) {
        return false;
    }
    if (survives)
        *survives = found.survivesRoundTrip;
    return true;
}

} // namespace

bool SettingsFile::Utf8Slices(const QDomDocument& document, ByteSlices* bytes,
                              std::optional<bool>* survives, XmlSectionTexts* sections)
{
    bytes->Clear();
    return DeclaresUtf8(DeclarationOf(document).encoding)
        && WriteUtf8Slices(document, bytes, survives, sections);
}

ByteSlices SettingsFile::EncodedSlices(const QDomDocument& document, const QString& fileName,
                                       bool* wholeDocument, std::optional<bool>* survives,
                                       XmlSectionTexts* sections)
{
    const Declaration found = DeclarationOf(document);
    QDomProcessingInstruction declaration = found.instruction;
    const QString data = declaration.data();
    const QRegularExpressionMatch& match = found.encoding;
    const QString encoding = match.captured(2);
    if (DeclaresUtf8(match)) {
        ByteSlices bytes;
        if (WriteUtf8Slices(document, &bytes, survives, sections)) {
            *wholeDocument = true;
            return bytes;
        }
        // The DOM writer's text, or a character that cannot be held: the text as a whole,
        // scanned again.
        std::optional<XmlDocumentText::Facts> facts;
        QString text = XmlDocumentText::ToString(document, kSettingsFileIndent, &facts);
        if (facts && survives)
            *survives = facts->survivesRoundTrip;
        *wholeDocument = facts && facts->allCharactersAllowed
            ? true
            : KeepXmlCharacters(text, fileName, facts.has_value());
        return ByteSlices(text.toUtf8());
    }

    if (sections)
        sections->Clear();   // written whole below, without keeping any section's text

    // The DOM writer would look the declared encoding up itself and warn about every name
    // it does not know; the text is encoded here, so it writes a UTF-8 declaration.
    QString utf8Data = data;
    utf8Data.replace(match.capturedStart(2), match.capturedLength(2), kSettingsFileUtf8);
    declaration.setData(utf8Data);
    std::optional<XmlDocumentText::Facts> facts;
    QString text = XmlDocumentText::ToString(document, kSettingsFileIndent, &facts);
    declaration.setData(data);
    *wholeDocument = KeepXmlCharacters(text, fileName, facts && !facts->allCharactersAllowed);

    const QString utf8Declaration = QStringLiteral("<?xml ") + utf8Data + QStringLiteral("?>");
    // A file in UTF-16 or UTF-32 that names no byte order starts with a byte order mark.
    const bool byteOrderMark = encoding.compare(QLatin1String("UTF-16"), Qt::CaseInsensitive) == 0
        || encoding.compare(QLatin1String("UTF-32"), Qt::CaseInsensitive) == 0;
    QStringEncoder encoder(encoding.toLatin1().constData(),
                           byteOrderMark ? QStringConverter::Flag::WriteBom
                                         : QStringConverter::Flag::Default);
    if (encoder.isValid() && text.startsWith(utf8Declaration)) {
        const QString declared = QStringLiteral("<?xml ") + data + QStringLiteral("?>")
            + text.mid(utf8Declaration.size());
        QByteArray bytes = encoder.encode(declared);
        if (!encoder.hasError())
            return ByteSlices(std::move(bytes));
    }
    qDebug().noquote() << "encoding" << encoding << "cannot hold every character of" << fileName
                       << "- written in UTF-8";
    // The file now declares UTF-8 and the document still its old encoding: parsing the file
    // gives another document, and a kept one would be written in the old encoding again.
    if (survives)
        *survives = false;
    return ByteSlices(text.toUtf8());
}

namespace {

// The text of bytes when they are UTF-8 as the file declares (no byte order mark, no other
// encoding declared, every byte sequence valid).
std::optional<QString> Utf8Text(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return std::nullopt;
    if (bytes.startsWith("<?xml")) {
        const qsizetype end = bytes.indexOf("?>");
        if (end < 0)
            return std::nullopt;
        const QRegularExpressionMatch match =
            EncodingDeclaration().match(QString::fromLatin1(bytes.first(end)));
        if (match.hasMatch() && match.captured(2).compare(kSettingsFileUtf8, Qt::CaseInsensitive) != 0)
            return std::nullopt;
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace

bool SettingsFile::ParseDocument(const QByteArray& bytes, const QString& sourceName,
                                 QDomDocument& document, const char* nullDocumentLog)
{
    // The section scan's one pass builds the document of a plain UTF-8 file (the profiles, the
    // template, an import) several times faster than the nesting check and setContent; its
    // sections are not needed here.
    XmlSectionScan sections;
    return ParseDocument(bytes, sourceName, document, nullDocumentLog, &sections);
}

bool SettingsFile::ParseDocument(const QByteArray& bytes, const QString& sourceName,
                                 QDomDocument& document, const char* nullDocumentLog,
                                 XmlSectionScan* sections)
{
    document.clear();
    // The nodes are allocated one after another: their pages made present at once. A parse
    // that leaves the devices unbuilt builds a small part of the file.
    const std::size_t heapPerByte = sections && sections->LeavesSectionsUnbuilt()
        ? kDocumentHeapPerFileByte / 8
        : kDocumentHeapPerFileByte;
    const platform::HeapRoom room(std::size_t(bytes.size()) * heapPerByte);
    std::optional<QString> text;
    if (sections) {
        sections->Clear();
        text = Utf8Text(bytes);
    }
    // A plain settings file is read once: the scan builds the document as it goes.
    bool built = false;
    const bool tooDeep = text
        ? !sections->ReadAndBuild(*text, kSettingsFileIndent, kMaxNestingDepth, document, built)
        : NestsDeeperThan(bytes, kMaxNestingDepth);
    if (tooDeep) {
        if (sections)
            sections->Clear();
        qDebug().noquote() << "file"
                           << (sourceName.isEmpty() ? QStringLiteral("settings document")
                                                    : sourceName)
                           << "nests elements deeper than" << kMaxNestingDepth
                           << "levels: not read";
        return false;
    }
    QString message;
    int line = 0;
    int column = 0;
    if (!built && !document.setContent(bytes, false, &message, &line, &column)) {
        qDebug().noquote().nospace() << "parse file failed at line " << line << ",column "
                                     << column << "," << message;
        if (sections)
            sections->Clear();
        return false;
    }
    if (!built)
        ReadAgainWithoutBrokenUnits(bytes, document);
    if (document.isNull()) {
        qDebug() << nullDocumentLog;
        if (sections)
            sections->Clear();
        return false;
    }
    return true;
}

bool SettingsFile::ReadDocumentFile(const QString& fileName, QDomDocument& document,
                                    const char* nullDocumentLog)
{
    QByteArray bytes;
    XmlSectionScan sections;
    return ReadDocumentFile(fileName, document, nullDocumentLog, bytes, sections);
}

bool SettingsFile::ReadDocumentFile(const QString& fileName, QDomDocument& document, const char* nullDocumentLog,
                                    QByteArray& bytes, XmlSectionScan& sections)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug().noquote() << "open file" << fileName << "failed, error:" << file.errorString();
        return false;
    }
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        qDebug().noquote() << "read file" << fileName << "failed, error:" << file.errorString();
        return false;
    }
    return ParseDocument(bytes, fileName, document, nullDocumentLog, &sections);
}

bool SettingsFile::WriteDocumentFile(const QString& path, const QDomDocument& document)
{
    bool wholeDocument = true;
    return WriteFileBytes(path, EncodedDocument(document, path, &wholeDocument));
}

bool SettingsFile::WriteFileBytes(const QString& path, const QByteArray& bytes)
{
    return WriteFileSlices(path, ByteSlices(bytes));
}

// The slices written into a temporary file beside path, one sync, then the rename over path
// (platform::FileReplacement): until every byte was written and synced, and on any failure,
// the old file stays as it was. On the host one gathering write() of the whole file rather than
// one per slice: each write() of a file the system then syncs costs more than the slices'
// addresses. Not QSaveFile: the first one of a process seeds Qt's random generator for the
// temporary name, a fifth of a first save here.
bool SettingsFile::WriteFileSlices(const QString& path, const ByteSlices& bytes)
{
#if defined(Q_OS_WIN)
    platform::FileReplacement file(path.toStdString());
#else
    platform::FileReplacement file(QFile::encodeName(path).toStdString());
#endif
    std::vector<platform::WritePiece> pieces;
    pieces.reserve(bytes.Slices().size());
    for (const ByteSlices::Slice& slice : bytes.Slices())
        pieces.push_back(platform::WritePiece{slice.View().data(), std::size_t(slice.size)});
    if (!file.Open() || !file.Write(pieces.data(), pieces.size()) || !file.Commit()) {
        qWarning().noquote() << "save file" << path
                             << "failed, error:" << QString::fromStdString(file.Error());
        return false;
    }
    return true;
}

bool SettingsFile::ReadFileBytes(const QString& path, QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "open file" << path << "failed, error:" << file.errorString();
        return false;
    }
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        qWarning().noquote() << "read file" << path << "failed, error:" << file.errorString();
        return false;
    }
    return true;
}

bool SettingsFile::CopyFile(const QString& from, const QString& to, bool overwrite)
{
    if (!overwrite && QFileInfo::exists(to)) {
        qWarning().noquote() << "copy" << from << "to" << to << "failed: the target exists";
        return false;
    }
    QByteArray bytes;
    if (!ReadFileBytes(from, bytes))
        return false;
    // A target that holds these bytes already stays as it is: the start refreshes the same
    // files in the user folder every time, and each write costs a sync and a rename.
    if (overwrite && HoldsBytes(to, bytes))
        return true;
    return WriteFileBytes(to, bytes);
}

bool SettingsFile::HoldsBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() != bytes.size())
        return false;
    const QByteArray held = file.readAll();
    return file.error() == QFileDevice::NoError && held == bytes;
}

bool SettingsFile::CopyFolder(const QString& fromFolder, const QString& toFolder,
                              const FolderCopy& how)
{
    const QDir target(toFolder);
    if (!target.exists() && !QDir().mkdir(toFolder)) {
        qWarning().noquote() << "make folder" << toFolder << "failed";
        return false;
    }

    // Files and folders by name without regard to case. A path that is no folder lists
    // nothing.
    QDir::Filters filters = QDir::AllEntries | QDir::NoDotAndDotDot;
    if (how.hiddenEntries)
        filters |= QDir::Hidden | QDir::System;
    const QDir source(fromFolder);
    const QFileInfoList entries = source.entryInfoList(filters, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries) {
        const QString to = target.filePath(entry.fileName());
        if (entry.isDir()) {
            if (!CopyFolder(entry.filePath(), to, how))
                return false;
        } else if (!how.leaveAlone.isEmpty() && QFileInfo(to) == QFileInfo(how.leaveAlone)) {
            qInfo().noquote() << to << "left as it is";
        } else if (!CopyFile(entry.filePath(), to, how.overwrite)) {
            return false;
        }
    }
    return true;
}

QString SettingsFile::KeepDatedCopy(const QString& path)
{
    const QFileInfo info(path);
    const QString stem = info.absolutePath() + u'/' + info.completeBaseName() + u'_'
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss"));
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    QString kept = stem + suffix;
    for (int n = 2; QFileInfo::exists(kept); ++n)
        kept = stem + u'_' + QString::number(n) + suffix;

    QByteArray bytes;
    if (!ReadFileBytes(path, bytes) || !WriteFileBytes(kept, bytes))
        return QString();
    return kept;
}
