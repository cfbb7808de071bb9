#include "platform/SystemInput.h"

#include <windows.h>

#include <cstddef>
#include <vector>

namespace platform {

// A 64-bit process lays INPUT out as InputRecord: the records go to SendInput as they are. A
// 32-bit one (the service's tests under WOW64) has a pointer-sized dwExtraInfo and no padding,
// 28 bytes a record: the records are copied into INPUTs field by field.
constexpr bool kRecordIsInput = sizeof(void*) == 8;
static_assert(!kRecordIsInput || sizeof(INPUT) == sizeof(InputRecord));
static_assert(!kRecordIsInput || offsetof(INPUT, mi) == offsetof(InputRecord, mouse));
static_assert(!kRecordIsInput || offsetof(INPUT, ki) == offsetof(InputRecord, keyboard));
static_assert(!kRecordIsInput || offsetof(MOUSEINPUT, dwFlags) == offsetof(MouseInputRecord, flags));
static_assert(!kRecordIsInput || offsetof(MOUSEINPUT, dwExtraInfo) == offsetof(MouseInputRecord, extraInfo));
static_assert(!kRecordIsInput || offsetof(KEYBDINPUT, dwFlags) == offsetof(KeyboardInputRecord, flags));
static_assert(!kRecordIsInput || offsetof(KEYBDINPUT, dwExtraInfo) == offsetof(KeyboardInputRecord, extraInfo));
static_assert(MOUSEEVENTF_ABSOLUTE == MouseEventAbsolute && MOUSEEVENTF_RIGHTUP == MouseEventRightUp);
static_assert(INPUT_MOUSE == InputTypeMouse && INPUT_KEYBOARD == InputTypeKeyboard);

namespace {

// (The 32-bit path's.)
[[maybe_unused]] INPUT inputOf(const InputRecord& record)
{
    INPUT input{};
    input.type = record.type;
    if (record.type == InputTypeKeyboard) {
        input.ki.wVk = record.keyboard.virtualKey;
        input.ki.wScan = record.keyboard.scanCode;
        input.ki.dwFlags = record.keyboard.flags;
        input.ki.time = record.keyboard.time;
        input.ki.dwExtraInfo = static_cast<ULONG_PTR>(record.keyboard.extraInfo);
    } else {
        input.mi.dx = record.mouse.dx;
        input.mi.dy = record.mouse.dy;
        input.mi.mouseData = record.mouse.mouseData;
        input.mi.dwFlags = record.mouse.flags;
        input.mi.time = record.mouse.time;
        input.mi.dwExtraInfo = static_cast<ULONG_PTR>(record.mouse.extraInfo);
    }
    return input;
}

} // namespace

bool SystemInput::isAvailable()
{
    return true;
}

std::uint32_t SystemInput::sendInput(std::uint32_t count, const InputRecord* records)
{
    if constexpr (kRecordIsInput) {
        // SendInput only reads the array.
        auto* inputs = reinterpret_cast<INPUT*>(const_cast<InputRecord*>(records));
        return SendInput(count, inputs, static_cast<int>(sizeof(INPUT)));
    } else {
        std::vector<INPUT> inputs;
        inputs.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i)
            inputs.push_back(inputOf(records[i]));
        return SendInput(count, inputs.data(), static_cast<int>(sizeof(INPUT)));
    }
}

} // namespace platform
