// guide::CXmlConfig: the files, Template.xml and the load of a device.

#include "guide/CXmlConfig.h"

#include "guide/AttributeOrder.h"
#include "settings/SettingsFile.h"
#include "settings/XmlElementText.h"
#include "settings/XmlSectionScan.h"

#include <QDebug>
#include <QFile>
#include <QStringDecoder>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>

namespace guide {
namespace {

const QString kGuideRemoteSection = QStringLiteral("Remote");
const QString kGuideRadialConfig = QStringLiteral("Radial");
const QString kGuideRadialTemplate = QStringLiteral("RadialTemplate");
const QString kGuideFallbackRemoteName = QStringLiteral("My Key Pod");

// The Template.xml section and the section element of a device type; empty when the guide
// knows no template for it.
struct GuideTemplateRow {
    QString section;
    QString element;
};

GuideTemplateRow GuideTemplateFor(int type)
{
    switch (type) {
    case 16: case 18: case 19: case 21:
        return { QStringLiteral("TabletTemplate"), QStringLiteral("Tablet") };
    case 17: case 20:
        return { QStringLiteral("PenTabletPicoTemplate"), QStringLiteral("Tablet") };
    case DeviceType::PenDisplay24:
        return { QStringLiteral("DisplayTabletTemplate"), QStringLiteral("DisplayTablet") };
    case 32: case 33:
        return { QStringLiteral("RemoteTemplate"), QStringLiteral("Remote") };
    default:
        return {};
    }
}

// A 16-bit number from the text of a settings file; 0 when it is none or does not fit.
std::int16_t GuideNumber(const QString& text)
{
    bool ok = false;
    const short value = text.toShort(&ok);
    return ok ? value : 0;
}

// The numbers of parent's children whose tags are listed, each into the field beside it;
// other children are ignored.
struct GuideChildNumber {
    const char* tag;
    std::int16_t* field;
};

void GuideReadChildNumbers(const QDomElement& parent, std::initializer_list<GuideChildNumber> fields)
{
    for (QDomElement child = parent.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        for (const GuideChildNumber& entry : fields) {
            if (child.tagName() == QLatin1String(entry.tag))
                *entry.field = GuideNumber(XmlElementText::Text(child));
        }
    }
}

// A picture coordinate: a decimal number, fractions allowed and truncated toward zero; 0
// when it is none or does not fit 16 bits.
std::int16_t GuidePictureNumber(const QString& text)
{
    bool ok = false;
    const double value = std::trunc(text.toDouble(&ok));
    if (!ok || !std::isfinite(value) || value < std::numeric_limits<std::int16_t>::min()
        || value > std::numeric_limits<std::int16_t>::max()) {
        return 0;
    }
    return static_cast<std::int16_t>(value);
}

// Copies text into a NUL-terminated field, cut at a UTF-8 character boundary to fit.
template <std::size_t N>
void GuideCopyText(char (&field)[N], const QByteArray& utf8)
{
    qsizetype length = qMin<qsizetype>(utf8.size(), N - 1);
    // Back up over continuation bytes so that no character is cut in two.
    if (length < utf8.size()) {
        while (length > 0 && (static_cast<unsigned char>(utf8[length]) & 0xC0) == 0x80)
            --length;
    }
    std::memset(field, 0, N);
    std::memcpy(field, utf8.constData(), static_cast<std::size_t>(length));
}

} // namespace

CXmlConfig::CXmlConfig(const QString& userFolder)
    : m_strConfigFile(userFolder + QStringLiteral("/config.xml"))
    , m_strTemplateFile(userFolder + QStringLiteral("/Template.xml"))
    , m_strDialogPosFile(userFolder + QStringLiteral("/dialogpos.ini"))
{
}

QDomElement CXmlConfig::ChildAt(const QDomElement& parent, int n)
{
    QDomElement child = parent.firstChildElement();
    for (int i = 0; i < n && !child.isNull(); ++i)
        child = child.nextSiblingElement();
    return child;
}

QString CXmlConfig::FieldText(const char* field, std::size_t size)
{
    return QString::fromUtf8(field, static_cast<qsizetype>(strnlen(field, size)));
}

bool CXmlConfig::ReadConfig(QDomDocument& document, QByteArray& bytes) const
{
    if (m_strConfigFile.isEmpty()) {
        qDebug() << "Filename is Null";
        return false;
    }
    XmlSectionScan sections;
    return SettingsFile::ReadDocumentFile(m_strConfigFile, document, "document is null!", bytes, sections);
}

bool CXmlConfig::WriteConfig(const QDomDocument& document, const QByteArray& bytesRead) const
{
    bool wholeDocument = true;
    QByteArray bytes = SettingsFile::EncodedDocument(document, m_strConfigFile, &wholeDocument);
    // Written in UTF-8 (as the shipped file is), the attributes go back into the order they
    // had; the text decodes and encodes again byte for byte, so only their places change.
    if (!bytes.contains('\0')) {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
        const QString text = decoder.decode(bytes);
        if (!decoder.hasError())
            bytes = AttributeOrder(bytesRead).Apply(text).toUtf8();
    }
    return SettingsFile::WriteFileBytes(m_strConfigFile, bytes);
}

bool CXmlConfig::GetTemplateNode(const QString& sectionName, const QString& childName,
                                 QDomDocument& document, QDomNode& node)
{
    QFile file(m_strTemplateFile);
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug() << "templatefileName open failed.";
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        qDebug() << "templatefileName open failed.";
        return false;
    }
    QDomDocument templates;
    if (!SettingsFile::ParseDocument(bytes, m_strTemplateFile, templates, "tmpdomDocument is null!"))
        return false;
    QDomElement section = templates.documentElement().firstChildElement();
    while (!section.isNull() && section.tagName() != sectionName)
        section = section.nextSiblingElement();
    QDomElement match;
    for (QDomElement child = section.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        if (child.tagName() == childName)
            match = child;
    }
    if (match.isNull())
        return false;
    // Imported while the template document lives.
    node = document.importNode(match, true);
    return !node.isNull();
}

bool CXmlConfig::LoadDeviceConfig(DEVICEXMLDATA* container, const SUBDEVICE& device)
{
    if (!container)
        return false;
    QDomDocument document;
    QByteArray bytesRead;
    if (!ReadConfig(document, bytesRead))
        return false;

    QDomElement config = document.documentElement().firstChildElement();
    qDebug() << config.tagName();
    if (config.hasAttribute(QStringLiteral("version")))
        qDebug() << config.attribute(QStringLiteral("version"));
    if (config.isNull()) {
        qDebug() << "config.xml holds no Config element";
        return false;
    }

    const GuideTemplateRow row = GuideTemplateFor(device.Type);
    m_strTemplateName = row.section;

    const QString key = FieldText(device.Mac, sizeof device.Mac);
    qDebug().noquote() << "DevName:MacAddr" << key;
    if (key.isEmpty()) {
        qDebug() << "the device has no key";
        return false;
    }
    int remotesBefore = 0;
    QDomElement element;
    for (QDomElement child = config.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        qDebug().noquote() << child.tagName();
        if (child.tagName() == key) {
            element = child;
            break;
        }
        if (child.firstChild().nodeName() == kGuideRemoteSection)
            ++remotesBefore;
    }

    bool changed = false;
    if (element.isNull()) {
        QDomNode section;
        if (row.section.isEmpty() || !GetTemplateNode(row.section, row.element, document, section))
            return false;
        element = document.createElement(key);
        element.appendChild(section);
        config.appendChild(element);
        changed = true;
    }

    // What the load read reaches the container only when the load succeeds.
    bool result = false;
    std::unique_ptr<REMOTEXMLDATA> remote;
    const QDomElement section = element.firstChildElement();
    if (DeviceType::IsPenTablet(device.Type)) {
        if (!container->pTabletData)
            return false;
        TABLETXMLDATA& tablet = *container->pTabletData;
        GuideCopyText(tablet.DevKey, key.toUtf8());
        qDebug().noquote() << "find the xml Config:" << element.tagName();
        ReadTablet(section, tablet);
        result = true;
    } else if (DeviceType::IsRemote(device.Type)) {
        remote = ReadRemote(section, device, remotesBefore);
        qDebug().noquote() << "find the xml Config:" << element.tagName() << "Remote Name"
                           << FieldText(remote->Name, sizeof remote->Name);
        result = true;
    }

    if (!container->bRadialChecked) {
        if (!CheckRadial(document, config, changed))
            return false;
        container->bRadialChecked = true;
    }

    if (changed && !WriteConfig(document, bytesRead))
        return false;
    if (remote)
        container->RemoteList.push_back(std::move(remote));
    else if (result)
        container->TabletType = device.Type;
    return result;
}

void CXmlConfig::ReadTablet(const QDomElement& section, TABLETXMLDATA& tablet) const
{
    // Hardware, the section's first child: its children by tag.
    GuideReadChildNumbers(ChildAt(section, 0),
                          { { "DeviceRingNum", &tablet.DeviceRingNum },
                            { "DeviceKeyNum", &tablet.DeviceKeyNum },
                            { "DeviceControl", &tablet.DeviceControl },
                            { "DeviceTrackPad", &tablet.DeviceTrackPad } });
    // Preference, the second: its children by position.
    const QDomElement preference = ChildAt(section, 1);
    const QDomElement mapping = ChildAt(preference, 0);
    tablet.ScreenMappingId = GuideNumber(mapping.attribute(QStringLiteral("id")));
    GuideReadChildNumbers(mapping, { { "SX", &tablet.SX }, { "SY", &tablet.SY },
                                     { "SW", &tablet.SW }, { "SH", &tablet.SH } });
    const QDomElement area = ChildAt(preference, 1);
    tablet.Orientation = GuideNumber(area.attribute(QStringLiteral("Orientation")));
    GuideReadChildNumbers(area, { { "TX", &tablet.TX }, { "TY", &tablet.TY },
                                  { "TW", &tablet.TW }, { "TH", &tablet.TH } });
    tablet.DisableInfo = GuideNumber(XmlElementText::Text(ChildAt(preference, 2)));
    tablet.DisableQuickKey = GuideNumber(XmlElementText::Text(ChildAt(preference, 3)));
    tablet.DisablePressure = GuideNumber(XmlElementText::Text(ChildAt(preference, 4)));
    tablet.RotateDisableKey = GuideNumber(XmlElementText::Text(ChildAt(preference, 5)));

    const QDomElement pictures = ChildAt(preference, 6);
    int i = 0;
    for (QDomElement child = pictures.firstChildElement(); !child.isNull() && i < kPictureRectCount;
         child = child.nextSiblingElement(), ++i) {
        PICTURERECT& rect = tablet.Pictures[i];
        rect.X = GuidePictureNumber(child.attribute(QStringLiteral("X")));
        rect.Y = GuidePictureNumber(child.attribute(QStringLiteral("Y")));
        rect.W = GuidePictureNumber(child.attribute(QStringLiteral("W")));
        rect.H = GuidePictureNumber(child.attribute(QStringLiteral("H")));
    }
}

std::unique_ptr<REMOTEXMLDATA> CXmlConfig::ReadRemote(const QDomElement& section,
                                                      const SUBDEVICE& device,
                                                      int remotesBefore) const
{
    auto remote = std::make_unique<REMOTEXMLDATA>();
    QString name = section.attribute(QStringLiteral("name"));
    if (name.isEmpty()) {
        name = m_strDefaultRemoteName.isEmpty() ? kGuideFallbackRemoteName : m_strDefaultRemoteName;
        if (remotesBefore > 0)
            name += QString::number(remotesBefore + 1);
    }
    GuideCopyText(remote->Name, name.toUtf8());
    const int rotation = section.attribute(QStringLiteral("rotation")).toInt();
    remote->Rotation = static_cast<std::int16_t>(rotation >= 0 && rotation <= 3 ? rotation : 0);
    remote->Id = GuideNumber(section.attribute(QStringLiteral("id")));
    remote->bValid = 1;
    std::memcpy(remote->Address, device.Address, sizeof remote->Address);
    std::memcpy(remote->DevKey, device.Mac, sizeof remote->DevKey);
    remote->DevKey[kDeviceKeySize - 1] = '\0';
    return remote;
}

bool CXmlConfig::CheckRadial(QDomDocument& document, const QDomElement& config, bool& changed)
{
    QDomElement radialConfig = config.nextSiblingElement();
    for (QDomElement child = radialConfig.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        qDebug().noquote() << child.tagName();
        if (child.tagName() == kGuideRadialConfig)
            return true;
    }
    QDomNode radial;
    if (!GetTemplateNode(kGuideRadialTemplate, kGuideRadialConfig, document, radial))
        return false;
    if (!radialConfig.isNull()) {
        radialConfig.appendChild(radial);
        changed = true;
    }
    return true;
}

void CXmlConfig::SetElementNumber(QDomDocument& document, QDomElement& element, std::int16_t value)
{
    XmlElementText::Set(document, element, QString::number(value), XmlElementText::Empty::KeepsText);
}

void CXmlConfig::SetElementString(QDomDocument& document, QDomElement& element, const QString& text)
{
    XmlElementText::Set(document, element, text, XmlElementText::Empty::RemovesText);
}

} // namespace guide
