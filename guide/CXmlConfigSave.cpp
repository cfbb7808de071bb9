// guide::CXmlConfig: the writers the wizard's finish and skip paths call.

#include "guide/CXmlConfig.h"

#include "guide/GuideAppList.h"
#include "guide/IniFileLines.h"
#include "settings/SettingsFile.h"
#include "settings/XmlElementText.h"

#include <QDebug>
#include <QFileInfo>
#include <QStringList>

#include <cstring>
#include <utility>

namespace guide {
namespace {

const QString kGuideAppList = QStringLiteral("AppList");
const QString kGuideAppListPath = QStringLiteral("path");

// The device element named key among the children of Config, each visited tag logged.
QDomElement GuideDeviceElement(const QDomElement& config, const QString& key)
{
    // Tags are compared exactly, case included, and the first match wins. Without a match the
    // result is a null element, which both callers take as nothing to save and answer with true.
    for (QDomElement child = config.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        qDebug().noquote() << child.tagName() << key;
        if (child.tagName() == key)
            return child;
    }
    return QDomElement();
}

// Sets the texts of the children of parent whose tags are listed, to the values beside them.
void GuideSetChildNumbers(QDomDocument& document, const QDomElement& parent,
                          const QStringList& tags, const std::int16_t* values)
{
    // Values are matched by tag, not by position: tags[i] goes with values[i], so values needs at
    // least as many entries as tags. With SX, SY, SW, SH as tags, a child SW has index 2 and gets
    // values[2]. Children with other tags are left alone, missing ones are not created, and a null
    // parent changes nothing.
    for (QDomElement child = parent.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        const qsizetype i = tags.indexOf(child.tagName());
        if (i >= 0)
            CXmlConfig::SetElementNumber(document, child, values[i]);
    }
}

} // namespace

// Each AppList element under the root is filled separately, with its own duplicate check and its
// own limit. A config.xml without such an element gives true and no write.
bool CXmlConfig::SaveAppList()
{
    QDomDocument document;
    QByteArray bytesRead;
    if (!ReadConfig(document, bytesRead))
        return false;

    bool changed = false;
    const QDomElement root = document.documentElement();
    for (QDomElement list = root.firstChildElement(kGuideAppList); !list.isNull();
         list = list.nextSiblingElement(kGuideAppList)) {
        QStringList paths;
        for (QDomElement path = list.firstChildElement(kGuideAppListPath); !path.isNull();
             path = path.nextSiblingElement(kGuideAppListPath)) {
            paths.append(XmlElementText::Text(path));
        }
        qDebug() << "APPS Num:" << paths.size() << g_Applist.size();
        for (const std::string& scanned : g_Applist) {
            const QString path = QString::fromStdString(scanned);
            // Checked before each append: a list with 27 paths takes two new ones, reaches 29 and
            // stops, whatever is left in g_Applist. A list already at or above the limit is not
            // shortened.
            if (paths.size() >= kMaxAppListPaths)
                break;
            if (path.isEmpty() || paths.contains(path, Qt::CaseInsensitive))
                continue;
            QDomElement element = document.createElement(kGuideAppListPath);
            SetElementString(document, element, path);
            list.appendChild(element);
            // Keeps paths in step with the element, so that a path scanned twice is added once and
            // the limit counts the new entries too.
            paths.append(path);
            changed = true;
        }
    }
    return !changed || WriteConfig(document, bytesRead);
}

// The tablet comes first, then the remotes. Each step reads and writes its file by itself, so
// after a failure the steps already done stay on disk and the later ones are not tried.
bool CXmlConfig::SaveAllConfig(DEVICEXMLDATA* container)
{
    if (!container)
        return false;
    // Stays false when there is neither a pen tablet record nor a remote, so an empty container is
    // reported as a failure.
    bool result = false;
    if (container->pTabletData && DeviceType::IsPenTablet(container->TabletType)) {
        if (!SavePreferenceConfig(container))
            return false;
        result = SaveLastScreenMapping(container);
        if (!result)
            return false;
    }
    for (const auto& remote : container->RemoteList) {
        result = SaveRemoteConfig(remote.get());
        if (!result)
            return false;
    }
    return result;
}

bool CXmlConfig::SavePreferenceConfig(DEVICEXMLDATA* container)
{
    if (!container || !container->pTabletData)
        return false;
    QDomDocument document;
    QByteArray bytesRead;
    if (!ReadConfig(document, bytesRead))
        return false;
    const QDomElement config = document.documentElement().firstChildElement();
    qDebug().noquote() << "PenTableElement " << config.tagName();
    // A first element without children counts as a failure, while one that merely lacks this
    // device gives true below.
    if (config.firstChildElement().isNull())
        return false;

    const TABLETXMLDATA& tablet = *container->pTabletData;
    const QDomElement device = GuideDeviceElement(config, FieldText(tablet.DevKey, sizeof tablet.DevKey));
    if (device.isNull())
        return true;
    qDebug().noquote() << "find the xml Config:" << device.tagName();

    // The screen area with its screen, and the tablet area with its orientation.
    const QDomElement preference = ChildAt(device.firstChildElement(), 1);
    // The two areas are children 0 and 1 of preference, found by position, while the numbers
    // inside each are found by tag. The order of this table must therefore follow the order of the
    // elements in config.xml.
    const struct {
        const char* attribute;
        std::int16_t attributeValue;
        QStringList tags;
        std::int16_t values[4];
    } areas[] = {
        { "id", tablet.ScreenMappingId, { "SX", "SY", "SW", "SH" },
          { tablet.SX, tablet.SY, tablet.SW, tablet.SH } },
        { "Orientation", tablet.Orientation, { "TX", "TY", "TW", "TH" },
          { tablet.TX, tablet.TY, tablet.TW, tablet.TH } },
    };
    for (int i = 0; i < 2; ++i) {
        QDomElement area = ChildAt(preference, i);
        if (!area.isNull())
            area.setAttribute(QLatin1String(areas[i].attribute), areas[i].attributeValue);
        GuideSetChildNumbers(document, area, areas[i].tags, areas[i].values);
    }
    const std::int16_t flags[] = { tablet.DisableInfo, tablet.DisableQuickKey,
                                   tablet.DisablePressure, tablet.RotateDisableKey };
    // The flags come after the two areas, again by position: i = 3 is child 5 and takes
    // RotateDisableKey. Reordering the flags array would put values into the wrong elements.
    for (int i = 0; i < 4; ++i) {
        QDomElement flag = ChildAt(preference, 2 + i);
        SetElementNumber(document, flag, flags[i]);
    }
    return WriteConfig(document, bytesRead);
}

bool CXmlConfig::SaveLastScreenMapping(DEVICEXMLDATA* container)
{
    if (!container || !container->pTabletData)
        return true;
    const TABLETXMLDATA& tablet = *container->pTabletData;
    const QString key = FieldText(tablet.DevKey, sizeof tablet.DevKey);
    // The file is made before the checks below, so it can exist with a bare group header although
    // no key was written.
    if (!QFileInfo::exists(m_strDialogPosFile)
        && !SettingsFile::WriteFileBytes(m_strDialogPosFile, (u'[' + key + u']').toUtf8())) {
        return false;
    }
    if (m_nScreenCount == 0)
        return true;
    if (tablet.SW <= 0 || tablet.SH <= 0) {
        // The main program would map the tablet onto nothing: it takes its own default.
        qInfo().noquote() << "SaveLastScreenMapping:" << key << "has no screen area (" << tablet.SW << "x"
                          << tablet.SH << "): dialogpos.ini keeps what it holds";
        return true;
    }

    // Only the five values change: the file's comments, groups and order stay.
    QByteArray bytes;
    if (!SettingsFile::ReadFileBytes(m_strDialogPosFile, bytes))
        return false;
    IniFileLines ini(bytes);
    // Each number of screens has its own set of keys: for two screens the stem is 2DeskScreen and
    // the width goes to 2DeskScreenW. The sets for other counts are not touched.
    const QString stem = QString::asprintf("%dDeskScreen", m_nScreenCount);
    const std::pair<char, std::int16_t> values[] = {
        {'X', tablet.SX}, {'Y', tablet.SY}, {'W', tablet.SW}, {'H', tablet.SH}, {'N', tablet.ScreenMappingId}};
    for (const auto& [letter, value] : values)
        ini.SetValue(key, stem + QLatin1Char(letter), QString::number(value));
    if (tablet.SW > 6000)
        qDebug() << "SaveLastScreenMapping:" << tablet.SW;
    if (!SettingsFile::WriteFileBytes(m_strDialogPosFile, ini.Bytes())) {
        qWarning().noquote() << "SaveLastScreenMapping: writing" << m_strDialogPosFile << "failed";
        return false;
    }
    return true;
}

bool CXmlConfig::SaveRemoteConfig(const REMOTEXMLDATA* remote)
{
    if (!remote)
        return false;
    QDomDocument document;
    QByteArray bytesRead;
    if (!ReadConfig(document, bytesRead))
        return false;
    const QDomElement config = document.documentElement().firstChildElement();
    if (config.firstChildElement().isNull())
        return false;
    const QDomElement device = GuideDeviceElement(config, FieldText(remote->DevKey, sizeof remote->DevKey));
    if (device.isNull())
        return true;
    qDebug().noquote() << "find the xml Config:" << device.tagName();
    // The attributes sit on the first child element of the device element, not on the device
    // element itself. setAttribute replaces a value already there, and the children of the section
    // stay as they are.
    QDomElement section = device.firstChildElement();
    section.setAttribute(QStringLiteral("name"), FieldText(remote->Name, sizeof remote->Name));
    section.setAttribute(QStringLiteral("rotation"), remote->Rotation);
    section.setAttribute(QStringLiteral("id"), remote->Id);
    return WriteConfig(document, bytesRead);
}

} // namespace guide
