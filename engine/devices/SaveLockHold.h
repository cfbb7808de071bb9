#pragma once

// Sets a device's save lock (CTablet::SetSaveLock) for its lifetime and puts back the state it
// found, on every way out: loading a record into controls, or changing several parts of it,
// saves nothing until the owner saves once at the end. GUI thread.

#include "engine/devices/CTablet.h"

class SaveLockHold {
public:
    explicit SaveLockHold(CTablet* tablet) : m_pTablet(tablet), m_bWas(tablet->m_bSaveLock != 0)
    {
        m_pTablet->SetSaveLock(true);
    }
    ~SaveLockHold() { m_pTablet->SetSaveLock(m_bWas); }
    SaveLockHold(const SaveLockHold&) = delete;
    SaveLockHold& operator=(const SaveLockHold&) = delete;

private:
    CTablet* m_pTablet;
    bool m_bWas;
};
