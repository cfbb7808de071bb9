/*
 * Holds the one hook that is told of records about to be freed, and runs it under g_TabletsMutex.
 */
#include "engine/devices/RecordHolders.h"

#include "engine/devices/TabletSlots.h"

#include <mutex>

namespace {

// Read and written under g_TabletsMutex.
RecordHolders::Hook& installedHook()
{
    static RecordHolders::Hook hook;
    return hook;
}

} // namespace

void RecordHolders::SetHook(Hook hook)
{
    std::lock_guard lock(g_TabletsMutex);
    installedHook() = std::move(hook);
}

void RecordHolders::Forget(CTablet* tablet, Freed freed)
{
    // The caller already holds this mutex, so it has to be recursive.
    std::lock_guard lock(g_TabletsMutex);
    if (installedHook())
        installedHook()(tablet, freed);
}
