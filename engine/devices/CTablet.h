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
#include <QWaitCondition>

#include <atomic>

namespace shid {
struct hid_device;
}
struct DEVICEMODEL;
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
//   CTabletCommands.cpp    output reports (commands, display texts, function labels)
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
    int LoadDeviceConfig(const SUBDEVICE& device);
    void LoadLastScreenMapping(QString mac);
    void SaveLastScreenMapping();
    // Recomputes the work area (TX, TY, TW, TH) from the preset TabletPannelId.
    void UpdateWorkArea();
    void SetScreenRatioMargins(float x, float y);

    // --- commands: each is one zero-padded 32-byte output report written under
    // m_WriteMutex; nothing is sent while the interface is not open. An address argument
    // points to a target's 6-byte Address and may be null. Any thread. ---
    void SetLightColor(quint8 red, quint8 green, quint8 blue, const SUBDEVICE* device);
    void SetRemoteRingColor(quint8 red, quint8 green, quint8 blue, const quint8* address);
    void SetDialSensitivity(quint8 sensitivity, const quint8* address);
    void QuerySleepTime(const quint8* address);
    void SetSleepTime(quint8 minutes, const quint8* address);
    void QueryRemoteState(const quint8* address); // sent 50 ms after the call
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
    QList<SUBDEVICE> m_SubDevices;
    std::atomic<float> m_fMarginX{0.0f}; // read by the action thread
    std::atomic<float> m_fMarginY{0.0f};
    quint8 m_bNoDescriptor = 0;
    DISPLAYSTATE m_DisplayState;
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
    QMutex m_PairMutex;
    QWaitCondition m_PairWait;
    std::atomic<quint8> m_bSetAreaMode{0};
    qint32 m_AreaCorners[4] = {};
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

private:
    // The handlers of ReceiveTabletPackets, one per report kind (reader thread).
    void ReceiveLinkStatus(const quint8* packet, int length);
    void ReceiveSettingsReply(const quint8* packet, int length);
    void ReceiveKeysAndDial(const quint8* packet, int length);

    // Writes one report under m_WriteMutex; false when not open or the write failed.
    bool WriteReport(const DeviceReport& report);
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
    void RequestReceiverList();
    void SendStartCommand(const DEVICEMODEL* row);
    void SendPenDisplayQueries();
    int AddTabletRecord(const SUBDEVICE& device, bool& emitConnect);
    void CompleteMappingFields(const SUBDEVICE& device);
    QString MappingKey() const;
    void SendRingColorOfCurrentMode(const REMOTEAPPCONFIG* config, const quint8* address);
    void SendKeyLabels(const REMOTEAPPCONFIG* config, const quint8* address, bool pauseBefore);
    int SaveTypeCode() const;
};
