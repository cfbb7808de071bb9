#pragma once

#include "engine/devices/DeviceAttributes.h"
#include "engine/devices/DeviceCommand.h"
#include "engine/devices/DisplayState.h"
#include "engine/action/MultiDrData.h"
#include "engine/hid/PacketState.h"
#include "records/SettingsRecords.h"
#include "records/SubDevice.h"

#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace shid {
struct hid_device;
}
struct DEVICEMODEL;
struct EVENTDATA;
class DeviceThread;
class CAction;

// One opened HID interface of a supported device: its identity, the devices reached
// through it (the wired device itself, or the devices paired to the wireless receiver), their
// settings, its reader thread and the commands sent to it. Lives on the GUI thread and is
// owned by its tablet slot (g_tablets).
//
// The implementation is split by role:
//   CTablet.cpp            construction, opening and closing
//   CTabletSubDevices.cpp  sub-devices, settings loading, screen mapping and work area
//                          (with the work area tapped with the pen)
//   CTabletCommands.cpp    output reports (commands, display texts, function labels)
//   CTabletReplies.cpp     what the reader thread hands over: pen-display settings replies
//                          and the receiver's link status
//   CTabletPairing.cpp     the receiver's list request, pairing and unpairing
//   CTabletSave.cpp        save operations and the save lock
//   CTabletKeysAndDial.cpp key and dial reports run through the own CAction (reader thread)
class CTablet : public QObject {
    Q_OBJECT

public:
    CTablet();
    ~CTablet() override;
    CTablet(const CTablet&) = delete;
    CTablet& operator=(const CTablet&) = delete;

    // --- opening and closing (GUI thread) ---
    // Opens the interface at path as the model row says, reads the identity, starts the
    // reader thread, sends the start commands and adds the wired device. 0 when the device is
    // not kept (the caller deletes the object), 1 otherwise.
    int OpenDevice(const char* path, const DEVICEMODEL* row);
    // Stops the reader thread (sending the stop command), closes the interface and frees the
    // settings records.
    void CloseDevice();

    // --- sub-devices and settings (GUI thread) ---
    int AddSubDevice(const SUBDEVICE& device);
    void RemoveSubDevice(const SUBDEVICE& device);
    // Copies the sub-device whose Mac equals mac into out; 0 when none (or mac is null).
    int FindSubDevice(SUBDEVICE* out, const char* mac) const;
    // The settings root's tablet record; null while no sub-device is registered.
    TABLETXMLDATA* GetTabletXmlData() const;
    // Frees the tablet record, with every pointer into the settings records dropped in the
    // same hold. Call with g_TabletsMutex held.
    void FreeTabletRecord();
    int LoadDeviceConfig(const SUBDEVICE& device);
    void LoadLastScreenMapping(QString mac);
    void SaveLastScreenMapping();
    // Recomputes the work area (TX, TY, TW, TH) from the preset TabletPannelId.
    void UpdateWorkArea();
    void SetScreenRatioMargins(float x, float y);

    // --- set-area mode: the work area tapped with the pen ---
    // m_bSetAreaMode: the GUI thread switches the mode on by storing SetAreaOn, which starts a
    // fresh capture waiting for its first tap (also when a capture was abandoned after one
    // tap), and off by storing SetAreaOff. The action thread marks the first tap taken and
    // switches the mode off after the second.
    static constexpr quint8 SetAreaOff = 0;
    static constexpr quint8 SetAreaOn = 1;
    static constexpr quint8 SetAreaCornerTaken = 2;
    // Action thread, with g_TabletsMutex held, for every event while the mode is on: a tip
    // touching down is a corner; the second corner ends the capture with SetAreaOk (the area
    // in hundredths of an inch of the rotated frame). The help texts go to the on-screen
    // label (ActionLabel).
    void SetAreaByPen(const EVENTDATA* event);

    // --- receiver pairing (GUI thread) ---
    // Receiver connections only: drops every sub-device (their tablet record is freed and
    // DeviceDisconnect emitted for each), asks the receiver for its linked devices and waits
    // up to 500 ms for the first answer. The link changes that arrived by then are added
    // before it returns; later ones when the event loop runs. Call it without g_TabletsMutex
    // held: the reader thread takes it to record the answer.
    void RefreshDongleDevices();
    // Sends this device the pair command with the peer's identity and the slot (0 on a
    // wired device: the peer is the receiver). False, and nothing sent, when the peer is
    // not linked; false when the command could not be written.
    bool PairToDongle(const SUBDEVICE* peer, quint8 slot);
    // Sends this device the unpair command for the slot (0: every slot) when own is linked;
    // true when it was written. Slot 0 also clears both pairing slots, written or not.
    bool UnpairDongleSlot(const SUBDEVICE* own, quint8 slot);

    // The pen display's settings as its replies last reported them (a copy: the reader
    // thread writes them). Any thread.
    DISPLAYSTATE DisplayState() const;

    // --- commands: each is one zero-padded 32-byte output report written under
    // m_WriteMutex; nothing is sent while the interface is not open. An address argument
    // points to a target's 6-byte Address and may be null. Any thread. ---
    void SetLightColor(quint8 red, quint8 green, quint8 blue, const SUBDEVICE* device);
    void SetRemoteRingColor(quint8 red, quint8 green, quint8 blue, const quint8* address);
    // The ring colour of the configuration's dial mode in force (wid counts from 1; a wid
    // outside 1-4 counts as 1), from the ring colour table.
    void SendRingColorOfCurrentMode(const REMOTEAPPCONFIG* config, const quint8* address);
    void SetDialSensitivity(quint8 sensitivity, const quint8* address);
    void QuerySleepTime(const quint8* address);
    void SetSleepTime(quint8 minutes, const quint8* address);
    void QueryRemoteState(const quint8* address); // sent 50 ms after the call
    // The replies a device reached through a receiver, or a remote, is asked for when it
    // arrives: the sleep-time query at once, then QueryRemoteState's pause later the state
    // query and the display-brightness query, in that order. The pause is a timer on this
    // object's thread (which runs an event loop), not a sleep of the caller; a device
    // deleted before it sends nothing more. The object's own thread only.
    void QueryArrivalReplies(const quint8* address);
    void SetRemoteOrientation(quint8 value, const quint8* address);
    void QueryOLEDBrightness(const quint8* address);
    void SetOLEDBrightness(quint8 level, const quint8* address);
    void SendOLEDText(quint8 kind, quint8 number, quint8 third, QString text, const quint8* address);
    void SendDisplayCommand(quint8 p1, quint8 p2, quint8 p3, qint8 p4, qint8 p5, quint8 p6);

    // The short name of a key's function for the remote's display.
    void GetFunctionLabel(QString* out, const KEYFUNDATA* function);
    // Sends a newly connected remote its orientation, ring colour and eight key labels.
    void InitRemoteOLEDAndLed(REMOTEXMLDATA* remote);
    // Sends the ring colour and the eight key labels of a configuration.
    void UpdateRemoteOLEDAndLed(REMOTEAPPCONFIG* config, const quint8* address);
    // Puts config (remote's own or one of its per-application configurations) in force:
    // m_pCurRemoteAppConfig and the remote's configInForce. g_TabletsMutex held.
    void PutRemoteConfigInForce(REMOTEXMLDATA& remote, REMOTEAPPCONFIG* config);
    // The configuration in force on remote behind tablet: m_pCurRemoteAppConfig when it is one
    // of remote's; when it is another remote's (a receiver pairs two), the one last put in
    // force on remote; remote's own when neither says (or tablet is null). g_TabletsMutex held.
    static REMOTEAPPCONFIG* RemoteConfigInForce(const CTablet* tablet, REMOTEXMLDATA& remote);

    // --- saving (GUI thread) ---
    void SetSaveLock(bool locked);
    int SaveLargePenConfig();
    int SaveThinPenConfig();
    int SaveTabletKeyConfig();
    int SavePreferenceConfig();
    int SaveRadialConfig();
    int SaveTabletConfig();
    int SaveAllConfig();
    int SaveRemoteConfig(REMOTEXMLDATA* remote, REMOTEAPPCONFIG* config);
    int AddRemoteAppConfig(REMOTEXMLDATA* remote, REMOTEAPPCONFIG* config);
    int RemoveRemoteAppConfig(REMOTEXMLDATA* remote, REMOTEAPPCONFIG* config);
    // Gives the connection's remotes without a default group the group (1 or 2); 1 when
    // group 2 was given to at least one of them.
    int SetRemoteDefaultGroup(int group);

    // --- members ---
    DEVICEXMLDATA* m_pXmlData;
    DEVICEATTRIBUTES m_DeviceAttributes;
    // The whole path the interface was opened at (DevicePath keeps at most 259 characters of
    // it): its removal is matched against this. Written by OpenDevice under g_TabletsMutex.
    QString m_strFullDevicePath;
    QList<SUBDEVICE> m_SubDevices;
    std::atomic<float> m_fMarginX{0.0f}; // read by the action thread
    std::atomic<float> m_fMarginY{0.0f};
    quint8 m_bNoDescriptor = 0;
    DeviceThread* m_pDeviceThread = nullptr;
    SUBDEVICE m_OwnSubDevice;
    shid::hid_device* m_pDevice = nullptr;
    quint32 m_ProductId = 0;
    qint32 m_TabletIndex = -1;
    PACKETSTATE m_PacketState;
    // The remote configuration in force: set by InitRemoteOLEDAndLed and by the own or the
    // action thread's CAction (SelectRemoteAppConfig), read by the remote pages; cleared
    // whenever the settings records are freed or replaced.
    std::atomic<REMOTEAPPCONFIG*> m_pCurRemoteAppConfig{nullptr};
    // The receiver's list request and its answer: each link-status report counts itself in
    // m_nLinkReports and wakes m_PairWait, both under m_PairMutex. Standard types, so that the
    // thread sanitizer follows the wait (a QWaitCondition releases its mutex inside Qt).
    std::mutex m_PairMutex;
    std::condition_variable m_PairWait;
    quint64 m_nLinkReports = 0;
    std::atomic<quint8> m_bSetAreaMode{SetAreaOff};
    qint32 m_AreaCorners[4] = {}; // first and second tap (x, y); action thread only
    QMutex m_WriteMutex;
    quint8 m_bSaveLock = 0;
    // Own CAction for key and dial reports handled on the device thread.
    CAction* m_pAction = nullptr;

signals:
    void PenTabletDeviceConnect(int arrayIndex, short tabletType);
    void RemoteDeviceConnect(int arrayIndex, short tabletType, REMOTEXMLDATA* remote);
    void DeviceDisconnect(int tabletIndex, int type, QString mac);
    void PostActionMsg(int tabletId, int msgId, int msgData);
    // Decoded key and dial data of a report handled on the device thread.
    void SentMultiData(CTablet* tablet, MULTIDRDATA data, bool isEraserData, int curPenID, QString mac);
    void SetAreaOk(short x, short y, short width, short height);
    // The interface could not be opened: the window shows its notice ("Common.tips1").
    void OpenDeviceFailed();

public slots:
    // Reports the reader thread hands over raw (runs on the reader thread).
    void ReceiveTabletPackets(quint8* packet, int length);
    void ReceivActionMsg(int tabletId, int msgId, int msgData);

private slots:
    // GUI thread: adds and removes the devices of the queued link changes, in their order;
    // nothing once the connection is closed. A device already among the sub-devices is not
    // added a second time (the receiver may report a link again without a link-down).
    void DeliverLinkChanges();

private:
    struct LinkChange {
        SUBDEVICE device;
        bool linked;
    };

    // The handlers of ReceiveTabletPackets, one per report kind (reader thread).
    void ReceiveLinkStatus(const quint8* packet, int length);
    void ReceiveSettingsReply(const quint8* packet, int length);
    void ReceiveKeysAndDial(const quint8* packet, int length);

    // Writes one report under m_WriteMutex; false when not open or the write failed.
    bool WriteReport(const DeviceReport& report);
    bool IsOpen();
    // Hands the addition (linked) or removal of a device behind the receiver to the GUI
    // thread (reader thread): queued in m_LinkChanges, delivered by DeliverLinkChanges.
    void QueueLinkChange(const SUBDEVICE& device, bool linked);
    // Reads the descriptor record into MaxX, MaxY, MaxPressure, LPI, Width and Height; the
    // defaults stand in when it gives no X extent. True when it gave an X extent.
    bool ReadDescriptor(DEVICEATTRIBUTES& identity, quint32 defaultMaxX, quint32 defaultMaxY,
                        quint32 defaultPressure);
    void ReadIdentityStrings(DEVICEATTRIBUTES& identity);
    void ReadTypeStrings(DEVICEATTRIBUTES& identity);
    void ReadDeviceKey(DEVICEATTRIBUTES& identity);
    int ResolveTabletType(DEVICEATTRIBUTES& identity) const;
    static bool IsStartedType(int type);
    // Stores the identity gathered while opening as m_DeviceAttributes under g_TabletsMutex.
    void PublishIdentity(const DEVICEATTRIBUTES& identity);
    void StartByType(int type, const DEVICEMODEL* row);
    void StartReaderThread();
    void StopReaderThread();
    // Holding m_PairMutex, writes the list request and waits up to 500 ms for a link-status
    // report to wake it; then adds the linked devices whose reports arrived by then.
    void RequestReceiverList();
    void SendStartCommand(const DEVICEMODEL* row);
    void SendPenDisplayQueries();
    int AddTabletRecord(const SUBDEVICE& device, bool& emitConnect);
    void CompleteMappingFields(const SUBDEVICE& device);
    QString MappingKey() const;
    // The first pen tablet or pen display of the sub-device list, or null.
    const SUBDEVICE* FirstPenSubDevice() const;
    // The sub-device whose settings the tablet record holds (its key), or null without a
    // record. Call on the GUI thread or with g_TabletsMutex held.
    const SUBDEVICE* TabletRecordOwner() const;
    void SendKeyLabels(const REMOTEAPPCONFIG* config, const quint8* address, bool pauseBefore);
    int SaveTypeCode() const;

    // Link changes from the reader thread for the GUI thread.
    QList<LinkChange> m_LinkChanges;
    std::mutex m_LinkChangesMutex;
    // Written on the reader thread under m_DisplayStateMutex; read through DisplayState().
    DISPLAYSTATE m_DisplayState;
    mutable std::mutex m_DisplayStateMutex;
};
