#pragma once

// One ready-made application profile: the pen-and-key sets of its Tablet and DisplayTablet
// parts and the remote configuration of its Remote part. The parts are shared, so a profile
// can be copied freely as the value of a map; the last copy frees them. display may be null.

#include "records/RemoteRecords.h"
#include "records/TabletRecords.h"

#include <memory>

struct APPPROFILE {
    std::shared_ptr<TABLETAPPCONFIG> tablet;
    std::shared_ptr<TABLETAPPCONFIG> display;
    std::shared_ptr<REMOTEAPPCONFIG> remote;
};
