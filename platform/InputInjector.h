#pragma once

#include "platform/InputRecord.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// One record as the injector recorded it, stamped with Clock::tickCount64() at the call (the
// virtual tick count while the clock records pauses), so that records and pauses read as
// one timeline.
struct RecordedInput {
    InputRecord record;
    std::uint64_t tickCount;
};

// Injects keyboard and mouse input into the system's input queue (SendInput).
//
// Where there is no input system (the host) every record is recorded instead; tests turn
// recording on everywhere. While recording, sendInput() keeps the records (at most
// kRecordLimit, later ones are counted but dropped) and returns count. All functions are
// thread-safe; sendInput() does not allocate while the record store has room.
class InputInjector {
public:
    static constexpr std::size_t kRecordLimit = 65536;

    // Sends count records of size bytes each (size must be sizeof(InputRecord)); returns
    // how many were injected, like SendInput. A wrong size or a null array injects none.
    static std::uint32_t sendInput(std::uint32_t count, const InputRecord* records, int size);

    static void setRecordingForTesting(bool on);
    static bool isRecording();
    static std::vector<InputRecord> recordedInputs();
    // The same records with their tick stamps.
    static std::vector<RecordedInput> recordedTimeline();
    // Records offered while recording, including any dropped beyond the limit.
    static std::size_t recordedCount();
    static void clearRecordedInputs();
};

} // namespace platform
