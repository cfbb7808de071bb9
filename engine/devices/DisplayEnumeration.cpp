/*
 * Turns a list of display adapters into the monitor tables used for screen mapping. Build fills
 * working records and rectangles, with monitors from index 1 and index 0 kept for the pen
 * display's record and the overall rectangle, then sorts them by position. Publish, called after
 * it, applies a saved switch mask if given and copies everything to the globals under
 * g_MappingMutex.
 */
#include "engine/devices/DisplayEnumeration.h"

#include "engine/devices/MonitorEdid.h"
#include "platform/DisplayDevices.h"
#include "records/RecordText.h"
#include "settings/CXmlConfig.h"
#include "settings/DisplaySwitchTable.h"

#include <QDebug>
#include <QMutexLocker>

#include <algorithm>
#include <cstring>

namespace {

const char* const kPenDisplayModels[] = {"ZYL0730", "ZYL0930"};

// Clamps to what a qint16 can hold: 40000 becomes 32767, and a negative size becomes 0.
qint16 Side(int pixels)
{
    return qint16(qBound(0, pixels, 0x7FFF));
}

// The enumeration's own records as the settings store's switching table, with the monitor
// count of the previous enumeration: the saved mask covers only the monitors it knew.
class WorkingSwitchTable : public DisplaySwitchTable {
public:
    WorkingSwitchTable(DISPLAYDATA* records, int previousCount) : m_records(records), m_count(previousCount) {}
    int ScreenCount() const override { return m_count; }
    int PenDisplayIndex() const override { return m_records[0].PenDisplayIndex; }
    bool SwitchEnabled(int record) const override { return m_records[record].SwitchEnabled != 0; }
    void SetSwitchEnabled(int record, bool enabled) override
    {
        // Record numbers outside the table are ignored, so a mask cannot write past it.
        if (record >= 0 && record < kScreenTableSize)
            m_records[record].SwitchEnabled = enabled ? 1 : 0;
    }

private:
    DISPLAYDATA* m_records;
    int m_count;
};

} // namespace

bool DisplayEnumeration::IsPenDisplayMonitor(const QString& deviceId)
{
    return std::any_of(std::begin(kPenDisplayModels), std::end(kPenDisplayModels), [&](const char* model) {
        return deviceId.contains(QLatin1String(model), Qt::CaseInsensitive);
    });
}

void DisplayEnumeration::Build(const std::vector<platform::DisplayAdapter>& adapters)
{
    for (QRect& rect : m_rects)
        rect = QRect();
    std::memset(static_cast<void*>(m_records), 0, sizeof m_records);
    m_count = 0;
    m_primary = 0;
    // Record 0 starts enabled even if no pen display is found.
    m_records[0].SwitchEnabled = 1;
    for (const platform::DisplayAdapter& adapter : adapters) {
        if (m_count == kMaxMonitors)
            break;
        const int n = m_count + 1;
        DISPLAYDATA& record = m_records[n];
        // Must run after the record is cleared, or the clearing would wipe the mode again. The
        // copy reads sizeof record.DevMode bytes, so modeRecord has to be at least that long.
        const auto takeMode = [&] {
            record.SwitchEnabled = 1;
            record.DisplayOrientation = quint8(qBound(0, adapter.orientation, platform::kLastOrientation));
            record.ScreenWidth = Side(adapter.width);
            record.ScreenHeight = Side(adapter.height);
            std::memcpy(record.DevMode, adapter.modeRecord.data(), sizeof record.DevMode);
        };
        if (!adapter.monitorId.empty()) {
            const QString deviceId = QString::fromStdString(adapter.monitorId);
            qInfo().noquote() << "EnumDisplayDevices" << m_count << deviceId
                              << QString::fromStdString(adapter.adapterName);
            std::memset(static_cast<void*>(&record), 0, sizeof record);
            MonitorEdid::Read(adapter.monitorId, &record);
            takeMode();
            if (IsPenDisplayMonitor(deviceId)) {
                DISPLAYDATA& pen = m_records[0];
                TakePenDisplayMonitor(pen, record, n);
                SetRecordText(pen.MonitorName, sizeof pen.MonitorName, adapter.monitorId.data(),
                              qsizetype(adapter.monitorId.size()));
            }
        } else if (!adapter.monitorName.empty()) {
            // A monitor the system knows by its name alone (the host's screens): a monitor all
            // the same, named so that the switching boxes and the monitor picker can show it.
            qInfo().noquote() << "EnumDisplayDevices" << m_count << QString::fromStdString(adapter.monitorName)
                              << QString::fromStdString(adapter.adapterName);
            std::memset(static_cast<void*>(&record), 0, sizeof record);
            SetRecordText(record.MonitorName, sizeof record.MonitorName, adapter.monitorName.data(),
                          qsizetype(adapter.monitorName.size()));
            takeMode();
        }
        // An adapter with neither monitor id nor name still gets a rectangle and an index; its
        // record stays zeroed, so it counts as switched off.
        m_rects[n] = QRect(adapter.x, adapter.y, adapter.width, adapter.height);
        m_count = n;
        qInfo() << "phy screen" << n << m_rects[n];
        // The monitor whose top left corner is the desktop origin is taken as primary. If several
        // share that corner, the last one wins.
        if (m_rects[n].topLeft() == QPoint(0, 0))
            m_primary = n;
    }
    // Sorted by position; the records, the pen display and the primary follow their monitor.
    int order[kScreenTableSize];
    ScreenTables::sortByPosition(m_rects, m_count, order);
    // The records are rearranged through a copy, since moving them in place would overwrite some
    // before they were read.
    DISPLAYDATA sorted[kScreenTableSize];
    std::memcpy(static_cast<void*>(sorted), m_records, sizeof sorted);
    for (int i = 1; i <= m_count; ++i)
        sorted[i] = m_records[order[i]];
    // Inverse of order, which gives the old index for each new place: with order[1] = 2 and
    // order[2] = 1, old index 2 becomes 1. Index 0, meaning none, stays 0 because no place holds
    // it.
    const auto newIndex = [&](int old) {
        for (int i = 1; i <= m_count; ++i) {
            if (order[i] == old)
                return i;
        }
        return 0;
    };
    // Reads the old index from m_records, so it has to come before the sorted copy is written
    // back.
    sorted[0].PenDisplayIndex = qint16(newIndex(m_records[0].PenDisplayIndex));
    m_primary = newIndex(m_primary);
    std::memcpy(static_cast<void*>(m_records), sorted, sizeof sorted);
    m_rects[0] = m_count > 0 ? ScreenTables::unionWithOrigin(m_rects, m_count) : QRect();
}

void DisplayEnumeration::Publish(std::optional<quint32> mask)
{
    // Held across the whole copy, so that a reader taking the same mutex sees records, rectangles,
    // primary and count from one enumeration.
    QMutexLocker lock(&g_MappingMutex);
    if (mask) {
        // g_ScreenCount still holds the previous enumeration's count here; the mask must be
        // applied before it is overwritten below. Without a mask the switches stay as Build set
        // them.
        WorkingSwitchTable table(m_records, g_ScreenCount);
        CXmlConfig::ApplyDisplaySwitchMask(*mask, table);
    }
    std::memcpy(static_cast<void*>(g_DisplayTable), m_records, sizeof m_records);
    for (int i = 0; i < kScreenTableSize; ++i)
        g_NativeScreenRects[i] = m_rects[i];
    g_PrimaryScreenIndex = m_primary;
    g_ScreenCount = m_count;
}
