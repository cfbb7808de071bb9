#include "tests/penroad/ConfigFileStore.h"

#include "engine/SubDevice.h"
#include "settings/XmlRecordReader.h"

#include <QDebug>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>

namespace {

bool readDocument(const QString& path, QDomDocument& document)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "cannot open" << path;
        return false;
    }
    QString message;
    int line = 0;
    if (!document.setContent(&file, false, &message, &line)) {
        qWarning().noquote() << "cannot parse" << path << "at line" << line << message;
        return false;
    }
    return true;
}

// The device's section: the first child of the element named by the device key.
QDomElement deviceSection(const QDomDocument& config, const QString& key)
{
    const QDomElement root = config.documentElement().firstChildElement();
    return root.firstChildElement(key).firstChildElement();
}

struct TemplateName {
    const char* section;
    const char* element;
};

TemplateName templateFor(int type)
{
    if (type == 17 || type == 20)
        return {"PenTabletPicoTemplate", "Tablet"};
    if (type == DeviceType::Display24)
        return {"DisplayTabletTemplate", "DisplayTablet"};
    if (type == DeviceType::Display16)
        return {"DisplayBassoTemplate", "DisplayTablet"};
    return {"TabletTemplate", "Tablet"};
}

qint16 number(const QDomElement& parent, const char* tag)
{
    return XmlRecordReader::Number(parent.firstChildElement(QLatin1String(tag)).text());
}

void readPreference(const QDomElement& preference, TABLETXMLDATA& t)
{
    using R = XmlRecordReader;
    t.fKX = t.fKY = t.fXLC = t.fYLC = 1.0f;
    for (QDomElement e = preference.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString tag = e.tagName();
        if (tag == QLatin1String("ScreenMapping")) {
            t.ScreenMappingId = R::NumberAttribute(e, QStringLiteral("id"));
            t.SX = number(e, "SX");
            t.SY = number(e, "SY");
            t.SW = number(e, "SW");
            t.SH = number(e, "SH");
        } else if (tag == QLatin1String("TabletPannel")) {
            t.Orientation = R::NumberAttribute(e, QStringLiteral("Orientation"));
            t.TabletPannelId = R::NumberAttribute(e, QStringLiteral("id"));
            t.TX = number(e, "TX");
            t.TY = number(e, "TY");
            t.TW = number(e, "TW");
            t.TH = number(e, "TH");
        } else if (tag == QLatin1String("DisablePressure")) {
            t.DisablePressure = R::Number(e.text());
        } else if (tag == QLatin1String("DisableQuickKey")) {
            t.DisableQuickKey = R::Number(e.text());
            t.RotateDisableKey = R::NumberAttribute(e, QStringLiteral("RotateDisableKey"));
        } else if (tag == QLatin1String("LargePen_RelativeCoords")) {
            t.LargePen_RelativeCoords = R::Number(e.text()) != 0;
            t.LargePen_RelativeCoordsSpeed = R::NumberAttribute(e, QStringLiteral("Speed"));
        } else if (tag == QLatin1String("ThinPen_RelativeCoords")) {
            t.ThinPen_RelativeCoords = R::Number(e.text()) != 0;
            t.ThinPen_RelativeCoordsSpeed = R::NumberAttribute(e, QStringLiteral("Speed"));
        } else if (tag == QLatin1String("LargePen_DisablePenTilt")) {
            t.LargePen_DisablePenTilt = R::Number(e.text()) != 0;
        } else if (tag == QLatin1String("ThinPen_DisablePenTilt")) {
            t.ThinPen_DisablePenTilt = R::Number(e.text()) != 0;
        } else if (tag == QLatin1String("LargePen_DisablePenButtons")) {
            t.LargePen_DisablePenButtons = R::Number(e.text()) != 0;
        } else if (tag == QLatin1String("ThinPen_DisablePenButtons")) {
            t.ThinPen_DisablePenButtons = R::Number(e.text()) != 0;
        } else if (tag == QLatin1String("LargePen_DisableTipClick")) {
            t.LargePen_DisableTipClick = R::Number(e.text()) != 0;
        } else if (tag == QLatin1String("ThinPen_DisableTipClick")) {
            t.ThinPen_DisableTipClick = R::Number(e.text()) != 0;
        } else if (tag == QLatin1String("PenOffSet")) {
            t.PenOffSet = R::Number(e.text());
            t.PenOffSetX = R::NumberAttribute(e, QStringLiteral("X"));
            t.PenOffSetY = R::NumberAttribute(e, QStringLiteral("Y"));
        } else if (tag == QLatin1String("SC")) {
            t.fKX = R::FloatAttribute(e, QStringLiteral("fKX"));
            t.fKY = R::FloatAttribute(e, QStringLiteral("fKY"));
            t.fXLC = R::FloatAttribute(e, QStringLiteral("fXLC"));
            t.fYLC = R::FloatAttribute(e, QStringLiteral("fYLC"));
        }
    }
}

} // namespace

ConfigFileStore::ConfigFileStore(const QString& configFile)
    : m_ConfigFile(configFile)
{
}

QString ConfigFileStore::templateFile() const
{
    return QFileInfo(m_ConfigFile).absolutePath() + QStringLiteral("/Template.xml");
}

int ConfigFileStore::LoadDeviceConfig(DEVICEXMLDATA* root, const SUBDEVICE& device)
{
    TABLETXMLDATA* t = root ? root->TabletData : nullptr;
    if (!t)
        return 0;
    QDomDocument config;
    if (!readDocument(m_ConfigFile, config))
        return 0;
    QString key = QString::fromLatin1(device.Mac, int(qstrnlen(device.Mac, sizeof device.Mac)));
    if (device.Type == DeviceType::Display16)
        key += QLatin1Char('2');
    QDomElement section = deviceSection(config, key);
    QDomDocument templates;
    if (section.isNull()) {
        const TemplateName name = templateFor(device.Type);
        if (!readDocument(templateFile(), templates))
            return 0;
        section = templates.documentElement()
                      .firstChildElement(QLatin1String(name.section))
                      .firstChildElement(QLatin1String(name.element));
        if (section.isNull())
            return 0;
    }

    const QDomElement hardware = section.firstChildElement(QStringLiteral("Hardware"));
    t->DeviceKeyNum = number(hardware, "DeviceKeyNum");
    t->DeviceRingNum = number(hardware, "DeviceRingNum");
    readPreference(section.firstChildElement(QStringLiteral("Preference")), *t);
    XmlRecordReader::TabletSetRules rules;
    XmlRecordReader::ReadTabletSet(section.firstChildElement(QStringLiteral("DefaultSet")), t->DefaultConfig, rules);
    rules.emptyText = XmlRecordReader::EmptyText::Keeps;
    XmlRecordReader::ReadTabletSet(section.firstChildElement(QStringLiteral("CurrentSet")), t->CurrentConfig, rules);
    return 1;
}
