#include "settings/CXmlConfig.h"

#include "settings/XmlCharacters.h"
#include "settings/XmlDocumentText.h"

#include <QBuffer>
#include <QDebug>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringEncoder>

CXmlConfig* g_pXmlConfig = nullptr;

CXmlConfig::CXmlConfig(const QString& configFile, const QString& templateFile,
                       const QString& appsDir)
    : m_strConfigFile(configFile)
    , m_strTemplateFile(templateFile)
    , m_strAppsDir(appsDir)
{
    LoadAppProfiles();
}

namespace {

constexpr int kIndent = 2;   // config.xml is written indented by two spaces

const QString kUtf8 = QStringLiteral("UTF-8");

// The name of a settings file for log lines: a file's name, or the object name of another
// device that holds a file's bytes.
QString SourceName(const QIODevice& device)
{
    if (const auto* file = qobject_cast<const QFileDevice*>(&device))
        return file->fileName();
    return device.objectName().isEmpty() ? QStringLiteral("settings document")
                                         : device.objectName();
}

// Whether an element of the document nests deeper than limit levels (the document element
// is level 1). The walk goes down and up the tree without recursion, so any depth is safe,
// and it stops at the first element too deep.
bool NestsDeeperThan(const QDomDocument& document, int limit)
{
    int depth = 1;
    for (QDomNode node = document.firstChild(); !node.isNull();) {
        if (node.isElement() && depth > limit)
            return true;
        if (node.hasChildNodes()) {
            node = node.firstChild();
            ++depth;
            continue;
        }
        while (depth > 0 && node.nextSibling().isNull()) {
            node = node.parentNode();
            --depth;
        }
        if (depth == 0)
            break;
        node = node.nextSibling();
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

// Leaves out of text the characters XML cannot hold, with a log line: a file that holds one
// does not parse, and every setting in it would be lost at the next read. True when text
// held none.
bool KeepXmlCharacters(QString& text, const QString& fileName)
{
    if (XmlCharacters::AllAllowed(text))
        return true;
    text = XmlCharacters::Allowed(text);
    qWarning().noquote() << "characters that XML cannot hold left out of" << fileName;
    return false;
}

// The document's text, indented by 2, and its bytes in the encoding its XML declaration
// names. When that encoding cannot hold every character of the text (or is unknown), the
// bytes are UTF-8 and the declaration says so: no character is ever lost, but those XML
// cannot hold at all (KeepXmlCharacters). *wholeDocument: none of those was left out.
QByteArray EncodedDocument(const QDomDocument& document, const QString& fileName,
                           bool* wholeDocument, std::optional<bool>* survives = nullptr,
                           XmlSectionTexts* sections = nullptr)
{
    std::optional<XmlDocumentText::Facts> facts;
    QDomNode first = document.firstChild();
    QDomProcessingInstruction declaration;
    if (first.isProcessingInstruction() && first.nodeName() == QLatin1String("xml"))
        declaration = first.toProcessingInstruction();
    const QString data = declaration.data();
    const QRegularExpressionMatch match = EncodingDeclaration().match(data);
    const QString encoding = match.captured(2);
    if (!match.hasMatch() || encoding.compare(kUtf8, Qt::CaseInsensitive) == 0) {
        QString text = XmlDocumentText::ToString(document, kIndent, &facts, sections);
        if (facts && survives)
            *survives = facts->survivesRoundTrip;
        // The writer judged every character on its walk: the text is scanned again only when
        // it found one that cannot be held (or the DOM writer wrote the text).
        *wholeDocument = facts && facts->allCharactersAllowed ? true
                                                               : KeepXmlCharacters(text, fileName);
        return text.toUtf8();
    }

    if (sections)
        sections->Clear();   // written whole below, without keeping any section's text

    // The DOM writer would look the declared encoding up itself and warn about every name
    // it does not know; the text is encoded here, so it writes a UTF-8 declaration.
    QString utf8Data = data;
    utf8Data.replace(match.capturedStart(2), match.capturedLength(2), kUtf8);
    declaration.setData(utf8Data);
    QString text = XmlDocumentText::ToString(document, kIndent);
    declaration.setData(data);
    *wholeDocument = KeepXmlCharacters(text, fileName);

    const QString utf8Declaration = QStringLiteral("<?xml ") + utf8Data + QStringLiteral("?>");
    QStringEncoder encoder(encoding.toLatin1().constData());
    if (encoder.isValid() && text.startsWith(utf8Declaration)) {
        const QString declared = QStringLiteral("<?xml ") + data + QStringLiteral("?>")
            + text.mid(utf8Declaration.size());
        QByteArray bytes = encoder.encode(declared);
        if (!encoder.hasError())
            return bytes;
    }
    qDebug().noquote() << "encoding" << encoding << "cannot hold every character of" << fileName
                       << "- written in UTF-8";
    return text.toUtf8();
}

} // namespace

bool CXmlConfig::ParseDocument(QIODevice& device, QDomDocument& document,
                               const char* nullDocumentLog)
{
    QString message;
    int line = 0;
    int column = 0;
    if (!document.setContent(&device, false, &message, &line, &column)) {
        qDebug().noquote().nospace() << "parse file failed at line " << line << ",column "
                                     << column << "," << message;
        return false;
    }
    if (document.isNull()) {
        qDebug() << nullDocumentLog;
        return false;
    }
    if (NestsDeeperThan(document, kMaxNestingDepth)) {
        qDebug().noquote() << "file" << SourceName(device) << "nests elements deeper than"
                           << kMaxNestingDepth << "levels: not read";
        document.clear();
        return false;
    }
    return true;
}

bool CXmlConfig::ReadDocumentFile(const QString& fileName, QDomDocument& document)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug().noquote() << "open file" << fileName << "failed, error:" << file.errorString();
        return false;
    }
    return ParseDocument(file, document, "document is null!");
}

bool CXmlConfig::ReadCachedDocument(QFile& file, SettingsDocumentCache& cache,
                                    DocumentUse use, QDomDocument& document,
                                    const char* nullDocumentLog, quint64* parses)
{
    const QByteArray bytes = file.readAll();
    const bool readWhole = file.error() == QFileDevice::NoError;
    if (readWhole && cache.Take(bytes, document, use))
        return true;
    cache.Clear();

    // Parsed as the file itself would be: the bytes in text mode, read by the one parser.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.setObjectName(file.fileName());
    buffer.open(QIODevice::ReadOnly | QIODevice::Text);
    if (parses)
        ++*parses;
    if (!ParseDocument(buffer, document, nullDocumentLog))
        return false;
    if (readWhole)
        cache.Keep(document, bytes, use);
    return true;
}

bool CXmlConfig::ReadConfigDocument(QDomDocument& document) const
{
    return ReadConfigDocument(document, DocumentUse::Change);
}

bool CXmlConfig::ReadConfigDocument(QDomDocument& document, DocumentUse use) const
{
    if (m_strConfigFile.isEmpty()) {
        qDebug() << "Filename is Null";
        return false;
    }
    QFile file(m_strConfigFile);
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug().noquote() << "open file" << m_strConfigFile << "failed, error:"
                           << file.errorString();
        m_ConfigCache.Clear();
        return false;
    }
    return ReadCachedDocument(file, m_ConfigCache, use, document, "document is null!",
                              &m_nConfigParses);
}

void CXmlConfig::ConfigDocumentUnchanged(const QDomDocument& document) const
{
    m_ConfigCache.Unchanged(document);
}

bool CXmlConfig::WriteConfigDocument(const QDomDocument& document,
                                     const QDomElement& changedSection) const
{
    XmlSectionTexts* sections = m_ConfigCache.SectionTexts(document);
    if (sections) {
        if (changedSection.isNull())
            sections->ReuseNone();
        else
            sections->ReuseAllBut(changedSection);
    }
    bool wholeDocument = true;
    std::optional<bool> survives;
    const QByteArray bytes =
        EncodedDocument(document, m_strConfigFile, &wholeDocument, &survives, sections);
    if (!WriteFileBytes(m_strConfigFile, bytes)) {
        m_ConfigCache.Clear();
        return false;
    }
    m_ConfigCache.Written(document, bytes, wholeDocument, survives);
    return true;
}

bool CXmlConfig::WriteDocumentFile(const QString& path, const QDomDocument& document)
{
    bool wholeDocument = true;
    return WriteFileBytes(path, EncodedDocument(document, path, &wholeDocument));
}

// One write into a temporary file beside path, one sync, then the rename over path. QSaveFile
// renames only when every byte was written and synced; until then, and on any failure, the old
// file stays as it was. Unbuffered, so no byte waits in a buffer for commit to write unchecked.
bool CXmlConfig::WriteFileBytes(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        qWarning().noquote() << "save file" << path << "failed, error:" << file.errorString();
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        qWarning().noquote() << "save file" << path << "failed, error:" << file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        qWarning().noquote() << "save file" << path << "failed, error:" << file.errorString();
        return false;
    }
    return true;
}

QDomElement CXmlConfig::FindDeviceElement(const QDomDocument& document, const QString& key)
{
    const QDomElement config = document.documentElement().firstChildElement();
    for (QDomElement device = config.firstChildElement(); !device.isNull();
         device = device.nextSiblingElement()) {
        if (device.tagName() == key)
            return device;
    }
    return QDomElement();
}

bool CXmlConfig::GetTemplateNode(const QString& sectionName, const QString& childName,
                                 QDomDocument& document, QDomNode& node) const
{
    QFile file(m_strTemplateFile);
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug() << "templatefileName open failed.";
        m_TemplateCache.Clear();
        return false;
    }
    // The template document is only read: its nodes are imported into the caller's document.
    QDomDocument templateDocument;
    if (!ReadCachedDocument(file, m_TemplateCache, DocumentUse::ReadOnly, templateDocument,
                            "tmpdomDocument is null!", nullptr)) {
        return false;
    }

    QDomElement section;
    for (QDomNode child = templateDocument.documentElement().firstChild(); !child.isNull();
         child = child.nextSibling()) {
        if (child.isElement() && child.toElement().tagName() == sectionName) {
            section = child.toElement();
            break;
        }
    }
    QDomNode match;
    for (QDomNode child = section.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement() && child.toElement().tagName() == childName)
            match = child;
    }
    if (match.isNull())
        return false;
    // Imported while the template document lives: a copy made inside that document would
    // keep pointing at it after it is freed on return.
    node = document.importNode(match, true);
    return !node.isNull();
}

namespace {

void SetElementText(QDomDocument& document, QDomElement& element, const QString& text,
                    bool emptyRemovesText)
{
    if (element.isNull())
        return;
    QDomNode first = element.firstChild();
    if (text.isEmpty() && emptyRemovesText) {
        if (!first.isNull())
            element.removeChild(first);
        return;
    }
    if (first.isNull())
        element.appendChild(document.createTextNode(text));
    else
        first.setNodeValue(text);
}

} // namespace

void CXmlConfig::SetElementNumber(QDomDocument& document, QDomElement& element, qint16 value)
{
    SetElementText(document, element, QString::number(value), false);
}

void CXmlConfig::SetElementChars(QDomDocument& document, QDomElement& element, const char* text)
{
    SetElementText(document, element, QString::fromUtf8(text ? text : ""), true);
}

void CXmlConfig::SetElementString(QDomDocument& document, QDomElement& element,
                                  const QString& text)
{
    SetElementText(document, element, text, true);
}
