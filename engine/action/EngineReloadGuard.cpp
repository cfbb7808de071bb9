#include "engine/action/EngineReloadGuard.h"

#include "engine/action/CAction.h"
#include "engine/devices/TabletSlots.h"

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
    CAction::ForgetSettingsRecords();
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
    if (SettingsReloadGuard::Installed() == &processGuard())
        SettingsReloadGuard::Install(nullptr);
}
