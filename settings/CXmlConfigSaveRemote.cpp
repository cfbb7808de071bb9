// CXmlConfig: saving a remote into its section of config.xml, and the check whether its key
// sets still equal its default keys.

#include "settings/CXmlConfig.h"

#include "settings/XmlRecordWriter.h"

#include <QDebug>
#include <QList>

#include <cstring>

namespace {

void WriteRemoteAttributes(QDomElement section, const REMOTEXMLDATA& remote)
{
    if (section.isNull())
        return;
    section.setAttribute(QStringLiteral("name"), RecordText(remote.name));
    section.setAttribute(QStringLiteral("rotation"), remote.rotation);
    section.setAttribute(QStringLiteral("id"), remote.id);
}

bool KeyDiffers(const KEYFUNDATA& key, const KEYFUNDATA& defaultKey)
{
    return key.Actid != defaultKey.Actid
        || std::strncmp(key.text, defaultKey.text, sizeof key.text) != 0;
}

} // namespace

bool CXmlConfig::CheckRemoteModified(REMOTEXMLDATA& remote)
{
    if (remote.defaultgroup != 0)
        return false;
    for (int s = 0; s < 5; ++s) {
        const REMOTESETDATA& set = remote.CurrentConfig.Set[s];
        bool modified = (set.enable && s != 0) || set.name[0] != '\0';
        for (int k = 0; k < 20 && !modified; ++k)
            modified = KeyDiffers(set.Key[k], remote.DefaultK[k].func);
        if (modified) {
            remote.defaultgroup = 1;
            return false;
        }
    }
    return true;
}

bool CXmlConfig::SaveRemoteConfig(REMOTEXMLDATA& remote)
{
    QDomDocument document;
    if (!ReadConfigDocument(document))
        return false;
    const QDomElement config = document.documentElement().firstChildElement();
    if (config.firstChildElement().isNull())
        return false;
    const QDomElement device = FindDeviceElement(document, RecordText(remote.key));
    if (device.isNull()) {
        WriteConfigDocument(document);   // rewritten as it was
        return false;
    }
    qDebug().noquote() << "find the xml Config:" << device.tagName();

    CheckRemoteModified(remote);
    const QDomNode section = device.firstChild();
    WriteRemoteAttributes(section.toElement(), remote);
    const QDomNode currentSet = section.firstChild().nextSibling();
    XmlRecordWriter::WriteRemoteConfig(document, currentSet.toElement(), remote.CurrentConfig);
    if (!AlignRemoteApps(document, currentSet.nextSibling(), remote))
        return false;   // a needed template App is missing: nothing is written
    return WriteConfigDocument(document);
}

bool CXmlConfig::AlignRemoteApps(QDomDocument& document, QDomNode appSet,
                                 const REMOTEXMLDATA& remote)
{
    if (appSet.isNull()) {
        qDebug() << "remote section holds no AppSet";
        return true;
    }
    // The child nodes paired with the configurations by position. An App whose path does not
    // fit the records was passed over by the loader: it takes no position and stays as it is.
    QList<QDomNode> paired;
    for (QDomNode node = appSet.firstChild(); !node.isNull(); node = node.nextSibling()) {
        const QString path =
            node.toElement().firstChildElement(QStringLiteral("path")).text();
        if (RecordTextFits(sizeof(REMOTEAPPCONFIG::path), path))
            paired.append(node);
    }
    const qsizetype wanted = remote.appConfigs.size();
    qDebug() << "APPS Num:" << paired.size() << wanted;
    if (wanted > paired.size()) {
        if (paired.isEmpty()) {
            QDomNode app;
            QDomNode appended;
            if (GetTemplateNode(QStringLiteral("RemoteTemplate"), QStringLiteral("App"), document,
                                app)) {
                appended = appSet.appendChild(app);
            }
            if (appended.isNull()) {
                qDebug() << "copyAppNode RemoteTemplate App failed";
                return false;
            }
            paired.append(appended);
        }
        const QDomNode model = paired.first();
        while (paired.size() < wanted) {
            const QDomNode appended = appSet.appendChild(model.cloneNode(true));
            if (appended.isNull())
                return false;
            paired.append(appended);
        }
    }
    while (paired.size() > wanted)
        appSet.removeChild(paired.takeLast());

    // Apps and configurations are paired by position.
    auto it = remote.appConfigs.cbegin();
    for (const QDomNode& node : std::as_const(paired)) {
        const REMOTEAPPCONFIG& config = *it.value();
        const QString path = it.key();
        ++it;
        QDomElement app = node.toElement();
        if (app.isNull())
            continue;
        app.setAttribute(QStringLiteral("id"), config.id);
        for (QDomElement pathElement = app.firstChildElement(QStringLiteral("path"));
             !pathElement.isNull();
             pathElement = pathElement.nextSiblingElement(QStringLiteral("path"))) {
            SetElementString(document, pathElement, path);
        }
        XmlRecordWriter::WriteRemoteConfig(document, app, config);
    }
    return true;
}
