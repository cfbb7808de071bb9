#include "engine/action/DataAction.h"

#include "engine/action/ActionLog.h"
#include "engine/action/CAction.h"
#include "engine/devices/CTablet.h"
#include "engine/hid/EventRing.h"
#include "records/SettingsRecords.h"
#include "engine/devices/TabletSlots.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaMethod>
#include <QMutexLocker>

#include <cstring>

namespace {

// Room for the pressure tables of every supported device, made before the first report.
constexpr quint32 kReservedMaxPressure = 16383;

} // namespace

DataAction::DataAction(EventRing* ring, QObject* parent)
    : QObject(parent)
    , m_pAction(new CAction)
    , m_pRing(ring ? ring : &EventRing::instance())
{
    qRegisterMetaType<MULTIDRDATA>();
    m_pAction->ReservePressureTables(kReservedMaxPressure);
    connect(m_pAction, &CAction::PostActionMsg, this, &DataAction::ReceivActionMsg, Qt::DirectConnection);
    connect(m_pAction, &CAction::PostRemoteOtherData, this, &DataAction::ReceiveRemoteOtherValue,
            Qt::DirectConnection);
}

DataAction::~DataAction()
{
    delete m_pAction;
}

void DataAction::RequestStop()
{
    m_bStop = 1;
    m_pRing->wakeConsumer();
}

void DataAction::RunDataLoop()
{
    while (!m_bStop) {
        const bool taken = m_pRing->take(m_Event); // false: woken to look at the stop flag
        // Queued calls (SetCurrentAppName, ResetActionState) that arrived while the loop
        // waited run before the record that woke it.
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
        if (taken)
            HandleRecord(m_Event);
    }
    qCDebug(lcAction) << "DataAction Thread exit";
}

void DataAction::HandleRecord(EVENTDATA& record)
{
    {
        QMutexLocker lock(&g_TabletsMutex);
        CTablet* tablet = TabletSlots::at(record.TabletIndex);
        SUBDEVICE sub{};
        if (tablet) {
            // The identity is read in place: it changes only under g_TabletsMutex, held here.
            const DEVICEATTRIBUTES& attributes = tablet->m_DeviceAttributes;
            if (FindSubDevice(*tablet, attributes, record, sub)) {
                m_pAction->m_TabletIndex = record.TabletIndex;
                if (tablet->m_bSetAreaMode) {
                    // Set-area mode: the pen's taps are the corners of a new work area and
                    // move nothing.
                    tablet->SetAreaByPen(&record);
                } else {
                    bool skip = false;
                    m_pAction->PrepareActionData(&m_Prepared, &record, &attributes, tablet->m_pXmlData,
                                                 &sub, &skip);
                    if (m_bMultiDataWanted.load(std::memory_order_relaxed))
                        emit SentMultiData(tablet, m_Prepared, m_pAction->isEraserData != 0,
                                           m_pAction->curPenID, MacText(sub));
                    m_pAction->SetScreenRatioMargins(tablet->m_fMarginX, tablet->m_fMarginY);
                    m_pAction->DoDataAction(&record, tablet->m_pXmlData, &sub, skip);
                }
            }
        }
    }
    // Only this thread counts, so no read-modify-write (a locked instruction per report).
    m_nHandled.store(m_nHandled.load(std::memory_order_relaxed) + 1, std::memory_order_release);
}

bool DataAction::FindSubDevice(CTablet& tablet, const DEVICEATTRIBUTES& attributes,
                               EVENTDATA& record, SUBDEVICE& sub) const
{
    const int type = attributes.TabletType;
    if (DeviceType::isPenTablet(type) || DeviceType::isPenDisplay(type) || DeviceType::isRemote(type)) {
        if (!tablet.FindSubDevice(&sub, attributes.Mac)) {
            qCDebug(lcAction) << (DeviceType::isRemote(type) ? "Can not Find USB Remote Device"
                                                             : "Can not Find USB Tablet Device");
            return false;
        }
        static_assert(sizeof(record.Mac) >= sizeof(attributes.Mac));
        std::memset(record.Mac, 0, sizeof(record.Mac));
        std::memcpy(record.Mac, attributes.Mac, sizeof(attributes.Mac));
        record.Mac[sizeof(record.Mac) - 1] = '\0';
        if (DeviceType::isRemote(type))
            record.Flags |= EventFlag::ActionThread;
        return true;
    }
    if (type == DeviceType::Receiver) {
        char mac[sizeof(record.Mac) + 1] = {};
        std::memcpy(mac, record.Mac, sizeof(record.Mac));
        if (!tablet.FindSubDevice(&sub, mac)) {
            qCDebug(lcAction) << "Can not Find Dongle Device";
            return false;
        }
        return true;
    }
    return false;
}

const QString& DataAction::MacText(const SUBDEVICE& sub)
{
    if (std::memcmp(m_MacSource, sub.Mac, sizeof(m_MacSource)) != 0 || m_MacText.isNull()) {
        std::memcpy(m_MacSource, sub.Mac, sizeof(m_MacSource));
        m_MacText = QString::fromLatin1(sub.Mac, qstrnlen(sub.Mac, sizeof(sub.Mac)));
    }
    return m_MacText;
}

void DataAction::connectNotify(const QMetaMethod& signal)
{
    if (signal == QMetaMethod::fromSignal(&DataAction::SentMultiData)) {
        m_nMultiDataReceivers.fetch_add(1, std::memory_order_relaxed);
        m_bMultiDataWanted.store(true, std::memory_order_relaxed);
    }
}

// Qt may call this with its connection lock held, so it counts rather than asking
// isSignalConnected (which takes that lock again). An invalid signal (everything of one
// receiver disconnected at once) says nothing of which connections went: the flag stays as it
// is, which at worst copies a record nobody reads.
void DataAction::disconnectNotify(const QMetaMethod& signal)
{
    if (signal != QMetaMethod::fromSignal(&DataAction::SentMultiData))
        return;
    const int left = m_nMultiDataReceivers.fetch_sub(1, std::memory_order_relaxed) - 1;
    if (left <= 0) {
        m_nMultiDataReceivers.store(0, std::memory_order_relaxed);
        m_bMultiDataWanted.store(false, std::memory_order_relaxed);
    }
}

void DataAction::ReceivActionMsg(int tabletId, int msgId, int msgData)
{
    qCDebug(lcAction) << "DataAction ReceivActionMsg:" << tabletId << msgId << msgData;
    emit PostActionMsg(tabletId, msgId, msgData);
}

void DataAction::ReceiveRemoteOtherValue(REMOTEXMLDATA* remote, short type, int value, int charging)
{
    emit PostRemoteOtherData(remote, type, value, charging);
}

void DataAction::ResetActionState()
{
    QMutexLocker lock(&g_TabletsMutex); // the settings pointers are cleared under it
    m_pAction->ResetState();
}

void DataAction::SetCurrentAppName(QString name)
{
    m_pAction->SetCurrentAppName(name);
}
