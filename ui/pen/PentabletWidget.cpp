#include "ui/pen/PentabletWidget.h"

#include "engine/devices/CTablet.h"
#include "engine/devices/TabletSlots.h"
#include "records/RecordText.h"
#include "settings/CGlobalData.h"
#include "settings/CXmlConfig.h"

#include <QFontMetrics>
#include <QLabel>

#include <memory>
#include <mutex>

namespace {

const QRect kPenNameRect(20, 20, PentabletWidget::kNameWidth, 30);
const QString kPenOtherApp = QStringLiteral("Other.app");
constexpr int kPenOwnConfigIndex = 1;
// The express keys the page restores.
constexpr int kRestoredKeys = 3;

} // namespace

PentabletWidget::PentabletWidget(CTablet* tablet, short deviceType, QWidget* parent)
    : QWidget(parent), m_pTablet(tablet), m_DeviceType(deviceType)
{
    m_pNameLabel = new QLabel(this);
    m_pNameLabel->setObjectName(QStringLiteral("DeviceNameLabel"));
    m_pNameLabel->setGeometry(kPenNameRect);
    QString name;
    if (tablet) {
        std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
        if (TABLETXMLDATA* data = tablet->GetTabletXmlData()) {
            name = RecordText(data->name);
            m_pCurConfig = &data->CurrentConfig;
        }
    }
    SetDeviceDisplayName(name);
}

void PentabletWidget::SetCurrentApp(QString appPath, int index, bool applyToDevice)
{
    if (!m_pTablet)
        return;
    {
        std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
        TABLETXMLDATA* data = m_pTablet->GetTabletXmlData();
        if (!data)
            return;
        if (index == kPenOwnConfigIndex || appPath.isEmpty() || appPath == kPenOtherApp) {
            m_pCurConfig = &data->CurrentConfig;
        } else if (TABLETAPPCONFIG* config = FindAppConfig(*data, appPath)) {
            m_pCurConfig = config;
        } else {
            return;
        }
        m_strCurApp = appPath;
    }
    if (applyToDevice)
        SendCornerLightColor();
}

// The corner light and its colours come with the page.
void PentabletWidget::SendCornerLightColor() {}
void PentabletWidget::UpdateDisableInkCheckBox() {}

bool PentabletWidget::GetDefaultAppConfig(TABLETAPPCONFIG& out) const
{
    if (!m_pTablet || !m_pCurConfig)
        return false;
    const QString key = CXmlConfig::AppProfileKey(RecordText(m_pCurConfig->path));
    const auto profile = g_mapAppProfiles.constFind(key);
    if (profile != g_mapAppProfiles.constEnd()) {
        const bool display = DeviceType::isPenDisplay(m_DeviceType);
        const std::shared_ptr<TABLETAPPCONFIG>& part = display ? profile->display : profile->tablet;
        if (part) {
            out = *part;
            return true;
        }
    }
    if (TABLETXMLDATA* data = m_pTablet->GetTabletXmlData()) {
        out = data->DefaultConfig;
        return true;
    }
    return false;
}

void PentabletWidget::RestoreDefaults()
{
    if (!m_pTablet)
        return;
    int type = 0;
    bool restored = false;
    {
        std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
        for (const SUBDEVICE& sub : std::as_const(m_pTablet->m_SubDevices)) {
            if (DeviceType::isPenTablet(sub.Type) || DeviceType::isPenDisplay(sub.Type)) {
                type = sub.Type;
                break;
            }
        }
        if (type == 0 || !m_pCurConfig)
            return;
        m_pTablet->SetSaveLock(true);
        auto def = std::make_unique<TABLETAPPCONFIG>();
        if (GetDefaultAppConfig(*def)) {
            if (type != DeviceType::Display16) {
                for (int k = 0; k < kRestoredKeys; ++k)
                    m_pCurConfig->K[k].func = def->K[k].func;
            }
            m_pCurConfig->color = def->color;
            m_pCurConfig->colorbright = def->colorbright;
            m_pCurConfig->TablePC = def->TablePC;
            restored = true;
        }
        m_pTablet->SetSaveLock(false);
    }
    if (restored)
        m_pTablet->SaveTabletKeyConfig();
}

void PentabletWidget::SetBatteryValue(int percent, int charging)
{
    m_iBattery = percent;
    m_bCharging = charging == 1;
}

void PentabletWidget::SetDeviceDisplayName(QString name)
{
    m_pNameLabel->setToolTip(name);
    m_pNameLabel->setText(QFontMetrics(m_pNameLabel->font()).elidedText(name, Qt::ElideRight, kNameWidth));
}

QString PentabletWidget::DeviceDisplayName() const
{
    return m_pNameLabel->toolTip();
}
