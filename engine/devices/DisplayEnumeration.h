#pragma once

#include "engine/devices/DisplayTable.h"
#include "engine/devices/ScreenTables.h"

#include <QRect>
#include <QString>

#include <optional>
#include <vector>

namespace platform {
struct DisplayAdapter;
}

// One enumeration of the monitors, built aside and then published as a whole: the native
// screen table, the display records with the pen display's record 0, the primary index.
//
// Build walks the adapters in the system's order (at most nine), reads each monitor's EDID
// (MonitorEdid), recognises the pen display by its model code in the monitor's device id,
// then sorts the monitors by x, then y, with their records and indexes following. Publish
// applies the saved switching exclusions (when given) and replaces the globals in one hold of
// g_MappingMutex, so a reader sees either the old table or the new one.
class DisplayEnumeration {
public:
    static constexpr int kMaxMonitors = kScreenTableSize - 1;

    void Build(const std::vector<platform::DisplayAdapter>& adapters);
    // mask: the exclusions (bit i: record i does not switch) of the records 0..the previous
    // g_ScreenCount; a monitor beyond those keeps switching, the pen display always does.
    void Publish(std::optional<quint32> mask);

    int Count() const { return m_count; }
    int PrimaryIndex() const { return m_primary; }
    int PenDisplayIndex() const { return m_records[0].PenDisplayIndex; }
    const QRect& Rect(int i) const { return m_rects[i]; }
    const DISPLAYDATA& Record(int i) const { return m_records[i]; }
    // Whether the monitor's device id names the pen display ("ZYL0730", "ZYL0930", any case).
    static bool IsPenDisplayMonitor(const QString& deviceId);

private:
    QRect m_rects[kScreenTableSize];
    DISPLAYDATA m_records[kScreenTableSize] = {};
    int m_count = 0;
    int m_primary = 0;
};
