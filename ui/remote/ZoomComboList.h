#pragma once

// The ring-function menu of one dial mode: Zoom, Scroll, Rotate, Keystroke..., Disable and
// Reset to Default, with the ring function ids 1 to 6.

#include "ui/remote/DialMenuList.h"

class ZoomComboList : public DialMenuList {
    Q_OBJECT

public:
    enum EntryId : short {
        ScrollId = 1,
        ZoomId = 2,
        RotateId = 3,
        KeystrokeId = 4,
        DisableId = 5,
        ResetId = 6,
    };
    static constexpr int kMenuMinimumWidth = 232;

    explicit ZoomComboList(QWidget* parent = nullptr);
};
