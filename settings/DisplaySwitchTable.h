#pragma once

// The display records' display-switching flags as the settings store reads and sets them
// (CXmlConfig::GetDisplaySwitchMask, CXmlConfig::SetDisplaySwitchMask).
//
// The display table (g_DisplayTable, g_ScreenCount) belongs to the display enumeration; it
// hands the store a view of its table with CXmlConfig::SetDisplaySwitchTable and keeps the
// view alive while the store exists. Records are numbered 0 to 9: record 0 stands for the
// pen display and "All Displays", records 1..ScreenCount() for the monitors.
class DisplaySwitchTable {
public:
    static constexpr int kRecordCount = 10;

    virtual ~DisplaySwitchTable() = default;

    // Number of monitors (g_ScreenCount).
    virtual int ScreenCount() const = 0;
    // The pen display's monitor (record 0's PenDisplayIndex); 0 when there is none.
    virtual int PenDisplayIndex() const = 0;
    // Record i's SwitchEnabled flag; i lies in 0..kRecordCount - 1.
    virtual bool SwitchEnabled(int record) const = 0;
    virtual void SetSwitchEnabled(int record, bool enabled) = 0;
};
