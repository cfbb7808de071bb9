#pragma once

#include <cstdint>

namespace platform {

// The X keysym of a virtual-key code, the one table the host's key delivery uses: letters,
// digits, F1-F24, navigation, editing, keypad, the modifiers (left and right apart), the
// punctuation keys of a US layout, and the media and browser keys. Letters give their lower
// case keysym: a capital letter comes from a Shift record around it, as on Windows.
class VirtualKeySyms {
public:
    // 0 when the code has no keysym. extended (the record's extended-key flag) picks the
    // right-hand Ctrl and Alt for the generic modifier codes, and the keypad's Enter.
    static unsigned long keySym(std::uint16_t virtualKey, bool extended);
};

} // namespace platform
