// CXmlConfig: saving the radial menu (name, current sets and one App element per application
// with radial settings of its own) into the Radial element that all devices share.

#include "settings/CXmlConfig.h"

#include "settings/ConfigSections.h"
#include "settings/XmlElementText.h"
#include "settings/XmlRecordReader.h"
#include "settings/XmlRecordWriter.h"

#include <QDebug>
#include <QList>

namespace {

const QString kSaveRadialK = QStringLiteral("K");
const QString kRadialPath = QStringLiteral("path");

// The K children of a CurrentSet or App, each written from config.
void WriteRadialConfig(QDomDocument& document, const QDomElement& parent,
                       const RADIALAPPCONFIG& config)
{
    for (QDomElement keys = parent.firstChildElement(kSaveRadialK); !keys.isNull();
         keys = keys.nextSiblingElement(kSaveRadialK)) {
        XmlRecordWriter::WriteRadialSets(document, keys, config);
    }
}

} // namespace

bool CXmlConfig::SaveRadialConfig(DEVICEXMLDATA& root)
{
    QDomDocument document;
    if (!ReadConfigDocument(document))
        return false;
    if (!root.bRadialLoaded) {
        WriteConfigDocumentDevicesUnchanged(document);   // rewritten as it was
        return false;
    }
    const QDomElement config = document.documentElement().firstChildElement();
    const RadialParts parts = ConfigSections::Radial(ConfigSections::RadialConfig(config));
    if (parts.radial.isNull()) {
        qDebug() << "config.xml holds no radial menu: not saved";
        return false;
    }
    QDomElement radial = parts.radial;
    XmlElementText::SetAttribute(radial, QStringLiteral("name"), RecordText(root.RadialDefault.name));
    WriteRadialConfig(document, parts.currentSet, root.RadialCurrent);
    if (!AlignRadialApps(document, parts.appSet, root))
        return false;   // a needed template App is missing: nothing is written
    return WriteConfigDocumentDevicesUnchanged(document);   // the radial menu is outside Config
}

bool CXmlConfig::AlignRadialApps(QDomDocument& document, QDomElement appSet,
                                 const DEVICEXMLDATA& root)
{
    const qsizetype wanted = root.radialConfigs.size();
    if (appSet.isNull()) {
        if (wanted == 0)
            return true;
        qDebug() << "radial menu holds no AppSet: copyAppNode RadialTemplate App failed";
        return false;
    }
    // The App elements paired with the records by position. An App whose path does not fit
    // the records was passed over by the loader: it takes no position and stays as it is.
    QList<QDomElement> paired;
    for (QDomElement app = XmlRecordReader::FirstEntry(appSet); !app.isNull();
         app = XmlRecordReader::NextEntry(app)) {
        if (RecordTextFits(sizeof(RADIALAPPCONFIG::path), app.firstChildElement(kRadialPath).text()))
            paired.append(app);
    }
    qDebug() << "APPS Num:" << paired.size() << wanted;
    while (paired.size() > wanted)
        appSet.removeChild(paired.takeLast());
    if (wanted > paired.size()) {
        if (paired.isEmpty()) {
            QDomNode app;
            QDomElement appended;
            if (GetTemplateNode(QStringLiteral("RadialTemplate"), QStringLiteral("App"), document,
                                app)) {
                appended = appSet.appendChild(app).toElement();
            }
            if (appended.isNull()) {
                qDebug() << "copyAppNode RadialTemplate App failed";
                return false;
            }
            paired.append(appended);
        }
        const QDomElement model = paired.first();
        while (paired.size() < wanted)
            paired.append(appSet.appendChild(model.cloneNode(true)).toElement());
    }

    // App i holds the record at position i of the path order.
    int position = 0;
    auto it = root.radialConfigs.cbegin();
    for (QDomElement app : std::as_const(paired)) {
        XmlElementText::SetAttribute(app, QStringLiteral("id"), position++);
        for (QDomElement pathElement = app.firstChildElement(kRadialPath); !pathElement.isNull();
             pathElement = pathElement.nextSiblingElement(kRadialPath)) {
            SetElementString(document, pathElement, it.key());
        }
        WriteRadialConfig(document, app, *it.value());
        ++it;
    }
    return true;
}
