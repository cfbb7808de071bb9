#include "engine/devices/CTablet.h"

#include "engine/devices/TabletSlots.h"
#include "records/RecordText.h"

#include <QDebug>
#include <QMutexLocker>
#include <QThread>

#include <chrono>
#include <cstring>

namespace {

// How long the list request waits for the receiver's first link-status report.
constexpr std::chrono::milliseconds kPairWait{500};

} // namespace

bool CTablet::IsOpen()
{
    QMutexLocker lock(&m_WriteMutex);
    return m_pDevice != nullptr;
}

void CTablet::RequestReceiverList()
{
    {
        // Each link-status report wakes the waiter holding m_PairMutex, so no answer is lost
        // between the write and the wait.
        std::unique_lock pairLock(m_PairMutex);
        const quint64 before = m_nLinkReports;
        const bool written = WriteReport(DeviceCommand::listRequest());
        if (!written
            || !m_PairWait.wait_for(pairLock, kPairWait, [&] { return m_nLinkReports != before; }))
            qDebug() << "没有枚举已经连接的设备";
    }
    // The answers that arrived so far: the devices they link are there on return.
    if (thread() == QThread::currentThread())
        DeliverLinkChanges();
}

void CTablet::RefreshDongleDevices()
{
    QList<SUBDEVICE> dropped;
    {
        std::lock_guard tablets(g_TabletsMutex);
        if (m_DeviceAttributes.TabletType != DeviceType::Receiver)
            return;
        // A pen tablet that ran on another one's record was never announced: nor is its going.
        const SUBDEVICE* owner = TabletRecordOwner();
        for (const SUBDEVICE& device : std::as_const(m_SubDevices)) {
            if (!owner || &device == owner || !DeviceType::isPenTablet(device.Type))
                dropped.append(device);
        }
        const bool hadDevices = !m_SubDevices.isEmpty();
        m_SubDevices.clear();
        if (hadDevices) {
            // Their records go (the tablet's here, a remote's with the window's handling of
            // DeviceDisconnect): no CAction and no remote configuration pointer keeps them.
            FreeTabletRecord();
        }
    }
    for (const SUBDEVICE& device : dropped)
        emit DeviceDisconnect(m_TabletIndex, device.Type, RecordText(device.Mac));
    RequestReceiverList();
}

bool CTablet::PairToDongle(const SUBDEVICE* peer, quint8 slot)
{
    if (!peer || !peer->bLinked)
        return false;
    return WriteReport(DeviceCommand::pair(slot, peer->ProductId, peer->Address, peer->Type));
}

bool CTablet::UnpairDongleSlot(const SUBDEVICE* own, quint8 slot)
{
    const bool written = own && own->bLinked && WriteReport(DeviceCommand::unpair(slot));
    if (slot == 0) {
        std::lock_guard tablets(g_TabletsMutex);
        std::memset(m_DeviceAttributes.DongleSlots, 0, sizeof m_DeviceAttributes.DongleSlots);
    }
    return written;
}
