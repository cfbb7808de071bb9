/*
 * Translates a Qt key into the virtual-key and scan code that Windows uses for it. OfKeyEvent
 * decides whether an event's own codes are kept or looked up, and FromQtKey does the lookup:
 * letters, digits and function keys by their offset in a range, the rest by searching tables. The
 * order of the searches matters where a key stands in two tables, as the modifiers do.
 */
#include "ui/functions/WindowsKeyCodes.h"

#include <QKeyEvent>

#include <QtCore/qnamespace.h>

#include <array>

namespace {

// Set 1 scan codes are below 256; an extended key's has this added.
constexpr quint32 kExtended = 256;

// One key with its two codes. RightHand reuses it for the codes that apply when a certain keysym
// comes with the key.
struct Row {
    int key;
    quint32 virtualKey;
    quint32 scanCode;
};

// The scan codes of A to Z and of 1 to 9 and 0.
constexpr std::array<quint32, 26> kLetterScanCodes{ 30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                                    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44 };
// Virtual keys of letters and digits run on without gaps from A and from 0, so an offset is enough
// for them; the letters' scan codes follow the keyboard's rows and need a table.
constexpr quint32 kVirtualKeyA = 0x41;
constexpr quint32 kVirtualKey0 = 0x30;
constexpr quint32 kScanCode1 = 2;
// On the keyboard 0 stands after 9, so the scan codes of 1 to 9 are 2 to 10 and that of 0 is 11.
constexpr quint32 kScanCode0 = 11;
// F1 to F24.
constexpr std::array<quint32, 24> kFunctionScanCodes{ 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 87, 88,
                                                      100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 118 };
// The virtual keys continue to 0x87 for F24, but the scan codes jump from 68 at F10 to 87 at F11,
// hence the array.
constexpr quint32 kVirtualKeyF1 = 0x70;

// Keys whose key does not follow from a range; the shifted punctuation of a US keyboard
// gives the codes of its key.
const Row kRows[] = {
    { Qt::Key_Shift, 0x10, 42 },
    { Qt::Key_Control, 0x11, 29 },
    { Qt::Key_Alt, 0x12, 56 },
    { Qt::Key_Meta, 0x5B, 0x5B + kExtended },
    { Qt::Key_Super_L, 0x5B, 0x5B + kExtended },
    { Qt::Key_Super_R, 0x5C, 0x5C + kExtended },
    { Qt::Key_Menu, 0x5D, 0x5D + kExtended },
    { Qt::Key_Escape, 0x1B, 1 },
    { Qt::Key_Tab, 0x09, 15 },
    { Qt::Key_Backtab, 0x09, 15 },
    { Qt::Key_Backspace, 0x08, 14 },
    { Qt::Key_Return, 0x0D, 28 },
    { Qt::Key_Enter, 0x0D, 28 + kExtended },
    { Qt::Key_Space, 0x20, 57 },
    { Qt::Key_CapsLock, 0x14, 58 },
    { Qt::Key_Print, 0x2C, 55 + kExtended },
    { Qt::Key_Pause, 0x13, 69 },
    { Qt::Key_ScrollLock, 0x91, 70 },
    { Qt::Key_NumLock, 0x90, 69 + kExtended },
    { Qt::Key_Insert, 0x2D, 82 + kExtended },
    { Qt::Key_Delete, 0x2E, 83 + kExtended },
    { Qt::Key_Home, 0x24, 71 + kExtended },
    { Qt::Key_End, 0x23, 79 + kExtended },
    { Qt::Key_PageUp, 0x21, 73 + kExtended },
    { Qt::Key_PageDown, 0x22, 81 + kExtended },
    { Qt::Key_Left, 0x25, 75 + kExtended },
    { Qt::Key_Up, 0x26, 72 + kExtended },
    { Qt::Key_Right, 0x27, 77 + kExtended },
    { Qt::Key_Down, 0x28, 80 + kExtended },
    { Qt::Key_Semicolon, 0xBA, 39 }, { Qt::Key_Colon, 0xBA, 39 },
    { Qt::Key_Equal, 0xBB, 13 }, { Qt::Key_Plus, 0xBB, 13 },
    { Qt::Key_Comma, 0xBC, 51 }, { Qt::Key_Less, 0xBC, 51 },
    { Qt::Key_Minus, 0xBD, 12 }, { Qt::Key_Underscore, 0xBD, 12 },
    { Qt::Key_Period, 0xBE, 52 }, { Qt::Key_Greater, 0xBE, 52 },
    { Qt::Key_Slash, 0xBF, 53 }, { Qt::Key_Question, 0xBF, 53 },
    { Qt::Key_QuoteLeft, 0xC0, 41 }, { Qt::Key_AsciiTilde, 0xC0, 41 },
    { Qt::Key_BracketLeft, 0xDB, 26 }, { Qt::Key_BraceLeft, 0xDB, 26 },
    { Qt::Key_Backslash, 0xDC, 43 }, { Qt::Key_Bar, 0xDC, 43 },
    { Qt::Key_BracketRight, 0xDD, 27 }, { Qt::Key_BraceRight, 0xDD, 27 },
    { Qt::Key_Apostrophe, 0xDE, 40 }, { Qt::Key_QuoteDbl, 0xDE, 40 },
};

// The shifted digits of a US keyboard, ")" to "(" in the order of 0 to 9.
constexpr std::array<int, 10> kShiftedDigits{ Qt::Key_ParenRight, Qt::Key_Exclam, Qt::Key_At,
                                              Qt::Key_NumberSign, Qt::Key_Dollar, Qt::Key_Percent,
                                              Qt::Key_AsciiCircum, Qt::Key_Ampersand, Qt::Key_Asterisk,
                                              Qt::Key_ParenLeft };

// X11 keysyms of the right-hand modifiers and their Windows scan codes.
struct RightHand {
    quint32 keysym;
    Row codes;
};
// The virtual key is the same on both sides and the scan code alone tells them apart. The right
// Shift has a code of its own, 54, while Control and Alt repeat the left one's with the extended
// mark.
const RightHand kRightHand[] = {
    { 0xFFE2, { Qt::Key_Shift, 0x10, 54 } },                // Shift_R
    { 0xFFE4, { Qt::Key_Control, 0x11, 29 + kExtended } },  // Control_R
    { 0xFFEA, { Qt::Key_Alt, 0x12, 56 + kExtended } },      // Alt_R
};

// Expects 0 to 9 and always gives a value. For 7 the scan code is 2 + 7 - 1 = 8 and the virtual
// key 0x37.
std::optional<WindowsKey> digit(int number)
{
    const quint32 scanCode = number == 0 ? kScanCode0 : kScanCode1 + quint32(number) - 1;
    return WindowsKey{ Qt::Key_0 + number, kVirtualKey0 + quint32(number), scanCode };
}

} // namespace

std::optional<WindowsKey> WindowsKeyCodes::FromQtKey(int key, quint32 nativeKeysym)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        const int index = key - Qt::Key_A;
        // For C the index is 2, which gives 0x43 and scan code 46.
        return WindowsKey{ key, kVirtualKeyA + quint32(index), kLetterScanCodes[std::size_t(index)] };
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return digit(key - Qt::Key_0);
    // The position in the table is the digit: "%" is found at 5 and gets the codes of the 5 key,
    // 0x35 and 6.
    for (std::size_t i = 0; i < kShiftedDigits.size(); ++i) {
        if (kShiftedDigits[i] == key) {
            std::optional<WindowsKey> codes = digit(int(i));
            // digit() has filled in the plain digit; the caller gets back the key it asked for,
            // with only the codes shared.
            codes->key = key;
            return codes;
        }
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) {
        const int index = key - Qt::Key_F1;
        return WindowsKey{ key, kVirtualKeyF1 + quint32(index), kFunctionScanCodes[std::size_t(index)] };
    }
    // Has to come before kRows, which also holds Shift, Control and Alt, with the left-hand codes.
    // Any other keysym, 0 included, falls through to those.
    for (const RightHand& right : kRightHand) {
        if (right.codes.key == key && right.keysym == nativeKeysym)
            return WindowsKey{ key, right.codes.virtualKey, right.codes.scanCode };
    }
    for (const Row& row : kRows) {
        if (row.key == key) {
            // Windows reports both Windows keys as Qt::Key_Meta.
            const bool windowsKey = key == Qt::Key_Super_L || key == Qt::Key_Super_R;
            // The side is still visible in the codes: Qt::Key_Super_R comes back as Qt::Key_Meta
            // with 0x5C and 0x5C + 256 = 348.
            return WindowsKey{ windowsKey ? int(Qt::Key_Meta) : key, row.virtualKey, row.scanCode };
        }
    }
    return std::nullopt;
}

// Without fromTable the result always has a value, whatever the key. With it, an event whose two
// native codes are both zero, such as one constructed without them, is returned unchanged.
std::optional<WindowsKey> WindowsKeyCodes::OfKeyEvent(const QKeyEvent& event, bool fromTable)
{
    const WindowsKey carried{ event.key(), event.nativeVirtualKey(), event.nativeScanCode() };
    if (!fromTable || (carried.virtualKey == 0 && carried.scanCode == 0))
        return carried;
    // The event's native virtual key is handed on as the keysym here; its native scan code is
    // dropped in favour of the table's.
    return FromQtKey(carried.key, carried.virtualKey);
}
