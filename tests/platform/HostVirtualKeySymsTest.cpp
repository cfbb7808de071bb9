// The one table from virtual-key codes to X keysyms: the ends of each run, the sides of the
// modifiers, and codes that have none.

#include "platform/host/VirtualKeySyms.h"

#include <gtest/gtest.h>

#include <X11/XF86keysym.h>
#include <X11/keysym.h>

using platform::VirtualKeySyms;

namespace {

struct KeySymCase {
    std::uint16_t virtualKey;
    bool extended;
    unsigned long keySym;
};

class HostVirtualKeySyms : public testing::TestWithParam<KeySymCase> {};

TEST_P(HostVirtualKeySyms, Table)
{
    const KeySymCase& c = GetParam();
    EXPECT_EQ(VirtualKeySyms::keySym(c.virtualKey, c.extended), c.keySym)
        << "virtual key 0x" << std::hex << c.virtualKey << (c.extended ? " extended" : "");
}

INSTANTIATE_TEST_SUITE_P(
    Codes, HostVirtualKeySyms,
    testing::Values(
        // letters (lower case: Shift is a record of its own), digits, F1-F24
        KeySymCase{'A', false, XK_a}, KeySymCase{'Z', false, XK_z}, KeySymCase{'0', false, XK_0},
        KeySymCase{'9', false, XK_9}, KeySymCase{0x70, false, XK_F1}, KeySymCase{0x7B, false, XK_F12},
        KeySymCase{0x7C, false, XK_F13}, KeySymCase{0x87, false, XK_F24},
        // keypad
        KeySymCase{0x60, false, XK_KP_0}, KeySymCase{0x69, false, XK_KP_9}, KeySymCase{0x6F, false, XK_KP_Divide},
        KeySymCase{0x0D, true, XK_KP_Enter}, KeySymCase{0x0D, false, XK_Return},
        // modifiers, left and right apart
        KeySymCase{0x11, false, XK_Control_L}, KeySymCase{0x11, true, XK_Control_R},
        KeySymCase{0x12, false, XK_Alt_L}, KeySymCase{0x12, true, XK_Alt_R}, KeySymCase{0xA0, false, XK_Shift_L},
        KeySymCase{0xA1, false, XK_Shift_R}, KeySymCase{0xA2, false, XK_Control_L},
        KeySymCase{0xA3, false, XK_Control_R}, KeySymCase{0xA5, false, XK_Alt_R}, KeySymCase{0x5B, false, XK_Super_L},
        KeySymCase{0x5C, false, XK_Super_R},
        // navigation and editing (the extended flag changes nothing there)
        KeySymCase{0x25, true, XK_Left}, KeySymCase{0x28, false, XK_Down}, KeySymCase{0x21, false, XK_Page_Up},
        KeySymCase{0x2E, true, XK_Delete}, KeySymCase{0x08, false, XK_BackSpace}, KeySymCase{0x1B, false, XK_Escape},
        // punctuation and media
        KeySymCase{0xBA, false, XK_semicolon}, KeySymCase{0xDE, false, XK_apostrophe},
        KeySymCase{0xAD, false, XF86XK_AudioMute}, KeySymCase{0xB3, false, XF86XK_AudioPlay},
        KeySymCase{0xA6, false, XF86XK_Back},
        // codes without a keysym: mouse buttons, unassigned, the packet code
        KeySymCase{0x00, false, 0}, KeySymCase{0x01, false, 0}, KeySymCase{0x07, false, 0},
        KeySymCase{0x88, false, 0}, KeySymCase{0xE7, false, 0}, KeySymCase{0xFF, false, 0},
        KeySymCase{0x1234, false, 0}));

} // namespace
