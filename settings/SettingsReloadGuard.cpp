/*
 * Publishes one guard pointer atomically and brackets a scope with its lock.
 */
#include "settings/SettingsReloadGuard.h"

#include <atomic>

namespace {

std::atomic<SettingsReloadGuard*> g_installedGuard{ nullptr };

} // namespace

void SettingsReloadGuard::Install(SettingsReloadGuard* guard)
{
    g_installedGuard.store(guard);
}

SettingsReloadGuard* SettingsReloadGuard::Installed()
{
    return g_installedGuard.load();
}

// The guard is read once and kept, so the destructor unlocks the one locked here even if Install
// changes it meanwhile.
SettingsReloadGuard::Locker::Locker()
    : m_guard(Installed())
{
    if (m_guard)
        m_guard->LockRecords();
}

SettingsReloadGuard::Locker::~Locker()
{
    if (m_guard)
        m_guard->UnlockRecords();
}

void SettingsReloadGuard::Locker::ForgetRecords()
{
    if (m_guard)
        m_guard->ForgetRecords();
}
