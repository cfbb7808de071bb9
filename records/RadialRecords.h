#pragma once

// Settings records of the radial menu: sectors, sets and per-application configurations.

#include "records/KeyRecords.h"

inline constexpr int RadialPathSize = 260;
inline constexpr int RadialSetNameSize = 56;

// One sector.
struct RADIALITEMDATA {
    uint8_t lock;          // keep the menu open after running the sector
    KEYFUNDATA func;
    KEYFUNDATA spare[8];   // room for more assignments; not stored
};

// One radial set of eight sectors.
struct RADIALSETDATA {
    STYLORA_RECORD_WHOLE_COPY_ONLY(RADIALSETDATA);

    char name[RadialSetNameSize];
    uint8_t lock;
    RADIALITEMDATA Item[8];
};

// The radial menu of one application, or the current one.
struct RADIALAPPCONFIG {
    STYLORA_RECORD_WHOLE_COPY_ONLY(RADIALAPPCONFIG);

    char path[RadialPathSize];
    int16_t cID;              // set 0..2 in force, as read: check before indexing Set
    RADIALSETDATA Set[3];
    RADIALAPPCONFIG* next;    // chain of the per-application records (not owning)
};

static_assert(std::is_trivially_copyable_v<RADIALITEMDATA>);
static_assert(std::is_trivially_copyable_v<RADIALSETDATA>);
static_assert(std::is_trivially_copyable_v<RADIALAPPCONFIG>);

// name empty; the rest is left as it is.
void InitRadialSetData(RADIALSETDATA& data);
// All zero with the three set heads cleared, next null.
void InitRadialAppConfig(RADIALAPPCONFIG& config);
