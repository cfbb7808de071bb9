#include "settings/CXmlConfig.h"

#include "settings/XmlCharacters.h"
#include "settings/XmlDocumentText.h"

#include <QDebug>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringEncoder>
#include <QXmlStreamReader>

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
// *survives, when known: whether parsing the bytes gives the document again (never after the
// fall-back to UTF-8).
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
            return bytes;
    }
    qDebug().noquote() << "encoding" << encoding << "cannot hold every character of" << fileName
                       << "- written in UTF-8";
    // The file now declares UTF-8 and the document still its old encoding: parsing the file
    // gives another document, and a kept one would be written in the old encoding again.
    if (survives)
        *survives = false;
    return text.toUtf8();
}

} // namespace

bool CXmlConfig::ParseDocument(const QByteArray& bytes, const QString& sourceName,
                               QDomDocument& document, const char* nullDocumentLog)
{
    document.clear();
    if (NestsDeeperThan(bytes, kMaxNestingDepth)) {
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
    if (!document.setContent(bytes, false, &message, &line, &column)) {
        qDebug().noquote().nospace() << "parse file failed at line " << line << ",column "
                                     << column << "," << message;
        return false;
    }
    if (document.isNull()) {
        qDebug() << nullDocumentLog;
        return false;
    }
    return true;
}

bool CXmlConfig::ReadDocumentFile(const QString& fileName, QDomDocument& document,
                                  const char* nullDocumentLog)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug().noquote() << "open file" << fileName << "failed, error:" << file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        qDebug().noquote() << "read file" << fileName << "failed, error:" << file.errorString();
        return false;
    }
    return ParseDocument(bytes, fileName, document, nullDocumentLog);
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

    if (parses)
        ++*parses;
    if (!ParseDocument(bytes, file.fileName(), document, nullDocumentLog))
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

// A node that makes part of its parent's text: text, CDATA, or a reference to an entity.
bool IsPartOfText(const QDomNode& node)
{
    const QDomNode::NodeType type = node.nodeType();
    return type == QDomNode::TextNode || type == QDomNode::CDATASectionNode
        || type == QDomNode::EntityReferenceNode;
}

// The element's text becomes text: its text nodes, CDATA sections and entity references give
// way to one text node, its first child, and every other child stays where it stands. Written first, the text
// reads back as it was set: after a processing instruction the writer would start it with a
// line end. A CDATA section is never kept, as it cannot hold "]]>" and loses its carriage
// returns; a text node escapes both.
void SetElementText(QDomDocument& document, QDomElement& element, const QString& text,
                    bool emptyRemovesText)
{
    if (element.isNull())
        return;
    const bool keepText = !text.isEmpty() || !emptyRemovesText;
    QDomNode first = element.firstChild();
    QDomNode kept;   // the text node that takes the new text, when it is already first
    if (keepText && first.nodeType() == QDomNode::TextNode) {
        kept = first;
        first = first.nextSibling();
    }
    for (QDomNode node = first; !node.isNull();) {
        QDomNode next = node.nextSibling();
        if (IsPartOfText(node))
            element.removeChild(node);
        node = next;
    }
    if (!keepText)
        return;
    if (kept.isNull())
        element.insertBefore(document.createTextNode(text), element.firstChild());
    else
        kept.setNodeValue(text);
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
