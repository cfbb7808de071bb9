#pragma once

// The object of the action thread. Its loop (RunDataLoop) drains the event ring, finds the
// device and sub-device of each record, lets its CAction prepare and execute the record,
// and tells the main window what happened through queued signals.
//
// Thread set-up (see ActionThread): the object lives on the action thread, which runs
// RunDataLoop until RequestStop() (sets the stop flag, then wakes the loop).
//
// SetCurrentAppName and ResetActionState are meant to be invoked as queued calls; the loop
// delivers them between records, on the action thread. Queue them by name
// (invokeMethod(action, "ResetActionState", Qt::QueuedConnection)), not through a member
// pointer or a lambda: the call object is then made inside Qt, whose event queue hands it over
// with a lock ThreadSanitizer cannot see; one made in our code is reported as a race.

#include "engine/devices/DeviceAttributes.h"
#include "engine/hid/EventData.h"
#include "engine/action/MultiDrData.h"
#include "records/SubDevice.h"

#include <QObject>
#include <QString>

#include <atomic>

class CAction;
class CTablet;
class EventRing;
struct tagRemote_XMLData;
typedef tagRemote_XMLData REMOTEXMLDATA;

class DataAction : public QObject {
    Q_OBJECT

public:
    // ring: where the records come from; null means the process-wide EventRing::instance().
    explicit DataAction(EventRing* ring = nullptr, QObject* parent = nullptr);
    ~DataAction() override;

    // Sets the stop flag, then releases one used count of the ring so that a waiting loop
    // wakes and sees it.
    void RequestStop();

    // Handles one record as the loop does (steps from the slot look-up to the execution),
    // holding g_TabletsMutex. Public so that tests drive it without a thread.
    void HandleRecord(EVENTDATA& record);

    // Records taken from the ring and handled (dropped ones included).
    quint64 HandledCount() const { return m_nHandled.load(std::memory_order_acquire); }
    // Whether SentMultiData has a receiver (the pen data is copied into it only then).
    bool MultiDataWanted() const { return m_bMultiDataWanted.load(std::memory_order_relaxed); }

    CAction* m_pAction;
    std::atomic<quint8> m_bStop{0};

public slots:
    void RunDataLoop();
    void ReceivActionMsg(int tabletId, int msgId, int msgData);
    void ReceiveRemoteOtherValue(REMOTEXMLDATA* remote, short type, int value, int charging);
    void ResetActionState();
    void SetCurrentAppName(QString name);

signals:
    void SentMultiData(CTablet* tablet, MULTIDRDATA data, bool isEraserData, int curPenID, QString mac);
    void PostActionMsg(int tabletId, int msgId, int msgData);
    void PostRemoteOtherData(REMOTEXMLDATA* remote, short type, int value, int charging);

protected:
    // Keep m_bMultiDataWanted in line with the connections of SentMultiData.
    void connectNotify(const QMetaMethod& signal) override;
    void disconnectNotify(const QMetaMethod& signal) override;

private:
    bool FindSubDevice(CTablet& tablet, const DEVICEATTRIBUTES& attributes, EVENTDATA& record,
                       SUBDEVICE& sub) const;
    const QString& MacText(const SUBDEVICE& sub);

    EventRing* const m_pRing;
    EVENTDATA m_Event{};           // the record being handled
    MULTIDRDATA m_Prepared{};
    QString m_MacText;             // sub-device key as text, kept while it stays the same
    char m_MacSource[14] = {};
    std::atomic<quint64> m_nHandled{0};
    // Whether SentMultiData has a receiver: the prepared record is copied into the signal
    // only then. Kept by connectNotify and disconnectNotify, so that a report reads a flag
    // rather than looking the signal up.
    std::atomic<bool> m_bMultiDataWanted{false};
    std::atomic<int> m_nMultiDataReceivers{0};
};
