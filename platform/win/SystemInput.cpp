#include "platform/SystemInput.h"

#include <windows.h>

#include <cstddef>

namespace platform {

static_assert(sizeof(INPUT) == sizeof(InputRecord));
static_assert(offsetof(INPUT, mi) == offsetof(InputRecord, mouse));
static_assert(offsetof(INPUT, ki) == offsetof(InputRecord, keyboard));
static_assert(offsetof(MOUSEINPUT, dwFlags) == offsetof(MouseInputRecord, flags));
static_assert(offsetof(MOUSEINPUT, dwExtraInfo) == offsetof(MouseInputRecord, extraInfo));
static_assert(offsetof(KEYBDINPUT, dwFlags) == offsetof(KeyboardInputRecord, flags));
static_assert(offsetof(KEYBDINPUT, dwExtraInfo) == offsetof(KeyboardInputRecord, extraInfo));
static_assert(MOUSEEVENTF_ABSOLUTE == MouseEventAbsolute && MOUSEEVENTF_RIGHTUP == MouseEventRightUp);

bool SystemInput::isAvailable()
{
    return true;
}

std::uint32_t SystemInput::sendInput(std::uint32_t count, const InputRecord* records)
{
    // InputRecord has the layout of INPUT (asserted above); SendInput only reads the array.
    auto* inputs = reinterpret_cast<INPUT*>(const_cast<InputRecord*>(records));
    return SendInput(count, inputs, static_cast<int>(sizeof(INPUT)));
}

} // namespace platform
