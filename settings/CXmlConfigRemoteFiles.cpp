// CXmlConfig: a remote's configuration written to a file of its own (.rmxml) and read back
// from such a file or from an export file of one application (.rmcfg).

#include "settings/CXmlConfig.h"

#include "settings/ConfigSections.h"
#include "settings/SettingsReloadGuard.h"
#include "settings/XmlElementText.h"
#include "settings/XmlRecordReader.h"

#include <QDebug>
#include <QFile>

#include <memory>

namespace {

const QString kRemoteExportApp = QStringLiteral("RemoteExportApp");
const QString kFileNotes = QStringLiteral("FileNotes");

} // namespace

bool CXmlConfig::CopyRemoteConfigElement(const REMOTEXMLDATA& remote, const char* appPath,
                                         QDomDocument& target, QDomElement& copy) const
{
    copy = QDomElement();
    QDomDocument document;
    QDomElement device;
    if (LookUpRemote(document, remote, device) != RemoteLookup::Found) {
        ConfigDocumentUnchanged(document);   // config.xml is never written by an export
        return false;
    }
    const RemoteSectionParts parts = ConfigSections::Remote(device);
    QDomElement source;
    if (appPath == remote.CurrentConfig.path) {
        source = parts.currentSet;
    } else {
        const char* path = appPath ? appPath : "";
        source = FindRemoteApp(parts.appSet,
                               QString::fromUtf8(path, qstrnlen(path, sizeof remote.CurrentConfig.path)));
    }
    if (!source.isNull())
        copy = target.importNode(source, true).toElement();
    ConfigDocumentUnchanged(document);
    return true;
}

bool CXmlConfig::ExportRemoteAppFile(const REMOTEXMLDATA& remote, const REMOTEAPPCONFIG& config,
                                     const QString& fileName) const
{
    QDomDocument exported;
    QDomElement copy;
    if (!CopyRemoteConfigElement(remote, config.path, exported, copy))
        return false;
    exported.appendChild(exported.createProcessingInstruction(
        QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    QDomElement top = exported.appendChild(exported.createElement(kRemoteExportApp)).toElement();
    // An application without App element gives an empty RemoteExportApp.
    if (!copy.isNull())
        top.appendChild(copy);
    // Written whole or not at all: a failed export leaves an earlier file as it was.
    return WriteDocumentFile(fileName, exported);
}

bool CXmlConfig::ImportRemoteAppFile(REMOTEAPPCONFIG& config, const QString& fileName)
{
    QDomDocument document;
    if (!ReadDocumentFile(fileName, document))
        return false;
    // The copied configuration: the first entry of the document element, whatever its tag
    // (CurrentSet, App); a FileNotes after it and a path inside it are not read.
    const QDomElement imported = XmlRecordReader::FirstEntry(document.documentElement());

    // Filled on a copy, so that the live record changes in one step under the records lock:
    // the remote's device thread may be reading it. The key sets and dial modes the file does
    // not mention keep their values; path, id and curID are never read.
    auto copy = std::make_unique<REMOTEAPPCONFIG>();
    *copy = config;
    XmlRecordReader::ReadRemoteConfig(imported, *copy, XmlRecordReader::EmptyText::Clears);
    SettingsReloadGuard::Locker lock;
    config = *copy;
    return true;
}

QString CXmlConfig::GetFileNotesAppNames(const QString& fileName)
{
    QDomDocument document;
    if (!ReadDocumentFile(fileName, document))
        return QString();
    QString result;
    for (QDomElement notes = document.documentElement().firstChildElement(kFileNotes); !notes.isNull();
         notes = notes.nextSiblingElement(kFileNotes)) {
        for (QDomElement child = notes.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
            if (child.tagName() != QLatin1String("AppTureName") && child.tagName() != QLatin1String("AppRename"))
                continue;
            const QString text = XmlElementText::Text(child);
            result = result.isEmpty() ? text : result + QLatin1Char(':') + text;
        }
    }
    return result;
}
