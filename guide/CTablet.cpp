// guide::CTablet: construction, opening, closing and the output reports.

#include "guide/CTablet.h"

#include "engine/hid/HidApi.h"
#include "guide/CXmlConfig.h"
#include "guide/DeviceModelTable.h"
#include "guide/DeviceThread.h"
#include "guide/OpenWarning.h"
#include "guide/TabletSlots.h"
#include "settings/SettingsFolders.h"

#include <QDebug>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace guide {

CTablet* g_tablets[kTabletSlotCount] = {};

namespace {

constexpr int kGuideStringChars = 64;
constexpr int kGuideDescriptorSize = 64;
constexpr int kGuideAddressStringSize = 16;

// The device's text through read (a wide-character buffer of 64), as local 8-bit text; empty
// when it cannot be read.
template <typename Read>
QByteArray GuideDeviceText(Read read)
{
    wchar_t buffer[kGuideStringChars] = {};
    if (read(buffer, kGuideStringChars) != 0) {
        qDebug() << "Unable to read a string of the device";
        return {};
    }
    return QString::fromWCharArray(buffer).toLocal8Bit();
}

} // namespace

CTablet::CTablet()
    : m_pXmlData(new DEVICEXMLDATA)
    , m_pXmlConfig(std::make_unique<CXmlConfig>(SettingsFolders::UserFolder()))
{
}

CTablet::~CTablet()
{
    CloseDevice();
    delete m_pXmlData;
}

bool CTablet::OpenDevice(const char* path, const DEVICEMODEL* row)
{
    m_SubDevices.clear();
    if (!path || !row)
        return false;
    m_pDevice = shid::hid_open_path(path);
    if (!m_pDevice) {
        qDebug() << "hid_open_path Failed!";
        OpenWarning::Show();
        return false;
    }
    m_ProductId = row->ProductId;
    m_DeviceAttributes.DevicePath = QString::fromLocal8Bit(path);
    ReadIdentity(row);
    ReadDescriptor();

    if (!m_pDeviceThread) {
        m_pDeviceThread = new DeviceThread(m_pDevice, m_ProductId, m_TabletIndex);
        connect(m_pDeviceThread, &DeviceThread::MySentTabletPackets, this, &CTablet::ReceiveTabletPackets,
                Qt::DirectConnection);
        m_pDeviceThread->start(QThread::InheritPriority);
    }

    m_DeviceAttributes.IndexedString4 = GuideDeviceText([this](wchar_t* b, int n) {
        return shid::hid_get_indexed_string(m_pDevice, 4, b, n); });
    m_DeviceAttributes.IndexedString5 = GuideDeviceText([this](wchar_t* b, int n) {
        return shid::hid_get_indexed_string(m_pDevice, 5, b, n); });
    if (shid::hid_get_indexed_string2(m_pDevice, 110, m_DeviceAttributes.TypeInfo, kTypeInfoSize) != 0)
        qDebug() << "Unable to read indexed string 110";
    if (shid::hid_get_indexed_string2(m_pDevice, 131, m_DeviceAttributes.Info131, kInfo131Size) != 0)
        qDebug() << "Unable to read indexed string 131";
    const int type = m_DeviceAttributes.TypeInfo[1];
    m_DeviceAttributes.TabletType = static_cast<qint16>(type);

    if (type == DeviceType::Receiver) {
        std::unique_lock lock(m_PairMutex);
        const quint64 before = m_nPairWakes;
        WriteReport({ kReportId, kListRequest, 0x01 });
        if (!m_PairWait.wait_for(lock, std::chrono::milliseconds(kPairWaitMs),
                                 [&] { return m_nPairWakes != before; })) {
            qDebug() << "not device 没有枚举已经连接的设备";
        }
        return true;
    }

    SUBDEVICE own;
    if (DeviceType::IsPenDevice(type) || DeviceType::IsRemote(type)) {
        quint8 address[kGuideAddressStringSize] = {};
        if (shid::hid_get_indexed_string2(m_pDevice, 103, address, sizeof address) != 0)
            qDebug() << "Unable to read indexed string 103";
        std::memcpy(own.Address, address, sizeof own.Address);
        FormatDeviceKey(own.Address, own.Mac);
        std::memcpy(m_DeviceAttributes.Mac, own.Mac, sizeof own.Mac);
        const QByteArray key(own.Mac);
        own.bValid = 0;
        own.bLinked = 1;
        own.Type = static_cast<std::uint8_t>(type);
        if (DeviceType::IsRemote(type)) {
            qDebug().noquote() << "Remote Mac:" << key;
            own.Kind = static_cast<std::uint16_t>(1 << 8 | m_DeviceAttributes.TypeInfo[4]);
        } else {
            qDebug().noquote() << "Tablet Mac:" << key;
            own.Kind = 3;
        }
    } else {
        qDebug() << "a device of type" << type << "is kept without sub-devices";
        return true;
    }
    AddSubDevice(own);
    WriteReport({ kReportId, kStartCommand, static_cast<quint8>(row->StartMode) });
    return true;
}

void CTablet::ReadIdentity(const DEVICEMODEL* row)
{
    m_DeviceAttributes.PidText = QString::asprintf("PID_%04X", m_ProductId).toLatin1();
    m_DeviceAttributes.ModelName = row->ModelName;
    m_DeviceAttributes.Manufacturer = GuideDeviceText([this](wchar_t* b, int n) {
        return shid::hid_get_manufacturer_string(m_pDevice, b, n); });
    m_DeviceAttributes.Product = GuideDeviceText([this](wchar_t* b, int n) {
        return shid::hid_get_product_string(m_pDevice, b, n); });
    m_DeviceAttributes.SerialNumber = GuideDeviceText([this](wchar_t* b, int n) {
        return shid::hid_get_indexed_string(m_pDevice, 3, b, n); });
}

void CTablet::ReadDescriptor()
{
    quint8 d[kGuideDescriptorSize] = {};
    if (shid::hid_get_indexed_string2(m_pDevice, 100, d, sizeof d) != 0) {
        qDebug() << "Unable to read indexed string 100\n";
        std::memset(d, 0, sizeof d);
    }
    DEVICEATTRIBUTES& a = m_DeviceAttributes;
    a.MaxX = quint32(d[0]) | quint32(d[1]) << 8 | quint32(d[10]) << 16;
    a.MaxY = quint32(d[2]) | quint32(d[3]) << 8 | quint32(d[11]) << 16;
    a.MaxPressure = quint32(d[6]) | quint32(d[7]) << 8;
    // A signed value: anything but a positive resolution would make the sizes nonsense.
    const auto lpi = static_cast<qint16>(quint16(d[8]) | quint16(d[9]) << 8);
    a.LPI = lpi > 0 ? static_cast<quint16>(lpi) : kDefaultLpi;
    a.Width = SizeInHundredths(a.MaxX, a.LPI);
    a.Height = SizeInHundredths(a.MaxY, a.LPI);
}

void CTablet::CloseDevice()
{
    if (m_pDeviceThread) {
        m_pDeviceThread->requestInterruption();
        if (m_pDevice)
            WriteReport({ kReportId, kStartCommand, kStopMode });
        m_pDeviceThread->quit();
        m_pDeviceThread->wait();
        delete m_pDeviceThread;
        m_pDeviceThread = nullptr;
    }
    if (m_pDevice) {
        shid::hid_close(m_pDevice);
        m_pDevice = nullptr;
    }
    m_pXmlConfig.reset();
    FreeTabletRecord();
    m_pXmlData->RemoteList.clear();
}

bool CTablet::WriteReport(std::initializer_list<quint8> bytes, const std::uint8_t* address)
{
    quint8 report[kReportSize] = {};
    std::copy_n(bytes.begin(), std::min<std::size_t>(bytes.size(), kReportSize), report);
    if (address)
        std::memcpy(report + kAddressOffset, address, 6);
    std::lock_guard lock(m_WriteMutex);
    if (!m_pDevice)
        return false;
    if (shid::hid_write(m_pDevice, report, sizeof report) < 0) {
        qDebug() << "hid_write failed:" << QString::fromStdWString(shid::hid_error(m_pDevice));
        return false;
    }
    return true;
}

SUBDEVICE CTablet::DongleSlot(int slot) const
{
    if (slot != 1 && slot != 2)
        return {};
    std::lock_guard lock(m_PairMutex);
    return m_DongleSlots[slot - 1];
}

} // namespace guide
