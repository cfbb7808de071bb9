#include "ui/remote/RemoteWidget.h"

#include "engine/devices/CTablet.h"
#include "engine/devices/TabletSlots.h"
#include "records/RecordText.h"
#include "records/SettingsRecords.h"
#include "settings/CXmlConfig.h"

#include <QFontMetrics>
#include <QLabel>

#include <mutex>

namespace {

constexpr int kNameWidth = 740;
const QRect kNameRect(20, 20, kNameWidth, 30);
const QString kOtherApp = QStringLiteral("Other.app");
constexpr int kOwnConfigIndex = 1;
constexpr int kCharging = 1;

} // namespace

RemoteWidget::RemoteWidget(REMOTEXMLDATA* remote, QWidget* parent)
    : QWidget(parent)
{
    m_pNameLabel = new QLabel(this);
    m_pNameLabel->setObjectName(QStringLiteral("RemoteNameLabel"));
    m_pNameLabel->setGeometry(kNameRect);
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
    if (index == kOwnConfigIndex || appPath.isEmpty() || appPath == kOtherApp)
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
// The remote's default profiles come with the page.
void RemoteWidget::RestoreAppDefault() {}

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
