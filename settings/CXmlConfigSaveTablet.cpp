// CXmlConfig: saving a pen tablet's or pen display's keys and pens (current set and App
// elements) into its section of config.xml.

#include "settings/CXmlConfig.h"

#include "settings/XmlRecordWriter.h"

#include <QDebug>
#include <QList>

namespace {

const QString kApp = QStringLiteral("App");
const QString kPath = QStringLiteral("path");

QString AppPath(const QDomElement& app)
{
    return app.firstChildElement(kPath).text();
}

} // namespace

bool CXmlConfig::SaveTabletKeyConfig(DEVICEXMLDATA& root, quint8 type)
{
    return SaveTabletPart(root, type, TabletSavePart::Keys);
}

bool CXmlConfig::SaveLargePenConfig(DEVICEXMLDATA& root, quint8 type)
{
    return SaveTabletPart(root, type, TabletSavePart::LargePen);
}

bool CXmlConfig::SaveThinPenConfig(DEVICEXMLDATA& root, quint8 type)
{
    return SaveTabletPart(root, type, TabletSavePart::ThinPen);
}

bool CXmlConfig::SaveTabletPart(DEVICEXMLDATA& root, quint8 type, TabletSavePart part)
{
    QDomDocument document;
    if (!ReadConfigDocument(document))
        return false;
    const QDomElement config = document.documentElement().firstChildElement();
    qDebug().noquote() << "PenTableElement " << config.tagName();
    const TABLETXMLDATA* tablet = root.TabletData;
    if (!tablet) {
        WriteConfigDocument(document);   // rewritten as it was
        return false;
    }
    if (config.firstChildElement().isNull())
        return false;
    SetTemplateNameForType(type);
    const QDomElement device =
        FindDeviceElement(document, DeviceElementTag(RecordText(tablet->key), type));
    if (device.isNull())
        return WriteConfigDocument(document);
    qDebug().noquote() << "find the xml Config:" << device.tagName();

    QDomElement section = device.firstChild().toElement();
    const QDomNode currentSet = section.firstChild().nextSibling().nextSibling().nextSibling();
    const TABLETAPPCONFIG& current = tablet->CurrentConfig;
    if (part == TabletSavePart::Keys && !section.isNull()) {
        section.setAttribute(QStringLiteral("name"), RecordText(tablet->name));
        section.setAttribute(QStringLiteral("notes"), RecordText(tablet->notes));
    }
    for (QDomElement child = currentSet.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        const QString tag = child.tagName();
        if (part == TabletSavePart::Keys) {
            if (tag == QLatin1String("K"))
                XmlRecordWriter::WriteExpressKeys(document, child, current.K);
            else if (tag == QLatin1String("color"))
                XmlRecordWriter::WriteLight(child, current);
            else if (tag == QLatin1String("TablePC"))
                XmlRecordWriter::WriteTablePc(document, child, current);
        } else if (part == TabletSavePart::LargePen && tag == QLatin1String("LargePen")) {
            XmlRecordWriter::WritePen(document, child, current.LargePen, false);
        } else if (part == TabletSavePart::ThinPen && tag == QLatin1String("ThinPen")) {
            XmlRecordWriter::WritePen(document, child, current.ThinPen, true);
        }
    }
    if (!AlignTabletApps(document, currentSet.nextSibling(), *tablet, part))
        return false;   // a needed template App is missing: nothing is written
    return WriteConfigDocument(document);
}

bool CXmlConfig::AlignTabletApps(QDomDocument& document, QDomNode appSet,
                                 const TABLETXMLDATA& tablet, TabletSavePart part)
{
    QList<QDomElement> stale;
    for (QDomElement app = appSet.firstChildElement(kApp); !app.isNull();
         app = app.nextSiblingElement(kApp)) {
        const QString path = AppPath(app);
        // An application whose path does not fit the records was passed over by the loader:
        // its element stays as it is.
        if (!tablet.appConfigs.contains(path)
            && RecordTextFits(sizeof(TABLETAPPCONFIG::path), path)) {
            stale.append(app);
        }
    }
    for (QDomElement& app : stale)
        appSet.removeChild(app);

    // Each application's settings go into the element the loader read them from.
    const QHash<QString, QDomElement> apps = AppElementsByPath(appSet);
    for (auto it = tablet.appConfigs.cbegin(); it != tablet.appConfigs.cend(); ++it) {
        QDomElement app = apps.value(it.key());
        if (app.isNull()) {
            QDomNode templateApp;
            if (!GetTemplateNode(m_strTemplateName, kApp, document, templateApp))
                return false;
            app = appSet.appendChild(templateApp).toElement();
            if (app.isNull()) {
                qDebug() << "copyAppNode TabletTemplate App failed";
                return false;
            }
        }
        const TABLETAPPCONFIG& config = *it.value();
        for (QDomElement child = app.firstChildElement(); !child.isNull();
             child = child.nextSiblingElement()) {
            const QString tag = child.tagName();
            if (tag == kPath)
                SetElementString(document, child, it.key());
            else if (tag == QLatin1String("LargePen"))
                XmlRecordWriter::WritePen(document, child, config.LargePen, false);
            else if (tag == QLatin1String("ThinPen"))
                XmlRecordWriter::WritePen(document, child, config.ThinPen, true);
            else if (tag == QLatin1String("K"))
                XmlRecordWriter::WriteExpressKeys(document, child, config.K);
            else if (part == TabletSavePart::Keys && tag == QLatin1String("color"))
                XmlRecordWriter::WriteLight(child, config);
            else if (part == TabletSavePart::Keys && tag == QLatin1String("TablePC"))
                XmlRecordWriter::WriteTablePc(document, child, config);
        }
    }
    return true;
}
