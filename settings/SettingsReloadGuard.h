#pragma once

// How the settings store hands freshly loaded records to a device's settings root while other
// threads read those records.
//
// The action thread and the device threads keep plain pointers into a device's settings
// records (its current configuration, the per-application configuration in force, a remote).
// A load replaces such records and frees the ones it replaced, so it must exclude those
// threads and make them drop their pointers first. The store does not know the engine's
// locks; the engine installs a guard that does:
//
//     class EngineReloadGuard : public SettingsReloadGuard {
//         void LockRecords() override { g_TabletsMutex.lock(); }
//         void UnlockRecords() override { g_TabletsMutex.unlock(); }
//         void ForgetRecords() override { CAction::ForgetSettingsRecords(); }
//     };
//     SettingsReloadGuard::Install(&engineGuard);
//
// The store also holds the lock, without ForgetRecords, while it copies new contents into a
// record that stays in place (a remote configuration imported from a file, the group
// profile): readers then meet the whole record before or after the change, never a mix.
//
// The lock must be recursive: a caller may already hold it around the whole load. Without an
// installed guard (tools, tests of the store alone) nothing is locked or forgotten.
class SettingsReloadGuard {
public:
    virtual ~SettingsReloadGuard() = default;

    // Excludes every thread that reads settings records; recursive.
    virtual void LockRecords() = 0;
    virtual void UnlockRecords() = 0;
    // Called with the records locked, right before records are replaced or freed: every
    // cached pointer into any device's settings records is dropped, so that its owner chooses
    // its records afresh.
    virtual void ForgetRecords() = 0;

    // Installs the guard (not owned; it must outlive the store's use); null removes it.
    static void Install(SettingsReloadGuard* guard);
    static SettingsReloadGuard* Installed();

    // Holds the installed guard's lock for a scope; does nothing without a guard.
    class Locker {
    public:
        Locker();
        ~Locker();
        Locker(const Locker&) = delete;
        Locker& operator=(const Locker&) = delete;

        // Makes every reader drop its cached record pointers (see ForgetRecords).
        void ForgetRecords();

    private:
        SettingsReloadGuard* m_guard;
    };
};
