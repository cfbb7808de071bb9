#include "ui/pen/PentabletWidget.h"

#include "engine/devices/CTablet.h"
#include "engine/devices/TabletSlots.h"
#include "records/RecordText.h"

#include <QFontMetrics>
#include <QLabel>

#include <mutex>

namespace {

const QRect kNameRect(20, 20, PentabletWidget::kNameWidth, 30);
const QString kOtherApp = QStringLiteral("Other.app");
constexpr int kOwnConfigIndex = 1;

} // namespace

PentabletWidget::PentabletWidget(CTablet* tablet, short deviceType, QWidget* parent)
    : QWidget(parent), m_pTablet(tablet), m_DeviceType(deviceType)
{
    m_pNameLabel = new QLabel(this);
    m_pNameLabel->setObjectName(QStringLiteral("DeviceNameLabel"));
    m_pNameLabel->setGeometry(kNameRect);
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
        if (index == kOwnConfigIndex || appPath.isEmpty() || appPath == kOtherApp) {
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
void PentabletWidget::RestoreDefaults() {}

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
