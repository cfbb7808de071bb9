#pragma once

// The function assignment records shared by pens, express keys, remotes and the radial menu,
// and the conventions of every settings record:
//
// - Records are plain fixed-layout data: texts in char arrays (see records/RecordText.h),
//   ids and values in int16_t, curves in float, flags in uint8_t (0 or 1).
// - Initialisers are free functions named Init<Record> taking the record by reference;
//   a record's empty state is all zero.
// - The large records (whole pen-and-key sets and above) cannot be copy-constructed, so that
//   no one copies tens or hundreds of kilobytes onto a stack by accident. They are still
//   trivially copyable: copy them whole with assignment (*dst = *src) or std::memcpy, and
//   allocate them on the heap (new T() gives the all-zero state, and so does new T: their
//   memory comes zeroed from RecordMemory).

#include "records/RecordMemory.h"

#include <QByteArray>

#include <cstdint>
#include <type_traits>

// Copy assignment and memcpy only; no copy or move construction. new and delete of the
// record go through RecordMemory (records/RecordMemory.h): new T gives the all-zero record.
#define STYLORA_RECORD_WHOLE_COPY_ONLY(Type)                                                   \
    STYLORA_RECORD_MEMORY                                                                      \
    Type() = default;                                                                          \
    Type(const Type&) = delete;                                                                \
    Type& operator=(const Type&) = default

inline constexpr int FunctionTextSize = 2560;

// One function assignment of a key, pen button, radial sector or remote key.
struct KEYFUNDATA {
    int16_t id;                    // function group (menu id)
    int16_t Actid;                 // function id (ActionCode)
    char text[FunctionTextSize];   // function string; empty for built-in functions
};

// An express key of a pen-and-key set, or a default key of a remote.
struct EXPRESSKEYDATA {
    KEYFUNDATA func;
    uint8_t Show;    // carried, not acted upon
    int16_t Motid;   // key number 1..20 that the device reports for this entry
};

static_assert(sizeof(KEYFUNDATA) == 2564, "config and profile code relies on this layout");
static_assert(std::is_trivially_copyable_v<KEYFUNDATA>);
static_assert(std::is_trivially_copyable_v<EXPRESSKEYDATA>);

// id and Actid 0, text empty.
void InitKeyFunData(KEYFUNDATA& data);

// A stored assignment as a function combo shows it: the function and its text (read up to the
// field's first NUL or its end).
struct KeyShown {
    short action = 0;
    QByteArray text;
};
KeyShown ShownKey(const KEYFUNDATA& func);
