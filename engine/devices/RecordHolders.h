#pragma once

// Pointers into a device's settings records held outside the engine: the window's device
// pages keep their record and the configuration on view. Whenever a CTablet frees records
// (its tablet record when the pen device goes, every record when it is closed), it calls
// Forget with g_TabletsMutex held, right before it frees them, and the hook the window
// installs drops those pointers in the same hold.

#include <functional>

class CTablet;

class RecordHolders {
public:
    enum class Freed {
        TabletRecord, // the tablet record and its configurations
        AllRecords    // the tablet record and every remote record
    };
    using Hook = std::function<void(CTablet* tablet, Freed freed)>;

    // The window installs its hook while it lives; an empty function removes it. GUI thread.
    static void SetHook(Hook hook);
    // Call with g_TabletsMutex held, before the records go.
    static void Forget(CTablet* tablet, Freed freed);
};
