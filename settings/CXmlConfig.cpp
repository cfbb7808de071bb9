#include "settings/CXmlConfig.h"

#include <QDebug>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>

CXmlConfig* g_pXmlConfig = nullptr;

CXmlConfig::CXmlConfig(const QString& configFile, const QString& templateFile,
                       const QString& appsDir)
    : m_strConfigFile(configFile)
    , m_strTemplateFile(templateFile)
    , m_strAppsDir(appsDir)
{
    LoadAppProfiles();
}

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
    return true;
}

bool CXmlConfig::ReadConfigDocument(QDomDocument& document) const
{
    if (m_strConfigFile.isEmpty()) {
        qDebug() << "Filename is Null";
        return false;
    }
    QFile file(m_strConfigFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug().noquote() << "open file" << m_strConfigFile << "failed, error:"
                           << file.errorString();
        return false;
    }
    return ParseDocument(file, document, "document is null!");
}

bool CXmlConfig::WriteConfigDocument(const QDomDocument& document) const
{
    // QSaveFile writes a temporary file beside config.xml and renames it over the old one
    // only when every byte was written; until then, and on any failure, the old file stays.
    QSaveFile file(m_strConfigFile);
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning().noquote() << "save file" << m_strConfigFile << "failed, error:"
                             << file.errorString();
        return false;
    }
    QTextStream stream(&file);
    // The stream takes the encoding of the document's XML declaration; UTF-8 without one.
    document.save(stream, 2);
    stream.flush();
    if (stream.status() != QTextStream::Ok) {
        qWarning().noquote() << "save file" << m_strConfigFile << "failed, error:"
                             << file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        qWarning().noquote() << "save file" << m_strConfigFile << "failed, error:"
                             << file.errorString();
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
                                 QDomNode& node) const
{
    QFile file(m_strTemplateFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug() << "templatefileName open failed.";
        return false;
    }
    QDomDocument document;
    if (!ParseDocument(file, document, "tmpdomDocument is null!"))
        return false;

    QDomElement section;
    for (QDomNode child = document.documentElement().firstChild(); !child.isNull();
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
    node = match.cloneNode(true);
    return true;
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
