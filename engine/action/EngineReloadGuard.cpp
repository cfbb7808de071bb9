/*
 * Ties a settings reload to g_TabletsMutex and clears the engine's pointers into the records
 * before they go away. ForgetRecords takes the mutex itself, so calling it between LockRecords and
 * UnlockRecords relies on the mutex being recursive.
 */
#include "engine/action/EngineReloadGuard.h"

#include "engine/action/CAction.h"
#include "engine/devices/CTablet.h"
#include "engine/devices/TabletSlots.h"

#include <mutex>

void EngineReloadGuard::LockRecords()
{
    g_TabletsMutex.lock();
}

void EngineReloadGuard::UnlockRecords()
{
    g_TabletsMutex.unlock();
}

void EngineReloadGuard::ForgetRecords()
{
    std::lock_guard tablets(g_TabletsMutex);
    CAction::ForgetSettingsRecords();
    // The devices' remote configuration in force points into the records too.
    for (int slot = 0; slot < kTabletSlotCount; ++slot) {
        if (CTablet* tablet = TabletSlots::at(slot))
            tablet->m_pCurRemoteAppConfig = nullptr;
    }
}

namespace {

EngineReloadGuard& processGuard()
{
    static EngineReloadGuard guard;
    return guard;
}

} // namespace

void EngineReloadGuard::Install()
{
    SettingsReloadGuard::Install(&processGuard());
}

void EngineReloadGuard::Uninstall()
{
    // Compares with the same static object Install passed, so a different guard installed since
    // then stays in place.
    if (SettingsReloadGuard::Installed() == &processGuard())
        SettingsReloadGuard::Install(nullptr);
}
