#pragma once

// Input records of the system's input injection (SendInput), as a 64-bit process lays them
// out: 40 bytes, the type word, then the mouse or keyboard part at offset 8.

#include <cstddef>
#include <cstdint>

namespace platform {

enum InputType : std::uint32_t { InputTypeMouse = 0, InputTypeKeyboard = 1 };

// Mouse flags (MouseInputRecord::flags).
enum MouseEventFlag : std::uint32_t {
    MouseEventMove = 0x0001,
    MouseEventLeftDown = 0x0002,
    MouseEventLeftUp = 0x0004,
    MouseEventRightDown = 0x0008,
    MouseEventRightUp = 0x0010,
    MouseEventMiddleDown = 0x0020,
    MouseEventMiddleUp = 0x0040,
    MouseEventXDown = 0x0080, // mouseData: 1 the first extra button, 2 the second
    MouseEventXUp = 0x0100,
    MouseEventWheel = 0x0800,
    MouseEventHWheel = 0x1000,
    MouseEventMoveNoCoalesce = 0x2000,
    MouseEventVirtualDesk = 0x4000,
    MouseEventAbsolute = 0x8000
};

// Keyboard flags (KeyboardInputRecord::flags).
enum KeyEventFlag : std::uint32_t { KeyEventExtendedKey = 0x0001, KeyEventKeyUp = 0x0002 };

struct MouseInputRecord {
    std::int32_t dx;
    std::int32_t dy;
    std::uint32_t mouseData; // wheel delta (signed value in an unsigned word)
    std::uint32_t flags;
    std::uint32_t time;
    std::uint32_t padding;
    std::uint64_t extraInfo;
};
static_assert(sizeof(MouseInputRecord) == 32);
static_assert(offsetof(MouseInputRecord, flags) == 12);
static_assert(offsetof(MouseInputRecord, extraInfo) == 24);

struct KeyboardInputRecord {
    std::uint16_t virtualKey;
    std::uint16_t scanCode;
    std::uint32_t flags;
    std::uint32_t time;
    std::uint32_t padding;
    std::uint64_t extraInfo;
};
static_assert(sizeof(KeyboardInputRecord) == 24);
static_assert(offsetof(KeyboardInputRecord, extraInfo) == 16);

struct InputRecord {
    std::uint32_t type; // InputType
    std::uint32_t padding;
    union {
        MouseInputRecord mouse;
        KeyboardInputRecord keyboard;
    };
};
static_assert(sizeof(InputRecord) == 40);
static_assert(offsetof(InputRecord, mouse) == 8);
static_assert(offsetof(InputRecord, keyboard) == 8);

inline InputRecord makeMouseInput(std::int32_t dx, std::int32_t dy, std::uint32_t flags,
                                  std::uint32_t mouseData = 0)
{
    InputRecord record{};
    record.type = InputTypeMouse;
    record.mouse = MouseInputRecord{dx, dy, mouseData, flags, 0, 0, 0};
    return record;
}

inline InputRecord makeKeyboardInput(std::uint16_t virtualKey, std::uint16_t scanCode, std::uint32_t flags)
{
    InputRecord record{};
    record.type = InputTypeKeyboard;
    record.keyboard = KeyboardInputRecord{virtualKey, scanCode, flags, 0, 0, 0};
    return record;
}

} // namespace platform
