/*
 * Opens and closes one HID interface and routes what its reader thread delivers. Opening gathers
 * the identity in a local copy, publishes it, starts the reader, settles the device type,
 * publishes again and then sends the commands that type needs. Reports reach ReceiveTabletPackets
 * on the reader thread and are passed on by kind. Closing runs the other way: the reader ends
 * first, then the handle is closed under m_WriteMutex, and the settings records are freed last
 * under g_TabletsMutex.
 */
#include "engine/devices/CTablet.h"

#include "engine/action/CAction.h"
#include "engine/devices/DeviceModelTable.h"
#include "engine/hid/DeviceThread.h"
#include "engine/hid/HidApi.h"
#include "engine/hid/ReportKind.h"
#include "engine/devices/IniSettingsFiles.h"
#include "engine/devices/RecordHolders.h"
#include "records/RecordText.h"
#include "records/SettingsRecords.h"
#include "engine/devices/TabletSlots.h"

#include "platform/Clock.h"

#include <QDebug>
#include <QMutexLocker>

#include <cstring>
#include <memory>

namespace {

constexpr int kStringChars = 64;          // wide characters asked for per text string
constexpr int kDescriptorBytes = 64;      // indexed string 100
constexpr int kDeviceKeyBytes = 16;       // indexed string 103
constexpr int kDescriptorIndex = 100;
constexpr int kDeviceKeyIndex = 103;
constexpr int kTypeInfoIndex = 110;
constexpr int kInfo131Index = 131;
constexpr quint32 kDefaultPressure = 8191;
constexpr quint32 kProduct24InchDisplay = 0x520D;
constexpr quint32 kProduct16InchDisplay = 0x520C;
constexpr quint32 kQueryGapMs = 10;

// The text must be null-terminated, as no length is passed.
QByteArray wideToText(const wchar_t* text)
{
    return QString::fromWCharArray(text).toUtf8();
}

} // namespace

CTablet::CTablet()
    : m_pXmlData(new DEVICEXMLDATA)
{
    // OpenDevice starts from a copy of these attributes, so on a first opening a string the device
    // fails to give keeps the zeros set here.
    std::memset(&m_DeviceAttributes, 0, sizeof m_DeviceAttributes);
    std::memset(&m_DisplayState, 0, sizeof m_DisplayState);
    std::memset(&m_OwnSubDevice, 0, sizeof m_OwnSubDevice);
    std::memset(&m_PacketState, 0, sizeof m_PacketState);
    // The own CAction, for the key and dial reports handled on the device thread.
    m_pAction = new CAction;
    // A direct connection runs the slot on whichever thread emits, so messages raised while a key
    // report is handled are passed on from the device thread.
    connect(m_pAction, &CAction::PostActionMsg, this, &CTablet::ReceivActionMsg, Qt::DirectConnection);
}

CTablet::~CTablet()
{
    // Closing comes first: it ends the reader thread, which uses m_pAction, and it still needs
    // m_pXmlData to free the records.
    CloseDevice();
    delete m_pAction;
    m_pAction = nullptr;
    delete m_pXmlData;
    m_pXmlData = nullptr;
    m_SubDevices.clear();
}

int CTablet::OpenDevice(const char* path, const DEVICEMODEL* row)
{
    m_bSaveLock = 0;
    {
        QMutexLocker lock(&g_TabletsMutex);
        m_SubDevices.clear();
        m_strFullDevicePath = path ? QString::fromLocal8Bit(path) : QString();
    }
    if (!path || !row) {
        qInfo() << "OpenDevice without a path or model";
        return 0;
    }

    shid::hid_device* device = shid::hid_open_path(path);
    if (!device) {
        qDebug() << "hid_open_path Failed!";
        emit OpenDeviceFailed();
        return 0;
    }
    {
        // Commands from other threads use m_pDevice under this mutex, so the handle is set under
        // it too.
        QMutexLocker lock(&m_WriteMutex);
        m_pDevice = device;
    }

    // The identity is gathered in a copy and published under g_TabletsMutex: the action
    // thread copies it under that lock for every report, and the reader thread runs from the
    // middle of the opening on. The interface is never read with the lock held.
    DEVICEATTRIBUTES identity = m_DeviceAttributes;
    m_ProductId = row->ProductId;
    SetRecordText(identity.DevicePath, QByteArray(path));
    SetRecordText(identity.PidText, QString::asprintf("PID_%04X", row->ProductId));
    SetRecordText(identity.ModelName, row->ModelName);

    ReadIdentityStrings(identity);

    quint32 defaultMaxX = 0, defaultMaxY = 0, defaultPressure = 0;
    // Only these two displays have fallback extents; for any other product the defaults stay 0.
    if (m_ProductId == kProduct24InchDisplay) {
        defaultMaxX = 105000;
        defaultMaxY = 59000;
        defaultPressure = kDefaultPressure;
    } else if (m_ProductId == kProduct16InchDisplay) {
        defaultMaxX = 68636;
        defaultMaxY = 38608;
        defaultPressure = kDefaultPressure;
    }
    m_bNoDescriptor = ReadDescriptor(identity, defaultMaxX, defaultMaxY, defaultPressure) ? 0 : 1;
    qInfo() << "m_DeviceAttributes.Width" << identity.Width << identity.MaxX << identity.LPI;
    qInfo() << "m_DeviceAttributes.Height" << identity.Height << identity.MaxY << identity.LPI;
    // Published before the reader starts, so that its first report already finds the extents and
    // the maximum pressure.
    PublishIdentity(identity);

    StartReaderThread();

    ReadTypeStrings(identity);
    const int type = ResolveTabletType(identity);
    // The interface and the reader thread are still running on this path. The caller deletes the
    // object on 0, and the destructor then shuts both down.
    if (type == 0) {
        m_bNoDescriptor = 1;
        PublishIdentity(identity);
        emit PenTabletDeviceConnect(m_TabletIndex, 0);
        return 0;
    }
    identity.TabletType = static_cast<qint16>(type);
    qInfo() << "m_DeviceAttributes.TabletType" << identity.TabletType;
    if (IsStartedType(type))
        ReadDeviceKey(identity);
    // Must precede StartByType, which reads TypeInfo from the published attributes, and must
    // follow ReadDeviceKey so that the Mac is included.
    PublishIdentity(identity);

    StartByType(type, row);
    return 1;
}

void CTablet::PublishIdentity(const DEVICEATTRIBUTES& identity)
{
    QMutexLocker lock(&g_TabletsMutex);
    m_DeviceAttributes = identity;
}

void CTablet::ReadIdentityStrings(DEVICEATTRIBUTES& identity)
{
    wchar_t text[kStringChars] = {};
    if (shid::hid_get_manufacturer_string(m_pDevice, text, kStringChars) == 0)
        SetRecordText(identity.Manufacturer, wideToText(text));
    std::memset(text, 0, sizeof text);
    if (shid::hid_get_product_string(m_pDevice, text, kStringChars) == 0)
        SetRecordText(identity.Product, wideToText(text));

    // Looked up by the PID text, for example PID_520D, which OpenDevice has to fill in beforehand.
    // Without a configured name the product string read above is used.
    const QString customName = IniSettingsFiles::modelDisplayName(RecordText(identity.PidText));
    if (!customName.isEmpty())
        SetRecordText(identity.CustomName, customName);
    else
        SetRecordText(identity.CustomName, identity.Product);

    std::memset(text, 0, sizeof text);
    if (shid::hid_get_indexed_string(m_pDevice, 3, text, kStringChars) == 0)
        SetRecordText(identity.SerialNumber, wideToText(text));
    qInfo() << "m_DeviceAttributes.SerialNumber" << identity.SerialNumber;
}

// Indexed strings 4 and 5 as text, 110 (type record) and 131 as raw bytes.
void CTablet::ReadTypeStrings(DEVICEATTRIBUTES& identity)
{
    wchar_t text[kStringChars] = {};
    if (shid::hid_get_indexed_string(m_pDevice, 4, text, kStringChars) == 0)
        SetRecordText(identity.IndexedString4, wideToText(text));
    std::memset(text, 0, sizeof text);
    if (shid::hid_get_indexed_string(m_pDevice, 5, text, kStringChars) == 0)
        SetRecordText(identity.IndexedString5, wideToText(text));
    shid::hid_get_indexed_string2(m_pDevice, kTypeInfoIndex, identity.TypeInfo, sizeof identity.TypeInfo);
    shid::hid_get_indexed_string2(m_pDevice, kInfo131Index, identity.Info131, sizeof identity.Info131);
}

bool CTablet::ReadDescriptor(DEVICEATTRIBUTES& a, quint32 defaultMaxX, quint32 defaultMaxY,
                             quint32 defaultPressure)
{
    quint8 d[kDescriptorBytes] = {};
    // A negative result means the read failed. The buffer is cleared again so that no partial data
    // is decoded and the defaults apply.
    if (m_pDevice && shid::hid_get_indexed_string2(m_pDevice, kDescriptorIndex, d, sizeof d) < 0) {
        qDebug() << "Unable to read indexed string 100\n";
        std::memset(d, 0, sizeof d);
    }
    // The third byte of each extent is stored apart from the lower two. For example d[0] = 0x28,
    // d[1] = 0x9A and d[10] = 0x01 give 0x019A28 = 105000.
    a.MaxX = quint32(d[0]) | quint32(d[1]) << 8 | quint32(d[10]) << 16;
    a.MaxY = quint32(d[2]) | quint32(d[3]) << 8 | quint32(d[11]) << 16;
    a.MaxPressure = quint32(d[6]) | quint32(d[7]) << 8;
    const bool hasExtent = a.MaxX != 0;
    // The X extent alone decides: when it is 0, Y and the pressure are replaced as well, even if
    // the record gave them. LPI is still taken from the record.
    if (!hasExtent) {
        a.MaxX = defaultMaxX;
        a.MaxY = defaultMaxY;
        a.MaxPressure = defaultPressure;
    }
    a.LPI = static_cast<quint16>(d[8] | d[9] << 8);
    // LPI is the divisor below and must not be 0.
    if (a.LPI == 0)
        a.LPI = kDefaultLpi;
    // Size in hundredths of an inch, rounded down: a MaxX of 105000 at an LPI of 5080 gives 2066.
    a.Width = static_cast<quint16>(quint64(a.MaxX) * 100 / a.LPI);
    a.Height = static_cast<quint16>(quint64(a.MaxY) * 100 / a.LPI);
    return hasExtent;
}

int CTablet::ResolveTabletType(DEVICEATTRIBUTES& identity) const
{
    int type = identity.TypeInfo[1];
    // Without an X extent in the descriptor the reported type byte is not used, even when it is
    // set. The product id then decides, and an unknown product yields 0, which makes OpenDevice
    // give the device up.
    if (type == 0 || m_bNoDescriptor) {
        if (m_ProductId == kProduct24InchDisplay)
            type = DeviceType::Display24;
        else if (m_ProductId == kProduct16InchDisplay)
            type = DeviceType::Display16;
        else
            return 0;
        // Written back so that the type byte agrees with the TabletType that OpenDevice derives
        // from the result.
        identity.TypeInfo[1] = static_cast<quint8>(type);
    }
    return type;
}

// Receivers, pen tablets, pen displays and remotes get their key, start commands and
// sub-devices; any other type is only opened and read.
bool CTablet::IsStartedType(int type)
{
    return type == DeviceType::Receiver || DeviceType::isPenTablet(type) || DeviceType::isPenDisplay(type)
        || DeviceType::isRemoteLike(type);
}

// The device key from indexed string 103 into the identity and the own sub-device record.
void CTablet::ReadDeviceKey(DEVICEATTRIBUTES& identity)
{
    quint8 key[kDeviceKeyBytes] = {};
    if (shid::hid_get_indexed_string2(m_pDevice, kDeviceKeyIndex, key, sizeof key) < 0)
        std::memset(key, 0, sizeof key);
    FormatDeviceKey(key, identity.Mac);
    // The sizes are those of the targets: Address takes only the first 6 of the 16 key bytes,
    // while Mac takes the formatted text.
    std::memcpy(m_OwnSubDevice.Address, key, sizeof m_OwnSubDevice.Address);
    std::memcpy(m_OwnSubDevice.Mac, identity.Mac, sizeof m_OwnSubDevice.Mac);
}

void CTablet::StartByType(int type, const DEVICEMODEL* row)
{
    if (!IsStartedType(type))
        return;

    // The own record is completed before it is handed to AddSubDevice. A receiver's own record is
    // never added; the devices linked to it are added instead.
    m_OwnSubDevice.bLinked = 1;
    m_OwnSubDevice.Type = static_cast<quint8>(type);
    m_OwnSubDevice.ProductId = m_ProductId;

    if (type == DeviceType::Receiver) {
        m_OwnSubDevice.Kind = 0;
        // The answer arrives on the reader thread, so that thread must already be running;
        // otherwise this waits out its full 500 ms.
        RequestReceiverList();
        return;
    }
    if (DeviceType::isRemoteLike(type)) {
        qDebug() << "Remote Mac:" << m_OwnSubDevice.Mac;
        // The high byte marks a remote and the low byte comes from the type record: TypeInfo[4] =
        // 2 gives 0x0102.
        m_OwnSubDevice.Kind = static_cast<quint16>(0x0100 | m_DeviceAttributes.TypeInfo[4]);
        SendStartCommand(row);
        AddSubDevice(m_OwnSubDevice);
        return;
    }

    if (type == DeviceType::Display16) {
        qInfo() << "Tablet Mac:" << m_OwnSubDevice.Mac;
        m_OwnSubDevice.Kind = 0;
    } else {
        qDebug() << "Tablet Mac:" << m_OwnSubDevice.Mac;
        m_OwnSubDevice.Kind = 3;
    }
    SendStartCommand(row);
    if (DeviceType::isPenDisplay(type))
        SendPenDisplayQueries();
    AddSubDevice(m_OwnSubDevice);
}

void CTablet::SendStartCommand(const DEVICEMODEL* row)
{
    WriteReport(DeviceCommand::start(row->StartMode));
}

void CTablet::SendPenDisplayQueries()
{
    // The pauses between the three writes block the calling thread for about 20 ms in total.
    SendDisplayCommand(0x00, 0xF0, 0x00, 0, 0, 0x00);
    platform::Clock::sleepMs(kQueryGapMs);
    SendDisplayCommand(0x00, 0x10, 0xF0, 0, 0, 0x00);
    platform::Clock::sleepMs(kQueryGapMs);
    SendDisplayCommand(0x00, 0x05, 0x02, 0, 0, 0x00);
}

void CTablet::StartReaderThread()
{
    if (m_pDeviceThread)
        return;
    m_pDeviceThread = new DeviceThread(m_pDevice, m_ProductId, m_TabletIndex);
    // This object lives on the GUI thread, so a default connection would queue the call and pass
    // only the packet pointer. The direct one handles the report on the reader thread while the
    // emitter is still in its call.
    connect(m_pDeviceThread, &DeviceThread::MySentTabletPackets, this, &CTablet::ReceiveTabletPackets,
            Qt::DirectConnection);
    m_pDeviceThread->start();
}

void CTablet::StopReaderThread()
{
    if (!m_pDeviceThread)
        return;
    // The interruption is requested before the stop command is written, so the thread has been
    // told to end by the time the device reacts.
    m_pDeviceThread->requestInterruption();
    if (shid::hid_device* device = m_pDeviceThread->device()) {
        const DeviceReport stop = DeviceCommand::stop();
        shid::hid_write(device, stop.data(), stop.size());
        m_pDeviceThread->setDevice(nullptr);
    }
    m_pDeviceThread->quit();
    // Waits without a time limit, because a QThread must not be deleted while it runs.
    m_pDeviceThread->wait();
    delete m_pDeviceThread;
    m_pDeviceThread = nullptr;
}

void CTablet::CloseDevice()
{
    // Call CloseDevice without g_TabletsMutex held: the reader thread may need it to finish, and
    // it is locked again below. The reader also uses the handle, so it has to end before
    // hid_close.
    StopReaderThread();
    {
        QMutexLocker lock(&m_WriteMutex);
        if (m_pDevice)
            shid::hid_close(m_pDevice);
        // Commands that get the mutex after this find the interface not open and send nothing.
        m_pDevice = nullptr;
    }
    if (!m_pXmlData)
        return;
    QMutexLocker lock(&g_TabletsMutex);
    if (!m_pXmlData->TabletData && m_pXmlData->RemoteList.isEmpty())
        return;
    // No CAction (the action thread's, or another device's own) keeps a pointer into them.
    CAction::ForgetSettingsRecords();
    // Every pointer into the records is dropped before they are freed, all in one hold of the
    // mutex, so another thread that takes it cannot find a pointer to a freed record.
    m_pCurRemoteAppConfig = nullptr;
    RecordHolders::Forget(this, RecordHolders::Freed::AllRecords);
    SetTabletData(*m_pXmlData, nullptr);
    ReleaseRemotes(*m_pXmlData);
}

void CTablet::ReceiveTabletPackets(quint8* packet, int length)
{
    // Runs on the reader thread, so the handlers must lock whatever they share with the GUI or
    // action thread.
    switch (ReportKind::of(packet, length)) {
    case ReportKind::LinkStatus:
        ReceiveLinkStatus(packet, length);
        break;
    case ReportKind::SettingsReply:
        ReceiveSettingsReply(packet, length);
        break;
    case ReportKind::KeysAndDial:
        ReceiveKeysAndDial(packet, length);
        break;
    default:
        break;
    }
}

void CTablet::ReceivActionMsg(int tabletId, int msgId, int msgData)
{
    // Passes on the own CAction's messages, so that a listener needs to connect only to the
    // tablet.
    emit PostActionMsg(tabletId, msgId, msgData);
}
