#include "platform/SystemInput.h"

#include "platform/PlatformLog.h"
#include "platform/host/VirtualKeySyms.h"
#include "platform/host/XConnection.h"

#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>

// Input delivered to the X display through the XTEST extension: the records' virtual-key
// codes become keysyms (VirtualKeySyms) and then the display's keycodes, mouse records
// become pointer motion, button and wheel events, in the order given. A keysym the keyboard
// map does not have (F13-F24 on most layouts) is bound to a spare keycode the first time it
// is needed and stays bound while the program runs, so that a client that reads the map
// after the key still finds it.

namespace platform {
namespace {

constexpr int kWheelDelta = 120;
// Notches of one wheel record beyond this are not sent (a corrupt delta must not turn into
// a flood of clicks).
constexpr int kWheelNotchLimit = 100;
constexpr std::int32_t kAbsoluteRange = 65536;

constexpr unsigned kButtonLeft = 1, kButtonMiddle = 2, kButtonRight = 3;
constexpr unsigned kButtonWheelUp = 4, kButtonWheelDown = 5, kButtonWheelLeft = 6, kButtonWheelRight = 7;
constexpr unsigned kButtonFirstExtra = 8; // X buttons 8 and 9: the back and forward buttons

constexpr std::uint32_t kMouseButtonFlags = MouseEventLeftDown | MouseEventLeftUp | MouseEventRightDown
    | MouseEventRightUp | MouseEventMiddleDown | MouseEventMiddleUp | MouseEventXDown | MouseEventXUp;
constexpr std::uint32_t kMouseActionFlags = MouseEventMove | kMouseButtonFlags | MouseEventWheel | MouseEventHWheel;
constexpr std::uint32_t kMouseClickFlags = kMouseButtonFlags | MouseEventWheel | MouseEventHWheel;
constexpr std::uint32_t kMouseKnownFlags =
    kMouseActionFlags | MouseEventMoveNoCoalesce | MouseEventVirtualDesk | MouseEventAbsolute;
constexpr std::uint32_t kKeyKnownFlags = KeyEventExtendedKey | KeyEventKeyUp;

std::string hex(std::uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}

class XTestOutput {
public:
    bool available()
    {
        probe();
        return m_Available && !m_Connection->lost();
    }

    std::uint32_t send(std::uint32_t count, const InputRecord* records)
    {
        if (!available())
            return 0;
        std::uint32_t delivered = 0;
        bool clicks = false;
        for (std::uint32_t i = 0; i < count; ++i) {
            const InputRecord& record = records[i];
            clicks = clicks || record.type != InputTypeMouse || (record.mouse.flags & kMouseClickFlags) != 0;
            bool sent = false;
            if (record.type == InputTypeKeyboard)
                sent = sendKey(record.keyboard);
            else if (record.type == InputTypeMouse)
                sent = sendMouse(record.mouse);
            else
                PlatformLog::once("input-type-" + std::to_string(record.type),
                                  "input record of unknown type " + std::to_string(record.type) + " skipped");
            if (sent)
                ++delivered;
        }
        // Buttons, wheel and keys are made by the server before the call returns, so that what
        // another connection sends next (the toolkit's pointer moves) comes after them; moves
        // alone, as a pen in mouse mode sends with every report, are only sent on.
        if (clicks)
            XSync(display(), False);
        else
            XFlush(display());
        return delivered;
    }

private:
    std::unique_ptr<XConnection> m_Connection;
    bool m_Probed = false;
    bool m_Available = false;
    std::map<KeySym, KeyCode> m_BoundKeys;
    std::int64_t m_WheelRest = 0;
    std::int64_t m_HWheelRest = 0;

    Display* display() const { return m_Connection->display(); }

    void probe()
    {
        if (m_Probed)
            return;
        m_Probed = true;
        m_Connection = std::make_unique<XConnection>();
        if (display() == nullptr)
            return;
        int eventBase = 0, errorBase = 0, major = 0, minor = 0;
        if (!XTestQueryExtension(display(), &eventBase, &errorBase, &major, &minor)) {
            PlatformLog::once("xtest", "the X display has no XTEST extension: keys and mouse functions are not delivered");
            return;
        }
        // Our events are not held back by another client's grab of the server.
        XTestGrabControl(display(), True);
        m_Available = true;
    }

    KeyCode keyCodeOf(KeySym sym)
    {
        if (const KeyCode code = XKeysymToKeycode(display(), sym); code != 0)
            return code;
        if (const auto it = m_BoundKeys.find(sym); it != m_BoundKeys.end())
            return it->second;
        return bindSpareKeyCode(sym);
    }

    // A keycode without any keysym, bound to sym; 0 when the map has none left.
    KeyCode bindSpareKeyCode(KeySym sym)
    {
        int first = 0, last = 0, perCode = 0;
        XDisplayKeycodes(display(), &first, &last);
        KeySym* map = XGetKeyboardMapping(display(), KeyCode(first), last - first + 1, &perCode);
        KeyCode spare = 0;
        for (int code = last; map && code >= first && spare == 0; --code) {
            const KeySym* syms = map + (code - first) * perCode;
            if (std::all_of(syms, syms + perCode, [](KeySym s) { return s == NoSymbol; }))
                spare = KeyCode(code);
        }
        if (map)
            XFree(map);
        if (spare == 0) {
            PlatformLog::once("keymap-full", "the keyboard map has no spare keycode: keys it lacks are skipped");
            return 0;
        }
        KeySym binding = sym;
        XChangeKeyboardMapping(display(), spare, 1, &binding, 1);
        XSync(display(), False);
        m_BoundKeys.emplace(sym, spare);
        return spare;
    }

    bool sendKey(const KeyboardInputRecord& key)
    {
        if ((key.flags & ~kKeyKnownFlags) != 0) {
            PlatformLog::once("key-flags-" + hex(key.flags),
                              "key record with flags " + hex(key.flags) + " skipped (only the extended-key and "
                              "key-up flags are delivered)");
            return false;
        }
        const KeySym sym = VirtualKeySyms::keySym(key.virtualKey, (key.flags & KeyEventExtendedKey) != 0);
        if (sym == 0) {
            PlatformLog::once("key-code-" + hex(key.virtualKey),
                              "virtual-key code " + hex(key.virtualKey) + " has no X keysym: skipped");
            return false;
        }
        const KeyCode code = keyCodeOf(sym);
        if (code == 0)
            return false;
        return XTestFakeKeyEvent(display(), code, (key.flags & KeyEventKeyUp) ? False : True, CurrentTime) != 0;
    }

    bool meaningless(const MouseInputRecord& mouse)
    {
        const std::uint32_t flags = mouse.flags;
        if ((flags & ~kMouseKnownFlags) != 0 || (flags & kMouseActionFlags) == 0)
            return true;
        // mouseData carries one thing: a wheel delta or which extra button.
        const bool wheel = (flags & (MouseEventWheel | MouseEventHWheel)) != 0;
        const bool extra = (flags & (MouseEventXDown | MouseEventXUp)) != 0;
        if ((flags & MouseEventWheel) && (flags & MouseEventHWheel))
            return true;
        if (wheel && extra)
            return true;
        return extra && mouse.mouseData != 1 && mouse.mouseData != 2;
    }

    void move(const MouseInputRecord& mouse)
    {
        if ((mouse.flags & MouseEventAbsolute) == 0) {
            XTestFakeRelativeMotionEvent(display(), mouse.dx, mouse.dy, CurrentTime);
            return;
        }
        // 0..65535 spans the screen: the root window, which holds every monitor on X.
        const int screen = DefaultScreen(display());
        const auto scale = [](std::int32_t value, int size) {
            const std::int64_t clamped = std::clamp<std::int64_t>(value, 0, kAbsoluteRange - 1);
            return static_cast<int>(clamped * size / kAbsoluteRange);
        };
        XTestFakeMotionEvent(display(), screen, scale(mouse.dx, DisplayWidth(display(), screen)),
                             scale(mouse.dy, DisplayHeight(display(), screen)), CurrentTime);
    }

    void button(unsigned number, bool down) { XTestFakeButtonEvent(display(), number, down ? True : False, CurrentTime); }

    void wheel(std::uint32_t mouseData, std::int64_t& rest, unsigned forward, unsigned backward)
    {
        // The delta is signed in an unsigned word; fine wheels send parts of a notch, which
        // add up until a whole one is due.
        rest += static_cast<std::int32_t>(mouseData);
        const std::int64_t notches = rest / kWheelDelta;
        rest -= notches * kWheelDelta;
        if (notches > kWheelNotchLimit || notches < -kWheelNotchLimit)
            PlatformLog::once("wheel-limit", "a wheel record of more than " + std::to_string(kWheelNotchLimit)
                                                 + " notches was cut to that many");
        const std::int64_t sent = std::min<std::int64_t>(notches < 0 ? -notches : notches, kWheelNotchLimit);
        const unsigned number = notches > 0 ? forward : backward;
        for (std::int64_t i = 0; i < sent; ++i) {
            button(number, true);
            button(number, false);
        }
    }

    bool sendMouse(const MouseInputRecord& mouse)
    {
        if (meaningless(mouse)) {
            PlatformLog::once("mouse-flags-" + hex(mouse.flags) + "-" + hex(mouse.mouseData),
                              "mouse record with flags " + hex(mouse.flags) + " and data " + hex(mouse.mouseData)
                                  + " means nothing: skipped");
            return false;
        }
        const std::uint32_t flags = mouse.flags;
        if (flags & MouseEventMove)
            move(mouse);
        const unsigned extra = kButtonFirstExtra + mouse.mouseData - 1;
        const struct {
            std::uint32_t flag;
            unsigned number;
            bool down;
        } buttons[] = {
            {MouseEventLeftDown, kButtonLeft, true},     {MouseEventLeftUp, kButtonLeft, false},
            {MouseEventRightDown, kButtonRight, true},   {MouseEventRightUp, kButtonRight, false},
            {MouseEventMiddleDown, kButtonMiddle, true}, {MouseEventMiddleUp, kButtonMiddle, false},
            {MouseEventXDown, extra, true},              {MouseEventXUp, extra, false},
        };
        for (const auto& b : buttons) {
            if (flags & b.flag)
                button(b.number, b.down);
        }
        if (flags & MouseEventWheel)
            wheel(mouse.mouseData, m_WheelRest, kButtonWheelUp, kButtonWheelDown);
        if (flags & MouseEventHWheel)
            wheel(mouse.mouseData, m_HWheelRest, kButtonWheelRight, kButtonWheelLeft);
        return true;
    }
};

struct Output {
    std::mutex mutex;
    XTestOutput xtest;
};

Output& output()
{
    static Output o;
    return o;
}

} // namespace

// True on an X display with the XTEST extension (looked at once, on the first call); a
// session without one is recorded by InputInjector instead.
bool SystemInput::isAvailable()
{
    Output& o = output();
    std::lock_guard lock(o.mutex);
    return o.xtest.available();
}

std::uint32_t SystemInput::sendInput(std::uint32_t count, const InputRecord* records)
{
    if (records == nullptr || count == 0)
        return 0;
    Output& o = output();
    std::lock_guard lock(o.mutex);
    return o.xtest.send(count, records);
}

} // namespace platform
