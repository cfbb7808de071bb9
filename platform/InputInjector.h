#pragma once

#include "platform/InputRecord.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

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
    // Records offered while recording, including any dropped beyond the limit.
    static std::size_t recordedCount();
    static void clearRecordedInputs();
};

} // namespace platform
