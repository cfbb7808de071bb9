/*
 * Translates Windows virtual-key codes into X11 keysyms using fixed tables, without asking the X
 * server about the current layout. A lookup first settles the few codes whose meaning depends on
 * the extended flag, then tries runs of consecutive codes, then scans a list of single pairs. The
 * tables are constant and no state is kept, so calls can come in any order.
 */
#include "platform/host/VirtualKeySyms.h"

#include <X11/XF86keysym.h>
#include <X11/keysym.h>

#include <array>
#include <utility>

namespace platform {
namespace {

struct KeyRange {
    std::uint16_t firstKey;
    std::uint16_t lastKey;
    unsigned long firstSym; // the keysyms run in step with the codes
};

// Letters start at the lowercase keysym, so a letter code gives the unshifted symbol: 'C' (0x43)
// is 2 past 'A' and yields XK_a + 2, which is XK_c. Shift has to be handled separately.
constexpr std::array kRanges{
    KeyRange{'A', 'Z', XK_a},
    KeyRange{'0', '9', XK_0},
    KeyRange{0x60, 0x69, XK_KP_0}, // VK_NUMPAD0..9
    KeyRange{0x70, 0x87, XK_F1},   // VK_F1..F24
};

// No code here repeats or falls inside a range above, so the order of entries does not affect the
// result. Several codes share a keysym (0x10 and 0xA0 both give XK_Shift_L), so the table cannot
// be inverted uniquely.
constexpr std::pair<std::uint16_t, unsigned long> kSingles[] = {
    // editing and whitespace
    {0x08, XK_BackSpace}, {0x09, XK_Tab}, {0x0C, XK_Clear}, {0x0D, XK_Return}, {0x1B, XK_Escape},
    {0x20, XK_space}, {0x2D, XK_Insert}, {0x2E, XK_Delete},
    // modifiers; the generic ones are the left-hand keys
    {0x10, XK_Shift_L}, {0x11, XK_Control_L}, {0x12, XK_Alt_L}, {0xA0, XK_Shift_L}, {0xA1, XK_Shift_R},
    {0xA2, XK_Control_L}, {0xA3, XK_Control_R}, {0xA4, XK_Alt_L}, {0xA5, XK_Alt_R}, {0x5B, XK_Super_L},
    {0x5C, XK_Super_R}, {0x5D, XK_Menu},
    // locks and system keys
    {0x13, XK_Pause}, {0x14, XK_Caps_Lock}, {0x90, XK_Num_Lock}, {0x91, XK_Scroll_Lock},
    {0x2C, XK_Print}, {0x03, XK_Cancel}, {0x29, XK_Select}, {0x2B, XK_Execute}, {0x2F, XK_Help},
    {0x5F, XF86XK_Sleep},
    // navigation
    {0x21, XK_Page_Up}, {0x22, XK_Page_Down}, {0x23, XK_End}, {0x24, XK_Home}, {0x25, XK_Left},
    {0x26, XK_Up}, {0x27, XK_Right}, {0x28, XK_Down},
    // keypad operators
    {0x6A, XK_KP_Multiply}, {0x6B, XK_KP_Add}, {0x6C, XK_KP_Separator}, {0x6D, XK_KP_Subtract},
    {0x6E, XK_KP_Decimal}, {0x6F, XK_KP_Divide},
    // punctuation of a US layout (VK_OEM_*)
    {0xBA, XK_semicolon}, {0xBB, XK_equal}, {0xBC, XK_comma}, {0xBD, XK_minus}, {0xBE, XK_period},
    {0xBF, XK_slash}, {0xC0, XK_grave}, {0xDB, XK_bracketleft}, {0xDC, XK_backslash},
    {0xDD, XK_bracketright}, {0xDE, XK_apostrophe}, {0xE2, XK_less},
    // browser keys
    {0xA6, XF86XK_Back}, {0xA7, XF86XK_Forward}, {0xA8, XF86XK_Refresh}, {0xA9, XF86XK_Stop},
    {0xAA, XF86XK_Search}, {0xAB, XF86XK_Favorites}, {0xAC, XF86XK_HomePage},
    // volume and media
    {0xAD, XF86XK_AudioMute}, {0xAE, XF86XK_AudioLowerVolume}, {0xAF, XF86XK_AudioRaiseVolume},
    {0xB0, XF86XK_AudioNext}, {0xB1, XF86XK_AudioPrev}, {0xB2, XF86XK_AudioStop}, {0xB3, XF86XK_AudioPlay},
    {0xB4, XF86XK_Mail}, {0xB5, XF86XK_AudioMedia}, {0xB6, XF86XK_MyComputer}, {0xB7, XF86XK_Calculator},
    {0xFE, XK_Clear}, // VK_OEM_CLEAR
    // IME keys of Japanese and Korean keyboards
    {0x15, XK_Hangul}, {0x19, XK_Hangul_Hanja}, {0x1C, XK_Henkan}, {0x1D, XK_Muhenkan},
    {0xF3, XK_Zenkaku_Hankaku}, {0xF4, XK_Zenkaku_Hankaku},
    {0x1F, XK_Mode_switch}, {0x2A, XK_Print},
};

} // namespace

unsigned long VirtualKeySyms::keySym(std::uint16_t virtualKey, bool extended)
{
    // This must precede the table search, which would return the left-hand or main key for these
    // codes: 0x0D gives XK_KP_Enter when extended, otherwise XK_Return. Other extended codes fall
    // through and translate as if the flag were unset.
    if (extended) {
        switch (virtualKey) {
        case 0x11: return XK_Control_R;
        case 0x12: return XK_Alt_R;
        case 0x0D: return XK_KP_Enter;
        default: break;
        }
    }
    for (const KeyRange& range : kRanges) {
        // Both ends are inclusive: 0x87 is 23 past 0x70 and gives XK_F1 + 23, which is XK_F24.
        if (virtualKey >= range.firstKey && virtualKey <= range.lastKey)
            return range.firstSym + (virtualKey - range.firstKey);
    }
    for (const auto& [key, sym] : kSingles) {
        if (key == virtualKey)
            return sym;
    }
    // Zero is X11's NoSymbol, so it cannot be confused with a translated key.
    return 0;
}

} // namespace platform
