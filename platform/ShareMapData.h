#pragma once

// The session agent's shared area: the main program hands it one or two input records to
// inject from the interactive session. The agent creates the area, its mutex and its
// auto-reset event; the main program opens them. Layout of 64-bit Windows, little-endian.
//
// Protocol: a writer takes the mutex, writes only while count is 0 (the agent has taken the
// previous injection), fills count, the records and cbSize, releases the mutex and sets the
// event. The agent, woken by the event, copies count records under the mutex, sets count
// back to 0 and injects its copy.

#include "platform/InputRecord.h"

#include <cstddef>
#include <cstdint>

namespace platform {

inline constexpr char kShareMapName[] = "Global\\ZYLSHAREMAPDATA";
inline constexpr char kShareMapMutexName[] = "Global\\ZYLSHAREMAPDATAMUTEX";
inline constexpr char kKeyActionEventName[] = "Global\\KeyActionEvent";

inline constexpr std::int32_t kShareMapMaxInputs = 2;

struct SHAREMAPDATA {
    std::int32_t count;                    // valid records in inputs: 1 or 2; 0 when taken
    std::uint32_t reserved0;
    InputRecord inputs[kShareMapMaxInputs];
    std::int32_t cbSize;                   // size of one record (40)
    std::uint32_t reserved1;
};

static_assert(sizeof(SHAREMAPDATA) == 96);
static_assert(offsetof(SHAREMAPDATA, count) == 0);
static_assert(offsetof(SHAREMAPDATA, inputs) == 8);
static_assert(offsetof(SHAREMAPDATA, cbSize) == 88);

} // namespace platform
