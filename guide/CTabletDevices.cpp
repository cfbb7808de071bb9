// guide::CTablet: the sub-devices and their settings records, and the reports the reader
// thread hands over.

#include "guide/CTablet.h"

#include "engine/hid/ReportKind.h"
#include "guide/CXmlConfig.h"
#include "guide/ScreenTable.h"

#include <QDebug>
#include <QMetaObject>

#include <algorithm>
#include <cstring>

namespace guide {
namespace {

// The small pen tablets report no extent of their own.
constexpr quint32 kGuideSmallTabletMaxX = 35600;
constexpr quint32 kGuideSmallTabletMaxY = 20200;
// A light-value report: 02 B4 01 00 <which> <value>.
constexpr int kGuideLightReportSize = 6;
constexpr quint8 kGuideTabletLight = 2;
constexpr quint8 kGuideWheelLight = 1;
// A link-status report: 02 F8 <link> <slot> <type> ... <address at 10-15>.
constexpr int kGuideLinkReportSize = 16;
constexpr quint8 kGuideLinkedBit = 0x02;
constexpr std::uint16_t kGuideLinkedRemoteKind = 0x0108;
constexpr std::uint16_t kGuidePenDeviceKind = 3;

QString GuideKeyOf(const SUBDEVICE& device)
{
    return QString::fromLatin1(device.Mac, int(strnlen(device.Mac, sizeof device.Mac)));
}

} // namespace

bool CTablet::AddSubDevice(const SUBDEVICE& device)
{
    m_SubDevices.append(device);
    const int type = device.Type;
    if (DeviceType::IsPenTablet(type) || type == DeviceType::PenDisplay24) {
        if (m_pXmlData->pTabletData) {
            qDebug() << "只允许添加一个Tablet";
            return false;
        }
        m_pXmlData->pTabletData = new TABLETXMLDATA{};
        DEVICEATTRIBUTES& a = m_DeviceAttributes;
        const char* modelName = nullptr;
        if (DeviceType::IsSmallTablet(type)) {
            a.MaxX = kGuideSmallTabletMaxX;
            a.MaxY = kGuideSmallTabletMaxY;
            const quint16 lpi = a.LPI > 0 ? a.LPI : kDefaultLpi;
            a.Width = SizeInHundredths(kGuideSmallTabletMaxX, lpi);
            a.Height = SizeInHundredths(kGuideSmallTabletMaxY, lpi);
            modelName = "PenTabletPico";
        } else if (type == DeviceType::PenDisplay24) {
            // Its sizes are those of its descriptor, as read at the opening.
            modelName = "DisplayTabletAlto";
        }
        const bool loaded = LoadDeviceConfig(device);
        if (modelName)
            a.ModelName = modelName;
        emit PenTabletDeviceConnect(m_TabletIndex, static_cast<short>(type));
        return loaded;
    }
    if (DeviceType::IsRemote(type)) {
        const bool loaded = LoadDeviceConfig(device);
        if (!m_pXmlData->RemoteList.empty()) {
            emit RemoteDeviceConnect(m_TabletIndex, m_DeviceAttributes.TabletType,
                                     m_pXmlData->RemoteList.back().get());
        }
        return loaded;
    }
    return false;
}

bool CTablet::LoadDeviceConfig(const SUBDEVICE& device)
{
    if (!m_pXmlConfig || !m_pXmlConfig->LoadDeviceConfig(m_pXmlData, device))
        return false;
    TABLETXMLDATA* tablet = m_pXmlData->pTabletData;
    if (!DeviceType::IsPenTablet(device.Type) || !tablet)
        return true;
    if (tablet->TW == 0)
        tablet->TW = static_cast<std::int16_t>(m_DeviceAttributes.Width);
    if (tablet->TH == 0)
        tablet->TH = static_cast<std::int16_t>(m_DeviceAttributes.Height);
    const int id = tablet->ScreenMappingId;
    // Without a usable screen of that id the area stays unset, as the file has it.
    if (tablet->SW == 0 && tablet->SH == 0 && id >= 0 && id < kScreenTableSize
        && IsUsableScreenArea(g_ScreenTable.Rects[id])) {
        const QRect& screen = g_ScreenTable.Rects[id];
        tablet->SX = static_cast<std::int16_t>(screen.left());
        tablet->SY = static_cast<std::int16_t>(screen.top());
        tablet->SW = static_cast<std::int16_t>(screen.width());
        tablet->SH = static_cast<std::int16_t>(screen.height());
    }
    return true;
}

void CTablet::RemoveSubDevice(const SUBDEVICE& device)
{
    const auto found = std::find_if(m_SubDevices.begin(), m_SubDevices.end(), [&](const SUBDEVICE& entry) {
        return std::strncmp(entry.Mac, device.Mac, sizeof entry.Mac) == 0;
    });
    if (found == m_SubDevices.end())
        return;
    const SUBDEVICE removed = *found;
    m_SubDevices.erase(found);
    if (DeviceType::IsPenDevice(device.Type))
        FreeTabletRecord();
    emit DeviceDisconnect(m_TabletIndex, removed.Type, GuideKeyOf(removed));
}

TABLETXMLDATA* CTablet::GetTabletXmlData() const
{
    if (m_SubDevices.isEmpty() || !m_pXmlData)
        return nullptr;
    return m_pXmlData->pTabletData;
}

void CTablet::FreeTabletRecord()
{
    delete m_pXmlData->pTabletData;
    m_pXmlData->pTabletData = nullptr;
    m_pXmlData->TabletType = 0;
}

void CTablet::SaveAllConfig()
{
    if (m_pXmlConfig)
        m_pXmlConfig->SaveAllConfig(m_pXmlData);
}

bool CTablet::SaveAppList()
{
    return m_pXmlConfig && m_pXmlConfig->SaveAppList();
}

// --- the reader thread's reports ----------------------------------------------------------

void CTablet::ReceiveTabletPackets(quint8* packet, int length)
{
    const quint8 kind = ReportKind::of(packet, length);
    if (kind == ReportKind::LightValues) {
        if (length < kGuideLightReportSize) {
            qDebug() << "a light-value report of" << length << "bytes is ignored";
            return;
        }
        HandleLightValues(packet);
    } else if (kind == ReportKind::LinkStatus) {
        if (length < kGuideLinkReportSize) {
            qDebug() << "a link-status report of" << length << "bytes is ignored";
            return;
        }
        HandleLinkStatus(packet);
    }
}

void CTablet::HandleLightValues(const quint8* packet)
{
    if (packet[2] != 1 || packet[3] != 0)
        return;
    if (packet[4] == kGuideTabletLight) {
        m_TabletLightValue.store(packet[5]);
        qDebug() << "TabletLightValue" << packet[5];
    } else if (packet[4] == kGuideWheelLight) {
        m_WheelLightValue.store(packet[5]);
        qDebug() << "WheelLightValue" << packet[5];
    } else {
        return;
    }
    WakePairWait();
}

void CTablet::HandleLinkStatus(const quint8* packet)
{
    if (packet[2] == 0)
        return;
    const int slot = packet[3];
    if (slot != 1 && slot != 2)
        return;
    const quint8* address = packet + kAddressOffset;
    SUBDEVICE record;
    record.bValid = 1;
    record.bLinked = (packet[2] & kGuideLinkedBit) ? 1 : 0;
    record.Type = packet[4];
    std::memcpy(record.Address, address, sizeof record.Address);
    FormatDeviceKey(record.Address, record.Mac);
    const QByteArray key(record.Mac);
    if (DeviceType::IsRemote(record.Type))
        record.Kind = kGuideLinkedRemoteKind;
    else if (record.Type == 16)
        record.Kind = kGuidePenDeviceKind;
    qDebug().noquote() << "mac:" << key << "bConnect" << record.bLinked;
    qDebug().noquote() << "Device mac" << key;
    // The sub-devices, the records and config.xml belong to the GUI thread.
    {
        std::lock_guard lock(m_PairMutex);
        m_DongleSlots[slot - 1] = record;
        m_LinkChanges.append(record);
    }
    QMetaObject::invokeMethod(this, "DeliverLinkChanges", Qt::QueuedConnection);
    WakePairWait();
}

void CTablet::WakePairWait()
{
    {
        std::lock_guard lock(m_PairMutex);
        ++m_nPairWakes;
    }
    m_PairWait.notify_all();
}

void CTablet::DeliverLinkChanges()
{
    QList<SUBDEVICE> changes;
    {
        std::lock_guard lock(m_PairMutex);
        changes.swap(m_LinkChanges);
    }
    for (const SUBDEVICE& device : std::as_const(changes))
        OnLinkChanged(device);
}

void CTablet::OnLinkChanged(const SUBDEVICE& device)
{
    // A change that arrives after the close finds nothing to change.
    if (!m_pDevice)
        return;
    if (!device.bLinked) {
        RemoveSubDevice(device);
        return;
    }
    // A receiver repeats the link of a device it already reported (each list request is
    // answered with every linked device): the device keeps its one record.
    const bool known = std::any_of(m_SubDevices.cbegin(), m_SubDevices.cend(), [&](const SUBDEVICE& entry) {
        return std::strncmp(entry.Mac, device.Mac, sizeof entry.Mac) == 0;
    });
    if (!known)
        AddSubDevice(device);
    WriteReport({ kReportId, kStartCommand, kLinkedStartMode }, device.Address);
}

} // namespace guide
