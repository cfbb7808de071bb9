#pragma once

#include "settings/DisplaySwitchTable.h"

// The settings store's view of g_DisplayTable's switching flags and g_ScreenCount.
class DisplayTableSwitchView : public DisplaySwitchTable {
public:
    int ScreenCount() const override;
    int PenDisplayIndex() const override;
    bool SwitchEnabled(int record) const override;
    void SetSwitchEnabled(int record, bool enabled) override;
};
