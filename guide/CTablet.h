#pragma once

// The setup guide's device object: one opened HID interface with its identity, the devices
// reached through it (the wired device itself, or those linked to a wireless receiver), the
// few settings records the wizard shows, its own settings-file store and its reader thread.
// Much smaller than the main program's: it decodes no pen, key or dial reports.
//
// Threads: the GUI thread opens and closes the object and runs every settings operation; the
// reader thread runs ReceiveTabletPackets, which writes only the light values and the
// receiver's pairing-slot records and hands each link change to the GUI thread.
//
//   CTablet.cpp         construction, opening, closing, output reports
//   CTabletDevices.cpp  sub-devices, settings, the reader thread's reports

#include "guide/DeviceAttributes.h"
#include "guide/GuideRecords.h"

#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <mutex>

namespace shid {
struct hid_device;
}

namespace guide {

struct DEVICEMODEL;
class CXmlConfig;
class DeviceThread;

class CTablet : public QObject {
    Q_OBJECT

public:
    // Makes the settings container and the store (config.xml and Template.xml of the user
    // folder); opens nothing. Such an object can still save the application list.
    CTablet();
    // Closes the device.
    ~CTablet() override;
    CTablet(const CTablet&) = delete;
    CTablet& operator=(const CTablet&) = delete;

    // Opens the interface at path (local 8-bit text) as row says, reads its identity, starts
    // the reader thread and adds the wired device (a receiver is asked for its linked
    // devices instead, up to 500 ms). False when the interface cannot be opened: the open
    // warning is shown and nothing is kept.
    bool OpenDevice(const char* path, const DEVICEMODEL* row);
    // Stops the reader thread (sending the stop report), closes the interface and frees the
    // store and the settings records. Safe to call twice.
    void CloseDevice();

    // GUI thread. Appends device to the sub-devices and makes its settings record: false for a
    // refused second pen device, a type the guide keeps nothing of, or a failed load.
    bool AddSubDevice(const SUBDEVICE& device);
    void RemoveSubDevice(const SUBDEVICE& device);
    bool LoadDeviceConfig(const SUBDEVICE& device);
    // The tablet record; null without sub-devices or without a record.
    TABLETXMLDATA* GetTabletXmlData() const;
    void SaveAllConfig();
    bool SaveAppList();
    // Frees the tablet record (GUI thread).
    void FreeTabletRecord();

    // The store, null once the device is closed; the window gives it the default remote name
    // and the screen count.
    CXmlConfig* XmlConfig() const { return m_pXmlConfig.get(); }
    bool IsOpen() const { return m_pDevice != nullptr; }

    // What the reader thread recorded. Any thread.
    quint8 TabletLightValue() const { return m_TabletLightValue.load(); }
    quint8 WheelLightValue() const { return m_WheelLightValue.load(); }
    // A copy of pairing-slot record 1 or 2 (empty for another slot).
    SUBDEVICE DongleSlot(int slot) const;

    DEVICEATTRIBUTES m_DeviceAttributes;
    QList<SUBDEVICE> m_SubDevices;
    DEVICEXMLDATA* m_pXmlData = nullptr; // owned
    DeviceThread* m_pDeviceThread = nullptr;
    shid::hid_device* m_pDevice = nullptr;
    quint16 m_ProductId = 0;
    int m_TabletIndex = -1;

    // Output reports: 02 B0 <mode> start (mode 4 also starts a linked device, whose address
    // goes to bytes 10-15), 02 B0 02 stop, 02 B8 01 the receiver's list request.
    static constexpr int kReportSize = 32;
    static constexpr quint8 kReportId = 0x02;
    static constexpr quint8 kStartCommand = 0xB0;
    static constexpr quint8 kStopMode = 0x02;
    static constexpr quint8 kLinkedStartMode = 0x04;
    static constexpr quint8 kListRequest = 0xB8;
    static constexpr int kAddressOffset = 10;
    static constexpr int kPairWaitMs = 500;

signals:
    void PenTabletDeviceConnect(int arrayIndex, short TabletType);
    void RemoteDeviceConnect(int arrayIndex, short TabletType, guide::REMOTEXMLDATA* remote);
    void DeviceDisconnect(int TabletIndex, int type, QString mac);

public slots:
    // Reader thread (connected directly to the reader's MySentTabletPackets).
    void ReceiveTabletPackets(quint8* packet, int length);

private slots:
    // GUI thread: the link changes the reader thread queued, in their order.
    void DeliverLinkChanges();

private:
    // One zero-padded report of the leading bytes, with the 6-byte address at bytes 10-15
    // when given, under the write lock; nothing while the interface is not open.
    bool WriteReport(std::initializer_list<quint8> bytes, const std::uint8_t* address = nullptr);
    void ReadIdentity(const DEVICEMODEL* row);
    void ReadDescriptor();
    // Reader thread: the light values and the receiver's link status.
    void HandleLightValues(const quint8* packet);
    void HandleLinkStatus(const quint8* packet);
    // Counts a report the pairing wait may be waiting for and wakes it.
    void WakePairWait();
    // GUI thread: a link change the reader thread handed over.
    void OnLinkChanged(const SUBDEVICE& device);

    std::unique_ptr<CXmlConfig> m_pXmlConfig;
    std::atomic<quint8> m_TabletLightValue{0};
    std::atomic<quint8> m_WheelLightValue{0};
    // The pairing lock and its wait: each light-value or link-status report counts itself
    // in m_nPairWakes and wakes m_PairWait. The pairing-slot records are written under it.
    // Standard types, so that the thread sanitizer follows the wait.
    mutable std::mutex m_PairMutex;
    std::condition_variable m_PairWait;
    quint64 m_nPairWakes = 0;
    SUBDEVICE m_DongleSlots[2];
    // The link changes (pairing-slot records) on their way to the GUI thread, under
    // m_PairMutex. They travel as data beside a call without arguments, so that the thread
    // sanitizer sees their hand-over.
    QList<SUBDEVICE> m_LinkChanges;
    // Around every output report.
    std::mutex m_WriteMutex;
};

} // namespace guide
