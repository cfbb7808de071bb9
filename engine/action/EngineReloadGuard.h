#pragma once

// The engine's side of a settings reload: the settings store replaces and frees a device's
// records only while holding g_TabletsMutex (the lock the action thread and the device
// threads hold while they use records), and right before it does, every CAction drops its
// pointers into the records (CAction::ForgetSettingsRecords) and so does every CTablet in a
// slot (its remote configuration in force), all in the same hold.

#include "settings/SettingsReloadGuard.h"

class EngineReloadGuard : public SettingsReloadGuard {
public:
    void LockRecords() override;
    void UnlockRecords() override;
    void ForgetRecords() override;

    // Installs the process-wide guard for the settings store (the main window does this
    // before the first device is loaded); Uninstall() removes it.
    static void Install();
    static void Uninstall();
};
