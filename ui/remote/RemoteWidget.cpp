#include "ui/remote/RemoteWidget.h"

#include "engine/devices/CTablet.h"
#include "engine/devices/TabletSlots.h"
#include "records/RecordText.h"
#include "records/SettingsRecords.h"
#include "settings/CGlobalData.h"
#include "settings/CXmlConfig.h"

#include <QFontMetrics>
#include <QLabel>

#include <algorithm>
#include <memory>
#include <mutex>

namespace {

constexpr int kNameWidth = 740;
const QRect kRemoteNameRect(20, 20, kNameWidth, 30);
const QString kRemoteOtherApp = QStringLiteral("Other.app");
constexpr int kRemoteOwnConfigIndex = 1;
constexpr int kCharging = 1;
// Keys 0..7 are the remote's keys; set A keeps all 20 of its profile's.
constexpr int kRemoteKeyCount = 8;
constexpr int kSetKeyCount = 20;
// Remotes of this default group take the "otherrz" profile when the application has none.
constexpr int kRzGroup = 2;
const QString kRzProfile = QStringLiteral("otherrz");
const char* const kRzPath = "OTHER";
constexpr quint8 kUprightOrientation = 1;
constexpr quint8 kBrightLevel = 3;

} // namespace

RemoteWidget::RemoteWidget(REMOTEXMLDATA* remote, QWidget* parent)
    : QWidget(parent)
{
    m_pNameLabel = new QLabel(this);
    m_pNameLabel->setObjectName(QStringLiteral("RemoteNameLabel"));
    m_pNameLabel->setGeometry(kRemoteNameRect);
    SetRemoteXmlData(remote);
}

void RemoteWidget::SetRemoteXmlData(REMOTEXMLDATA* remote)
{
    m_pRemote = remote;
    m_pCurConfig = remote ? &remote->CurrentConfig : nullptr;
    SetDeviceDisplayName(remote ? RecordText(remote->name) : QString());
}

void RemoteWidget::SetCurrentApp(QString appPath, int index, bool apply)
{
    if (!m_pRemote)
        return;
    std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
    if (index == kRemoteOwnConfigIndex || appPath.isEmpty() || appPath == kRemoteOtherApp)
        m_pCurConfig = &m_pRemote->CurrentConfig;
    else if (REMOTEAPPCONFIG* config = FindAppConfig(*m_pRemote, appPath))
        m_pCurConfig = config;
    if (apply)
        PutConfigInForce();
}

void RemoteWidget::PutConfigInForce()
{
    CTablet* tablet = TabletSlots::at(m_iTabletIndex);
    if (!tablet || !m_pCurConfig || !m_pRemote)
        return;
    tablet->m_pCurRemoteAppConfig = m_pCurConfig;
    tablet->UpdateRemoteOLEDAndLed(m_pCurConfig, m_pRemote->address);
}

// Dial colour, sensitivity and ring data come with the page.
void RemoteWidget::ApplyAppConfigToRemote() {}
bool RemoteWidget::GetDefaultAppConfig(REMOTEAPPCONFIG& out) const
{
    if (!m_pRemote || !m_pCurConfig)
        return false;
    const QString key = CXmlConfig::AppProfileKey(RecordText(m_pCurConfig->path));
    const auto profile = g_mapAppProfiles.constFind(key);
    if (profile != g_mapAppProfiles.constEnd() && profile->remote) {
        out = *profile->remote;
        return true;
    }
    if (m_pRemote->defaultgroup == kRzGroup) {
        const auto rz = g_mapAppProfiles.constFind(kRzProfile);
        if (rz != g_mapAppProfiles.constEnd() && rz->remote) {
            out = *rz->remote;
            SetRecordText(out.path, kRzPath);
            return true;
        }
    }
    return false;
}

void RemoteWidget::RestoreAppDefault()
{
    if (!m_pRemote || !m_pCurConfig)
        return;
    std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
    REMOTEAPPCONFIG& config = *m_pCurConfig;
    // The dial modes and the key sets from the default profile, else the built-in defaults.
    auto fallback = std::make_unique<REMOTEAPPCONFIG>();
    if (GetDefaultAppConfig(*fallback)) {
        const REMOTEAPPCONFIG& def = *fallback;
        std::copy(std::begin(def.R), std::end(def.R), std::begin(config.R));
        config.wid = def.wid;
        for (int set = 0; set < RemoteSetCount; ++set) {
            config.Set[set].enable = def.Set[set].enable;
            SetRecordText(config.Set[set].name, def.Set[set].name);
            const int keys = set == 0 ? kSetKeyCount : kRemoteKeyCount;
            std::copy(def.Set[set].Key, def.Set[set].Key + keys, config.Set[set].Key);
        }
    } else {
        for (int set = 0; set < RemoteSetCount; ++set) {
            for (int k = 0; k < kRemoteKeyCount; ++k)
                config.Set[set].Key[k] = m_pRemote->DefaultK[k].func;
            config.Set[set].enable = set == 0 ? 1 : 0;
            SetRecordText(config.Set[set].name, "");
        }
        std::copy(std::begin(m_pRemote->DefaultR), std::end(m_pRemote->DefaultR), std::begin(config.R));
        config.wid = m_pRemote->DefaultWid;
    }
    config.curID = 0;
    CTablet* tablet = TabletSlots::at(m_iTabletIndex);
    if (tablet)
        tablet->m_pCurRemoteAppConfig = m_pCurConfig;
    // Never sleep, upright, bright.
    m_SleepTime = 0;
    m_pRemote->rotation = 0;
    m_OLEDBrightness = kBrightLevel;
    if (tablet) {
        tablet->SetSleepTime(0, m_pRemote->address);
        tablet->SetRemoteOrientation(kUprightOrientation, m_pRemote->address);
        tablet->SetOLEDBrightness(kBrightLevel, m_pRemote->address);
        tablet->SaveRemoteConfig(m_pRemote, m_pCurConfig);
    }
}

void RemoteWidget::SetBatteryValue(int value, int charging)
{
    m_iBattery = value;
    m_bCharging = charging == kCharging;
    const bool low = !m_bCharging && value < kLowBattery;
    if (low && !m_bLowBatteryNotified)
        emit QStringAndIntSignals(DeviceDisplayName(), value + kLowBatteryCode, m_pRemote);
    m_bLowBatteryNotified = low;
}

void RemoteWidget::SetDeviceDisplayName(QString name)
{
    m_pNameLabel->setToolTip(name);
    m_pNameLabel->setText(QFontMetrics(m_pNameLabel->font()).elidedText(name, Qt::ElideRight, kNameWidth));
}

QString RemoteWidget::DeviceDisplayName() const
{
    return m_pNameLabel->toolTip();
}

bool RemoteWidget::ImportRemoteAppConfig(const QString& fileName)
{
    if (!g_pXmlConfig || !m_pRemote || !m_pCurConfig)
        return false;
    std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
    if (!g_pXmlConfig->ImportRemoteAppFile(*m_pCurConfig, fileName))
        return false;
    PutConfigInForce();
    g_pXmlConfig->SaveRemoteAppConfig(*m_pRemote, *m_pCurConfig);
    return true;
}
