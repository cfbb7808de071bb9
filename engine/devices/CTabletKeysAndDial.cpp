// CTablet: key and dial reports (byte 1 0xF0), which the reader thread hands over raw. They
// are decoded again with the CTablet's own parser state and run through its own CAction on
// the reader thread.

#include "engine/devices/CTablet.h"

#include "engine/action/CAction.h"
#include "engine/hid/EventData.h"
#include "engine/hid/ReportParser.h"
#include "engine/devices/TabletSlots.h"

#include <QDebug>
#include <QMetaMethod>
#include <QMutexLocker>

#include <cstring>

namespace {

constexpr quint16 kKeysOrDial = EventFlag::KeyStates | EventFlag::DialStep;

} // namespace

void CTablet::ReceiveKeysAndDial(const quint8* packet, int length)
{
    EVENTDATA event;
    std::memset(&event, 0, sizeof event);
    ParseTabletPacket(&m_PacketState, packet, length, &event);
    // The reader thread's own decode found keys or a dial step; this state follows the same
    // reports, so a report without either has nothing to run.
    if (!(event.Flags & kKeysOrDial))
        return;

    // The sub-devices, the settings records and the slot are the GUI thread's, which changes
    // them only while holding g_TabletsMutex.
    QMutexLocker tablets(&g_TabletsMutex);
    event.TabletIndex = m_TabletIndex;
    event.ProductId = m_ProductId;

    SUBDEVICE sub{};
    if (m_DeviceAttributes.TabletType == DeviceType::Receiver) {
        char mac[sizeof event.Mac + 1] = {};
        std::memcpy(mac, event.Mac, sizeof event.Mac);
        if (!FindSubDevice(&sub, mac)) {
            qDebug() << "Can not Find Dongle Device";
            return;
        }
    } else {
        if (!FindSubDevice(&sub, m_DeviceAttributes.Mac)) {
            qDebug() << "Can not Find USB Tablet Device";
            return;
        }
        static_assert(sizeof event.Mac >= sizeof m_DeviceAttributes.Mac);
        std::memset(event.Mac, 0, sizeof event.Mac);
        std::memcpy(event.Mac, m_DeviceAttributes.Mac, sizeof m_DeviceAttributes.Mac);
        event.Mac[sizeof event.Mac - 1] = '\0';
    }

    m_pAction->m_TabletIndex = m_TabletIndex;
    bool skip = false;
    MULTIDRDATA prepared{};
    m_pAction->PrepareActionData(&prepared, &event, &m_DeviceAttributes, m_pXmlData, &sub, &skip);
    if (isSignalConnected(QMetaMethod::fromSignal(&CTablet::SentMultiData)))
        emit SentMultiData(this, prepared, m_pAction->isEraserData != 0, m_pAction->curPenID,
                           QString::fromLatin1(sub.Mac, qsizetype(qstrnlen(sub.Mac, sizeof sub.Mac))));
    m_pAction->DoDataAction(&event, m_pXmlData, &sub, skip);
}
