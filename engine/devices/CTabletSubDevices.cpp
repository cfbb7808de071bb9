#include "engine/devices/CTablet.h"

#include "engine/action/ActionLabel.h"
#include "engine/action/CAction.h"
#include "engine/devices/IniSettingsFiles.h"
#include "engine/devices/RecordHolders.h"
#include "engine/hid/EventData.h"
#include "engine/devices/LastScreenMapping.h"
#include "records/RecordText.h"
#include "engine/devices/ScreenTables.h"
#include "records/SettingsRecords.h"
#include "engine/devices/SettingsStoreCalls.h"
#include "engine/devices/TabletSlots.h"
#include "engine/devices/WorkAreaPreset.h"

#include <QDebug>
#include <QMutexLocker>

#include <cstring>
#include <limits>
#include <memory>

namespace {

constexpr quint32 kMediumDefaultMaxX = 52324;
constexpr quint32 kMediumDefaultMaxY = 29600;
constexpr quint32 kMediumDefaultPressure = 8191;
constexpr quint32 kSmallMaxX = 35600;
constexpr quint32 kSmallMaxY = 20200;
constexpr int kWideMappingLog = 6000;
constexpr qint64 kHundredths = 100; // the work area is kept in hundredths of an inch

bool sameMac(const char (&a)[14], const char* b)
{
    return std::strncmp(a, b, sizeof a) == 0;
}

qint16 toField(qint64 value)
{
    const qint64 low = std::numeric_limits<qint16>::min();
    const qint64 high = std::numeric_limits<qint16>::max();
    return static_cast<qint16>(qBound(low, value, high));
}

} // namespace

int CTablet::AddSubDevice(const SUBDEVICE& device)
{
    const int type = device.Type;
    int result = 0;
    REMOTEXMLDATA* remote = nullptr;
    bool tabletAdded = false;
    {
        QMutexLocker lock(&g_TabletsMutex);
        // A device reported linked again while it is linked (a repeated report, a device that
        // woke up): it is here already. Loading its settings again would replace the record
        // its page holds.
        for (const SUBDEVICE& held : std::as_const(m_SubDevices)) {
            if (sameMac(held.Mac, device.Mac)) {
                qInfo().noquote() << "device" << RecordText(device.Mac) << "linked again: already added";
                return 0;
            }
        }
        m_SubDevices.append(device);
        if (DeviceType::isRemote(type)) {
            result = LoadDeviceConfig(device);
            if (!m_pXmlData->RemoteList.isEmpty())
                remote = m_pXmlData->RemoteList.last();
        } else if (DeviceType::isMediumTablet(type) || DeviceType::isSmallTablet(type)
                   || DeviceType::isPenDisplay(type)) {
            if (const TABLETXMLDATA* held = m_pXmlData->TabletData) {
                // The connection delivers one pen stream with one settings record: a second
                // pen tablet of a receiver runs on the settings of the one that holds it and
                // gets a record of its own when that one leaves (RemoveSubDevice).
                if (!sameMac(device.Mac, held->key)) {
                    qInfo().noquote() << "pen tablet" << RecordText(device.Mac) << "linked while"
                                      << RecordText(held->key) << "holds the pen settings";
                }
                return 0;
            }
            result = AddTabletRecord(device, tabletAdded);
        }
    }
    if (remote)
        emit RemoteDeviceConnect(m_TabletIndex, static_cast<short>(type), remote);
    if (tabletAdded)
        emit PenTabletDeviceConnect(m_TabletIndex, static_cast<short>(type));
    return result;
}

// Creates the tablet record of a pen tablet or pen display and loads its settings.
// Called with g_TabletsMutex held.
int CTablet::AddTabletRecord(const SUBDEVICE& device, bool& added)
{
    const int type = device.Type;
    auto record = std::make_unique<TABLETXMLDATA>();
    std::memcpy(record->key, device.Mac, sizeof record->key);   // whose settings it holds
    SetTabletData(*m_pXmlData, std::move(record));
    added = true;
    DEVICEATTRIBUTES& a = m_DeviceAttributes;

    if (DeviceType::isMediumTablet(type)) {
        ReadDescriptor(a, kMediumDefaultMaxX, kMediumDefaultMaxY, kMediumDefaultPressure);
        SetRecordText(a.ModelName, "PenTablet");
        return LoadDeviceConfig(device);
    }
    if (DeviceType::isSmallTablet(type)) {
        if (a.LPI == 0)
            a.LPI = kDefaultLpi; // an identity never read: the resolution's default
        a.MaxX = kSmallMaxX;
        a.MaxY = kSmallMaxY;
        a.Width = static_cast<quint16>(kSmallMaxX * 100 / a.LPI);
        a.Height = static_cast<quint16>(kSmallMaxY * 100 / a.LPI);
        const int result = LoadDeviceConfig(device);
        SetRecordText(a.ModelName, "PenTabletPico");
        return result;
    }
    const int result = LoadDeviceConfig(device);
    SetRecordText(a.ModelName, type == DeviceType::Display24 ? "DisplayTabletAlto" : "DisplayTabletRZ");
    return result;
}

void CTablet::RemoveSubDevice(const SUBDEVICE& device)
{
    int type = 0;
    QString mac;
    bool announced = true;
    int successorType = 0;
    bool successorAdded = false;
    {
        QMutexLocker lock(&g_TabletsMutex);
        qsizetype at = -1;
        for (qsizetype i = 0; i < m_SubDevices.size(); ++i) {
            if (sameMac(m_SubDevices[i].Mac, device.Mac)) {
                at = i;
                break;
            }
        }
        if (at < 0)
            return;
        type = m_SubDevices[at].Type;
        mac = RecordText(m_SubDevices[at].Mac);
        const bool ownsRecord = TabletRecordOwner() == &m_SubDevices[at];
        m_SubDevices.removeAt(at);
        if (DeviceType::isPenTablet(type) && m_pXmlData->TabletData) {
            // A pen tablet that ran on another one's record leaves it alone; it was never
            // announced, so its leaving is not either.
            announced = ownsRecord;
            if (ownsRecord) {
                FreeTabletRecord();
                if (const SUBDEVICE* next = FirstPenSubDevice()) {
                    successorType = next->Type;
                    AddTabletRecord(SUBDEVICE(*next), successorAdded);
                }
            }
        }
    }
    // Its release reports will never come: what its keys and buttons hold is let go, once the
    // slot's devices and record are whole again.
    CAction::ReleaseEveryHeldFunction(m_TabletIndex, mac.toLatin1());
    if (announced)
        emit DeviceDisconnect(m_TabletIndex, type, mac);
    if (successorAdded)
        emit PenTabletDeviceConnect(m_TabletIndex, static_cast<short>(successorType));
}

const SUBDEVICE* CTablet::FirstPenSubDevice() const
{
    for (const SUBDEVICE& device : m_SubDevices) {
        if (DeviceType::isPenTablet(device.Type) || DeviceType::isPenDisplay(device.Type))
            return &device;
    }
    return nullptr;
}

const SUBDEVICE* CTablet::TabletRecordOwner() const
{
    const TABLETXMLDATA* record = m_pXmlData ? m_pXmlData->TabletData : nullptr;
    if (!record)
        return nullptr;
    if (record->key[0] == '\0')
        return FirstPenSubDevice();   // a record made without its device's key
    for (const SUBDEVICE& device : m_SubDevices) {
        if ((DeviceType::isPenTablet(device.Type) || DeviceType::isPenDisplay(device.Type))
            && sameMac(device.Mac, record->key)) {
            return &device;
        }
    }
    return nullptr;
}

void CTablet::FreeTabletRecord()
{
    CAction::ForgetSettingsRecords(); // no CAction keeps a pointer into the records
    m_pCurRemoteAppConfig = nullptr;
    RecordHolders::Forget(this, RecordHolders::Freed::TabletRecord);
    if (m_pXmlData)
        SetTabletData(*m_pXmlData, nullptr);
}

int CTablet::FindSubDevice(SUBDEVICE* out, const char* mac) const
{
    if (!mac)
        return 0;
    for (const SUBDEVICE& device : m_SubDevices) {
        if (sameMac(device.Mac, mac)) {
            if (out)
                *out = device;
            return 1;
        }
    }
    return 0;
}

TABLETXMLDATA* CTablet::GetTabletXmlData() const
{
    if (m_SubDevices.isEmpty() || !m_pXmlData)
        return nullptr;
    return m_pXmlData->TabletData;
}

int CTablet::LoadDeviceConfig(const SUBDEVICE& device)
{
    SettingsStoreCalls& store = SettingsStoreCalls::current();
    if (!store.hasStore())
        return 0;
    const int type = device.Type;
    const TABLETXMLDATA* held = m_pXmlData ? m_pXmlData->TabletData : nullptr;
    if ((DeviceType::isPenTablet(type) || DeviceType::isPenDisplay(type)) && held
        && held->key[0] != '\0' && !sameMac(device.Mac, held->key)) {
        // Loading would put this tablet's settings into another one's record.
        qDebug().noquote() << "settings of" << RecordText(device.Mac)
                           << "not loaded: the pen settings are those of" << RecordText(held->key);
        return 0;
    }
    const int result = store.LoadDeviceConfig(m_pXmlData, device);
    if (!result)
        return 0;
    if ((DeviceType::isPenTablet(type) || DeviceType::isPenDisplay(type)) && m_pXmlData->TabletData)
        CompleteMappingFields(device);
    return result;
}

// Fills what the settings left open of the mapping: the remembered screen mapping, the whole
// active area as work area, the screen area of the mapped screen.
void CTablet::CompleteMappingFields(const SUBDEVICE& device)
{
    LoadLastScreenMapping(RecordText(device.Mac));
    const bool display = DeviceType::isPenDisplay(device.Type);
    {
        QMutexLocker lock(&g_MappingMutex);
        TABLETXMLDATA* t = m_pXmlData->TabletData;
        const DEVICEATTRIBUTES& a = m_DeviceAttributes;
        if (t->TW == 0 && t->TH == 0) {
            // The work area lies in the rotated frame: a quarter turn swaps the sizes.
            const bool turned = t->Orientation == 1 || t->Orientation == 3;
            t->TW = toField(turned ? a.Height : a.Width);
            t->TH = toField(turned ? a.Width : a.Height);
        }
        if (t->Orientation == 0 && t->TW > a.Width && t->TH > a.Height) {
            t->TX = 0;
            t->TY = 0;
            t->TW = toField(a.Width);
            t->TH = toField(a.Height);
        }
        // An id of a monitor not in use (settings saved with more monitors, dialogpos.ini
        // not there yet), or a portion without an area, cannot be mapped: the whole desktop
        // stands in.
        const bool hasArea = t->SW != 0 || t->SH != 0;
        if (g_ScreenCount > 0
            && !ScreenTables::isMappingId(t->ScreenMappingId, g_ScreenCount, hasArea)) {
            t->SW = 0;
            t->SH = 0;
        }
        if (t->SW == 0 && t->SH == 0) {
            if (!ScreenTables::isScreenIndex(t->ScreenMappingId)) {
                qDebug() << "ScreenMappingId" << t->ScreenMappingId << "names no screen: whole desktop";
                t->ScreenMappingId = 0;
            }
            const QRect screen = g_NativeScreenRects[t->ScreenMappingId];
            t->SX = toField(screen.left());
            t->SY = toField(screen.top());
            t->SW = toField(screen.width());
            t->SH = toField(screen.height());
        }
        if (display && t->TabletPannelId > 4)
            t->TabletPannelId = 1;
    }
    if (display)
        UpdateWorkArea();
}

void CTablet::LoadLastScreenMapping(QString mac)
{
    if (!LastScreenMapping::fileExists() || !m_pXmlData || !m_pXmlData->TabletData)
        return;
    int screenCount = 0;
    {
        QMutexLocker lock(&g_MappingMutex);
        screenCount = g_ScreenCount;
    }
    if (screenCount == 0)
        return;
    ScreenMappingValues values = LastScreenMapping::read(mac, screenCount);
    // The keys are the monitor count's: an id that cannot be mapped with it (a damaged file)
    // would leave the pen unmapped.
    const bool hasArea = values.width != 0 || values.height != 0;
    const bool named = values.mappingId < kScreenTableSize
        && ScreenTables::isMappingId(values.mappingId, screenCount, hasArea);
    if (!named) {
        // Not a screen in use nor a portion: forget the mapping, the whole desktop stands in.
        qInfo() << "dialogpos.ini: screen mapping id" << values.mappingId << "of" << mac
                << "names no screen; mapping onto the whole desktop";
        values = {};
    }
    QMutexLocker lock(&g_MappingMutex);
    TABLETXMLDATA* t = m_pXmlData->TabletData;
    t->SX = toField(values.x);
    t->SY = toField(values.y);
    t->SW = toField(values.width);
    t->SH = toField(values.height);
    t->ScreenMappingId = toField(values.mappingId);
}

void CTablet::SaveLastScreenMapping()
{
    const QString mac = MappingKey();
    if (!LastScreenMapping::fileExists())
        LastScreenMapping::createIfMissing(mac);
    if (!m_pXmlData || !m_pXmlData->TabletData)
        return;
    int screenCount = 0;
    ScreenMappingValues values;
    {
        QMutexLocker lock(&g_MappingMutex);
        const TABLETXMLDATA* t = m_pXmlData->TabletData;
        screenCount = g_ScreenCount;
        values = {t->SX, t->SY, t->SW, t->SH, t->ScreenMappingId};
    }
    if (screenCount == 0)
        return;
    if (values.width > kWideMappingLog)
        qDebug() << "SaveLastScreenMapping:" << values.width;
    LastScreenMapping::write(mac, screenCount, values);
}

// The key a tablet's mapping is remembered under: the key of the pen tablet or pen display
// whose settings the connection holds. That is the device's own key for a wired device, and
// the tablet's key (not the receiver's) for a tablet linked through the receiver, the key its
// settings were loaded with.
QString CTablet::MappingKey() const
{
    const SUBDEVICE* owner = TabletRecordOwner();
    if (!owner)
        owner = FirstPenSubDevice();
    return RecordText(owner ? owner->Mac : m_OwnSubDevice.Mac);
}

void CTablet::UpdateWorkArea()
{
    if (!m_pXmlData || !m_pXmlData->TabletData)
        return;
    QMutexLocker lock(&g_MappingMutex);
    TABLETXMLDATA* t = m_pXmlData->TabletData;
    WorkArea area{t->TX, t->TY, t->TW, t->TH};
    if (!WorkAreaPreset::compute(t->TabletPannelId, m_DeviceAttributes.Width, m_DeviceAttributes.Height,
                                 t->Orientation, area))
        return;
    t->TX = toField(area.x);
    t->TY = toField(area.y);
    t->TW = toField(area.width);
    t->TH = toField(area.height);
}

void CTablet::SetScreenRatioMargins(float x, float y)
{
    m_fMarginX = x;
    m_fMarginY = y;
}

// A tip touching down is a corner; the second corner ends the capture. Action thread, with
// g_TabletsMutex held.
void CTablet::SetAreaByPen(const EVENTDATA* event)
{
    if (!event || !(event->Flags & EventFlag::PenData) || event->BtnChange != 1 || event->BtnState != 1)
        return;
    quint8 state = SetAreaOn;
    if (m_bSetAreaMode.compare_exchange_strong(state, SetAreaCornerTaken)) {
        m_AreaCorners[0] = static_cast<qint32>(event->X);
        m_AreaCorners[1] = static_cast<qint32>(event->Y);
        ActionLabel::Show(IniSettingsFiles::languageValue(QStringLiteral("PreferMapping.TabeltHelpInfo2")));
        return;
    }
    // Off, or switched on again for a fresh capture since the first tap was taken: that
    // capture is gone and this tap does not end it.
    if (state != SetAreaCornerTaken || !m_bSetAreaMode.compare_exchange_strong(state, SetAreaOff))
        return;
    ActionLabel::Show(IniSettingsFiles::languageValue(QStringLiteral("PreferMapping.TabeltHelpInfo3")));
    m_AreaCorners[2] = static_cast<qint32>(event->X);
    m_AreaCorners[3] = static_cast<qint32>(event->Y);

    const qint64 x1 = quint32(m_AreaCorners[0]), y1 = quint32(m_AreaCorners[1]);
    const qint64 x2 = event->X, y2 = event->Y;
    const qint64 lpi = m_DeviceAttributes.LPI ? m_DeviceAttributes.LPI : kDefaultLpi;
    const qint64 l = qMin(x1, x2) * kHundredths / lpi;
    const qint64 t = qMin(y1, y2) * kHundredths / lpi;
    const qint64 w = qMax<qint64>(1, (qAbs(x2 - x1) + 1) * kHundredths / lpi);
    const qint64 h = (qAbs(y2 - y1) + 1) * kHundredths / lpi;
    qDebug() << "SetAreaByPen rect" << l << t << w << h;

    TABLETXMLDATA* record = GetTabletXmlData();
    if (!record)
        return;
    int orientation = 0;
    {
        QMutexLocker lock(&g_MappingMutex);
        orientation = record->Orientation;
    }
    const qint64 width = m_DeviceAttributes.Width;
    const qint64 height = m_DeviceAttributes.Height;
    qint64 area[4] = {l, t, w, h};
    switch (orientation) {
    case 1:
        area[0] = height - h - t;
        area[1] = l;
        area[2] = h;
        area[3] = w;
        break;
    case 2:
        area[0] = width - l - w;
        area[1] = height - h - t;
        break;
    case 3:
        area[0] = t;
        area[1] = width - l - w;
        area[2] = h;
        area[3] = w;
        break;
    default:
        break;
    }
    emit SetAreaOk(toField(area[0]), toField(area[1]), toField(area[2]), toField(area[3]));
}
