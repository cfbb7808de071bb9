#pragma once

#include "platform/NamedObjectTypes.h"

#include <windows.h>

namespace platform {

// WaitForSingleObject's answer as a WaitResult. An abandoned mutex counts as taken:
// its previous owner ended without releasing it and the waiter now owns it.
class WaitOutcome {
public:
    static WaitResult of(DWORD waitStatus)
    {
        switch (waitStatus) {
        case WAIT_OBJECT_0:
        case WAIT_ABANDONED:
            return WaitResult::Signalled;
        case WAIT_TIMEOUT:
            return WaitResult::TimedOut;
        default:
            return WaitResult::Failed;
        }
    }
};

} // namespace platform
