// CXmlConfig: saving a remote into its section of config.xml, and the check whether its key
// sets still equal its default keys.

#include "settings/CXmlConfig.h"

#include "settings/XmlRecordWriter.h"

#include <QDebug>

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
    const int present = appSet.childNodes().count();
    const int wanted = static_cast<int>(remote.appConfigs.size());
    qDebug() << "APPS Num:" << present << wanted;
    if (wanted > present) {
        if (present == 0) {
            QDomNode clone;
            QDomNode appended;
            if (GetTemplateNode(QStringLiteral("RemoteTemplate"), QStringLiteral("App"), clone))
                appended = appSet.appendChild(document.importNode(clone, true));
            if (appended.isNull()) {
                qDebug() << "copyAppNode RemoteTemplate App failed";
                return false;
            }
        }
        const QDomNode model = appSet.firstChild();
        while (appSet.childNodes().count() < wanted) {
            if (appSet.appendChild(model.cloneNode(true)).isNull())
                return false;
        }
    }
    while (appSet.childNodes().count() > wanted)
        appSet.removeChild(appSet.lastChild());

    // Apps and configurations are paired by position.
    QDomNode node = appSet.firstChild();
    for (auto it = remote.appConfigs.cbegin(); it != remote.appConfigs.cend() && !node.isNull();
         ++it, node = node.nextSibling()) {
        QDomElement app = node.toElement();
        if (app.isNull())
            continue;
        const REMOTEAPPCONFIG& config = *it.value();
        app.setAttribute(QStringLiteral("id"), config.id);
        for (QDomElement path = app.firstChildElement(QStringLiteral("path")); !path.isNull();
             path = path.nextSiblingElement(QStringLiteral("path"))) {
            SetElementString(document, path, it.key());
        }
        XmlRecordWriter::WriteRemoteConfig(document, app, config);
    }
    return true;
}
