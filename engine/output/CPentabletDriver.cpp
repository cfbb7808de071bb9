/*
 * Delivers pen events to the system by three routes: reports written to a virtual HID device,
 * Wintab packets in shared memory with window messages, and injected mouse input. Init creates the
 * one OutputState and looks for the device; before that, the report writers and SendPenData do
 * nothing. SendPenData takes the output mutex once, offers the event to Wintab, and from the
 * answer chooses between a pen report, an absolute-mouse report and a bare secondary button.
 * Methods ending in Locked expect the mutex to be held already, and button, proximity and position
 * memory carries over from one event to the next, so events must arrive in order.
 */
#include "engine/output/CPentabletDriver.h"

#include "engine/output/DebugPrint.h"
#include "engine/output/WintabPacket.h"
#include "engine/output/WintabSharedMemory.h"
#include "platform/Clock.h"
#include "platform/HidDeviceFile.h"
#include "platform/HidEnumerator.h"
#include "platform/InputInjector.h"
#include "platform/MouseSettings.h"
#include "platform/OsInfo.h"
#include "platform/WindowSystem.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

struct CPentabletDriver::OutputState {
    std::mutex mutex; // the output mutex
    platform::HidDeviceFile device;
    bool deviceOpen = false;
    bool server = false;
    VISUALHIDREPORT report{}; // the one buffer every report is assembled in
    WintabSharedMemory wintab;
    bool swapped = false;
    // The button bits last sent in each mode. Events without a tip change send them again, which
    // keeps a button held during a drag.
    std::uint8_t relativeButtons = 0;
    std::uint8_t absoluteButtons = 0;
    // True while the next held event may press the secondary button; it keeps repeated held events
    // from pressing it again.
    bool secondaryArmed = true;
    // Whether the last look-up found a Wintab context; a change from no to yes makes the pen enter
    // anew.
    bool previousMatched = false;
    // True while a proximity-enter message is still owed; cleared by the enter and set again by
    // the leave.
    bool entryPending = true;
    WINTABPACKET previousPacket{};
    // Where the last absolute event of a pen in range put the pointer (0..32767). A leaving
    // report often carries no position (many devices send 0, 0), so a leaving pen's
    // absolute-pointer report leaves the pointer there instead of throwing it to a corner.
    bool inRangeKnown = false;
    std::uint16_t inRangeX = 0;
    std::uint16_t inRangeY = 0;
    // The foreground window of the last report with its process and whether it is a browser
    // window: a window's process and class never change, so they are asked for only when
    // another window comes to the foreground.
    bool foregroundKnown = false;
    platform::WindowHandle foregroundWindow = 0;
    std::uint32_t foregroundProcess = 0;
    bool foregroundBrowser = false;
};

namespace {

// Compared with an upper-cased id, so entries here must be in upper case to match at all.
constexpr std::string_view kVisualHidIds[] = {"HID\\PENTABLET&COL05", "HID\\HID&COL05"};
constexpr std::string_view kBrowserWindowClass = "Chrome_WidgetWin_1";
// GetClassName with room for 56 characters.
constexpr std::size_t kClassNameSize = 56;
constexpr std::uint32_t kChangeStatusPauseMs = 2;
// A pen report byte with no state bit set: the pen is out of range.
constexpr std::uint8_t kPenBitsOutOfRange = 0xC0;

// With swapped buttons the system takes the right button as the primary one, so a tip press must
// send bit value 2 to arrive as a primary click.
std::uint8_t outputPrimaryButton(bool swapped)
{
    return swapped ? 2 : 1;
}

std::uint8_t outputSecondaryButton(bool swapped)
{
    return swapped ? 1 : 2;
}

bool tipDown(const PENOUTDATA& data)
{
    return (data.status & kPenStatusTip) != 0;
}

bool inactiveEraserEnd(const PENOUTDATA& data)
{
    return data.bEraserEnd != 0 && data.bEraserActive == 0;
}

// A tip change (buttonChange 1) sets the mouse buttons to the primary button or none.
void applyTipChange(std::uint8_t& buttons, const PENOUTDATA& data, bool swapped)
{
    // Any other buttonChange leaves the buttons as they were, so a held tip stays held.
    if (data.buttonChange != 1)
        return;
    if (data.buttonState == 1)
        buttons = outputPrimaryButton(swapped);
    else if (data.buttonState == 0)
        buttons = 0;
    // Comes last to override a press: the eraser end, when not active, must not click.
    if (inactiveEraserEnd(data))
        buttons = 0;
}

// Stores the low byte first whatever the host's byte order: 0x1234 becomes 0x34, 0x12.
void putU16(std::uint8_t* at, std::uint16_t value)
{
    at[0] = static_cast<std::uint8_t>(value & 0xFF);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

std::string upperCase(std::string_view text)
{
    std::string out(text);
    // The lambda takes unsigned char because std::toupper is undefined for negative char values
    // other than EOF.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return out;
}

bool isVisualHidId(std::string_view hardwareId)
{
    const std::string id = upperCase(hardwareId);
    return std::find(std::begin(kVisualHidIds), std::end(kVisualHidIds), id) != std::end(kVisualHidIds);
}

} // namespace

// The mutex lives inside this object and cannot guard the pointer itself, so Init must be done
// before other threads send, and ResetForTesting must wait until they have stopped.
std::unique_ptr<CPentabletDriver::OutputState> CPentabletDriver::s_State;

// --- set-up -------------------------------------------------------------------------

bool CPentabletDriver::Init()
{
    // A repeated call neither rebuilds the state nor searches again; it just tells whether the
    // device is open.
    if (s_State) {
        std::lock_guard lock(s_State->mutex);
        return s_State->deviceOpen;
    }
    auto state = std::make_unique<OutputState>();
    state->wintab.Create();
    state->swapped = platform::MouseSettings::buttonsSwapped();
    state->server = platform::OsInfo::current().server;
    DebugPrint(state->server ? "IsWindowsServer::true\n" : "IsWindowsServer::false\n");
    // Published only when fully set up, and before the search, which needs it. The state stays
    // even if no device is found, so Wintab output still works and EnmuVisualHidDevice can be
    // called again later.
    s_State = std::move(state);
    return EnmuVisualHidDevice();
}

bool CPentabletDriver::EnmuVisualHidDevice()
{
    if (!s_State)
        return false;
    // Listing and opening run without the mutex, so a slow search does not hold up pen output; the
    // lock is taken only to put the new handle in place. A search that fails leaves an already
    // open device as it was.
    OutputState& state = *s_State;
    std::vector<platform::HidInterface> interfaces;
    if (platform::HidEnumerator::list(interfaces) != platform::HidEnumStatus::Ok) {
        DebugPrint("CPentabletDriver::EnmuVisualHidDevice SetupDiGetClassDevs failed!\n");
        return false;
    }
    for (const platform::HidInterface& entry : interfaces) {
        if (!isVisualHidId(entry.hardwareId)) // an unreadable (empty) id never matches
            continue;
        DebugPrint("find the  visual hid device!\n");
        // A matching entry without a path ends the whole search, whereas one that fails to open
        // only moves it on to the next entry.
        if (entry.path.empty()) {
            DebugPrint("CPentabletDriver::EnmuVisualHidDevice  SetupDiGetInterfaceDeviceDetail failed!\n");
            return false;
        }
        platform::HidDeviceFile file = platform::HidDeviceFile::open(entry.path);
        if (file.isValid()) {
            std::lock_guard lock(state.mutex);
            state.device = std::move(file);
            state.deviceOpen = true;
            return true;
        }
        DebugPrint("CPentabletDriver::EnmuVisualHidDevice CreateFile Hid Driver error GetLastError()%d\n",
                   static_cast<int>(file.errorCode()));
    }
    return false;
}

bool CPentabletDriver::IsVisualHidOpen()
{
    if (!s_State)
        return false;
    std::lock_guard lock(s_State->mutex);
    return s_State->deviceOpen;
}

void CPentabletDriver::ResetForTesting()
{
    s_State.reset();
}

void CPentabletDriver::SetWintabScreenRect(int left, int top, int right, int bottom)
{
    if (!s_State)
        return;
    std::lock_guard lock(s_State->mutex);
    s_State->wintab.SetScreenRect(left, top, right, bottom);
}

// --- report writers -------------------------------------------------------------------

bool CPentabletDriver::WriteReportLocked(OutputState& state)
{
    if (!state.deviceOpen)
        return false;
    // The whole structure goes out whatever report.length says. The shared buffer is not cleared
    // between reports, so each writer must set every payload byte that its inner report uses.
    return state.device.write(&state.report, sizeof state.report);
}

// Lays out ten payload bytes: inner report id, state bits, x, y and pressure as 16-bit values,
// then the two tilts. The inner id depends on whether the system is a server, as found by Init.
bool CPentabletDriver::WritePenReportLocked(OutputState& state, std::uint8_t bits, std::uint16_t x,
                                            std::uint16_t y, std::uint16_t pressure, std::int8_t tiltX,
                                            std::int8_t tiltY)
{
    VISUALHIDREPORT& report = state.report;
    report.reportId = kVisualHidReportId;
    report.length = kPenReportLength;
    std::uint8_t* payload = report.payload;
    payload[0] = state.server ? kInnerReportPenServer : kInnerReportPen;
    payload[1] = bits;
    putU16(payload + 2, x);
    putU16(payload + 4, y);
    putU16(payload + 6, pressure);
    payload[8] = static_cast<std::uint8_t>(tiltX);
    payload[9] = static_cast<std::uint8_t>(tiltY);
    return WriteReportLocked(state);
}

bool CPentabletDriver::WriteMouseReportLocked(OutputState& state, std::uint8_t buttons, std::uint16_t x,
                                              std::uint16_t y, std::uint16_t pressure)
{
    VISUALHIDREPORT& report = state.report;
    report.reportId = kVisualHidReportId;
    report.length = kAbsoluteMouseReportLength;
    std::uint8_t* payload = report.payload;
    payload[0] = kInnerReportAbsoluteMouse;
    payload[1] = buttons;
    putU16(payload + 2, x);
    putU16(payload + 4, y);
    putU16(payload + 6, pressure);
    return WriteReportLocked(state);
}

bool CPentabletDriver::WriteRelativeReportLocked(OutputState& state, std::uint8_t buttons, std::int16_t stepX,
                                                 std::int16_t stepY, std::int16_t wheel)
{
    VISUALHIDREPORT& report = state.report;
    report.reportId = kVisualHidReportId;
    report.length = kRelativeMouseReportLength;
    std::uint8_t* payload = report.payload;
    payload[0] = kInnerReportRelativeMouse;
    payload[1] = buttons;
    // Only the low byte of each step is sent, so the values must lie within -128..127: -5 goes out
    // as 0xFB, but 300 (0x12C) would go out as 44.
    payload[2] = static_cast<std::uint8_t>(stepX & 0xFF);
    payload[3] = static_cast<std::uint8_t>(stepY & 0xFF);
    payload[4] = static_cast<std::uint8_t>(wheel & 0xFF);
    return WriteReportLocked(state);
}

bool CPentabletDriver::WriteVisualHidPenReport(std::uint8_t bits, std::uint16_t x, std::uint16_t y,
                                               std::uint16_t pressure, std::int8_t tiltX, std::int8_t tiltY)
{
    if (!s_State)
        return false;
    // The public writers lock and then call the Locked form. Code that already holds the mutex
    // must call the Locked form directly, because std::mutex is not recursive.
    std::lock_guard lock(s_State->mutex);
    return WritePenReportLocked(*s_State, bits, x, y, pressure, tiltX, tiltY);
}

bool CPentabletDriver::WriteVisualHidMouseReport(std::uint8_t buttons, std::uint16_t x, std::uint16_t y,
                                                 std::uint16_t pressure)
{
    if (!s_State)
        return false;
    std::lock_guard lock(s_State->mutex);
    return WriteMouseReportLocked(*s_State, buttons, x, y, pressure);
}

// Injects one mouse event: action 2 moves, 1 presses and 0 releases the primary button; any other
// action is sent with no flags. It uses neither the shared state nor the mutex, so it works before
// Init. An empty screen size gives 0 before it could be divided by.
int CPentabletDriver::SendMouseInput(int action, int x, int y, int width, int height, bool swapped)
{
    if (width <= 0 || height <= 0)
        return 0;
    std::uint32_t flags = 0;
    switch (action) {
    case 2:
        flags = platform::MouseEventMove | platform::MouseEventAbsolute;
        break;
    case 1:
        flags = (swapped ? platform::MouseEventRightDown : platform::MouseEventLeftDown) | platform::MouseEventAbsolute;
        break;
    case 0:
        flags = (swapped ? platform::MouseEventRightUp : platform::MouseEventLeftUp) | platform::MouseEventAbsolute;
        break;
    default:
        break;
    }
    // 64-bit intermediate: x * 65535 overflows 32 bits beyond 32768 pixels.
    const auto dx = static_cast<std::int32_t>(static_cast<std::int64_t>(x) * 65535 / width);
    const auto dy = static_cast<std::int32_t>(static_cast<std::int64_t>(y) * 65535 / height);
    const platform::InputRecord input = platform::makeMouseInput(dx, dy, flags);
    return static_cast<int>(platform::InputInjector::sendInput(1, &input, sizeof input));
}

// --- the pen dispatcher ---------------------------------------------------------------

void CPentabletDriver::SendPenData(const PENOUTDATA& data)
{
    if (!s_State)
        return;
    OutputState& state = *s_State;
    std::lock_guard lock(state.mutex);
    // Read again for every event, so a change of the system setting takes effect with the next
    // one.
    state.swapped = platform::MouseSettings::buttonsSwapped();

    // Scrolling sends only a wheel step and ends here: Wintab gets no packet, and the buttons and
    // the remembered position stay unchanged.
    if (data.bPenScroll != 0) {
        WriteRelativeReportLocked(state, 0, 0, 0, data.relY);
        return;
    }
    if (data.bRelative != 0) {
        UpdateRelativeButtonsLocked(state, data);
        WriteRelativeReportLocked(state, state.relativeButtons, data.relX, data.relY, 0);
    }
    bool cursorWanted = true;
    // Relative events go to Wintab as well, but stop right after it, since the pointer has already
    // been moved by the relative report.
    const bool contextFound = SendWintabPacketLocked(state, data, cursorWanted);
    if (data.bRelative != 0)
        return;
    // Remembered before the choice of route below, so the position stays current even while a
    // Wintab context keeps the pointer from being moved.
    if ((data.status & kPenStatusInRange) != 0) {
        state.inRangeKnown = true;
        state.inRangeX = static_cast<std::uint16_t>(data.reportX);
        state.inRangeY = static_cast<std::uint16_t>(data.reportY);
    }
    // The context does not drive the system pointer, so no position is sent; only the secondary
    // button still reaches the system.
    if (!cursorWanted) {
        SendSecondaryButtonLocked(state, data);
        return;
    }
    // A pen report is sent only when no Wintab context took the event; with one, the pointer is
    // driven by the absolute mouse instead.
    if (data.bTabletPC != 0 && !contextFound) {
        SendPenReportLocked(state, data);
        return;
    }
    SendAbsoluteMouseLocked(state, data);
}

void CPentabletDriver::UpdateRelativeButtonsLocked(OutputState& state, const PENOUTDATA& data)
{
    applyTipChange(state.relativeButtons, data, state.swapped);
}

bool CPentabletDriver::SendWintabPacketLocked(OutputState& state, const PENOUTDATA& data, bool& cursorWanted)
{
    // Set before the early returns: when Wintab takes no part, the pointer must still be driven.
    cursorWanted = true;
    WintabSharedMemory& wintab = state.wintab;
    if (!wintab.IsValid())
        return false;

    const platform::WindowHandle foreground = platform::WindowSystem::foregroundWindow();
    if (!state.foregroundKnown || foreground != state.foregroundWindow) {
        char className[kClassNameSize];
        platform::WindowSystem::windowClassName(foreground, className, sizeof className);
        state.foregroundKnown = true;
        state.foregroundWindow = foreground;
        state.foregroundProcess = platform::WindowSystem::windowProcessId(foreground);
        state.foregroundBrowser = std::string_view(className) == kBrowserWindowClass;
    }
    const int slot = wintab.FindContext(state.foregroundProcess, state.foregroundBrowser);

    // A context that appears while the pen is already in range still gets its proximity-enter
    // message.
    if (slot > 0 && !state.previousMatched)
        state.entryPending = true;
    state.previousMatched = slot != WintabSharedMemory::kNoContext;
    if (slot <= 0)
        return false; // slot 0 is never used as a context

    // Enter and leave alternate strictly. Of three in-range events followed by a leaving one, the
    // first posts the enter, the next two post nothing about proximity, and the last posts the
    // leave. A leaving event with no enter before it posts none.
    bool entry = false;
    bool leave = false;
    if ((data.status & kPenStatusInRange) != 0 && state.entryPending) {
        state.entryPending = false;
        entry = true;
    } else if (data.status == kPenStatusLeaving && !state.entryPending) {
        state.entryPending = true;
        leave = true;
    }

    WINTABPACKET packet = WintabPacket::Build(data, wintab.ExtentY(), platform::Clock::tickCount());
    // The mask must be worked out before previousPacket is replaced, or the packet would be
    // compared with itself.
    packet.changed = WintabPacket::ChangedMask(state.previousPacket, packet);
    state.previousPacket = packet;
    // Written before any message is posted, so that a window reacting to the message finds the
    // packet in place. The number returned here identifies it in those messages.
    const std::uint32_t number = wintab.WritePacket(slot, packet);

    const std::uint32_t options = wintab.ContextOptions(slot);
    const platform::WindowHandle window = wintab.ContextWindow(slot);
    const auto slotIndex = static_cast<std::uint64_t>(slot);
    // The enter goes out before the packet message and the leave after it, so the window sees the
    // packet between the two. Proximity messages do not depend on CXO_MESSAGES; packet messages
    // do.
    if (entry) {
        platform::WindowSystem::postMessage(window, WT_PROXIMITY, slotIndex, kWintabProximityEnter);
        if ((options & CXO_CSRMESSAGES) != 0)
            platform::WindowSystem::postMessage(window, WT_CSRCHANGE, number, slot);
    }
    if ((options & CXO_MESSAGES) != 0)
        platform::WindowSystem::postMessage(window, WT_PACKET, number, slot);
    if (leave)
        platform::WindowSystem::postMessage(window, WT_PROXIMITY, slotIndex, kWintabProximityLeave);

    // Only a context with CXO_SYSTEM lets the pen move the system pointer too.
    cursorWanted = (options & CXO_SYSTEM) != 0;
    return true;
}

// Of a run of held events only the first presses the button, since secondaryArmed stays false
// until a release. The release is sent for each released event, without asking whether a press
// went before. Other mouse functions inject nothing.
void CPentabletDriver::SendSecondaryButtonLocked(OutputState& state, const PENOUTDATA& data)
{
    std::uint32_t flags = 0;
    if (data.mouseFunction == kMouseFunctionSecondaryHeld && state.secondaryArmed) {
        state.secondaryArmed = false;
        flags = state.swapped ? platform::MouseEventLeftDown : platform::MouseEventRightDown;
    } else if (data.mouseFunction == kMouseFunctionSecondaryReleased) {
        state.secondaryArmed = true;
        flags = state.swapped ? platform::MouseEventLeftUp : platform::MouseEventRightUp;
    } else {
        return;
    }
    // The zeros are not a position: without the move flag the click happens where the pointer
    // already is.
    const platform::InputRecord input = platform::makeMouseInput(0, 0, flags);
    platform::InputInjector::sendInput(1, &input, sizeof input);
}

void CPentabletDriver::SendPenReportLocked(OutputState& state, const PENOUTDATA& data)
{
    const auto x = static_cast<std::uint16_t>(data.reportX);
    const auto y = static_cast<std::uint16_t>(data.reportY);
    std::uint16_t pressure = data.pressure;
    const bool tip = tipDown(data);
    // The tip changes how the eraser shows: touching with the eraser switched on gives in range,
    // tip and eraser, while hovering gives in range and invert.
    std::uint8_t bits = kPenBitInRange | (tip ? kPenBitTip : 0);
    if (data.bEraserEnd == 0) {
        if (data.bEraserSwitch != 0)
            bits |= tip ? kPenBitEraser : kPenBitInvert;
        if (data.bChangeStatus != 0) {
            // Out of range first, so the system notices the switch between pen and eraser.
            WritePenReportLocked(state, kPenBitsOutOfRange, x, y, pressure, data.tiltX, data.tiltY);
            // The mutex stays held during this pause, so output from other threads waits and
            // cannot slip in between the two reports.
            platform::Clock::sleepMs(kChangeStatusPauseMs);
        }
    } else if (data.bEraserActive != 0) {
        bits |= tip ? kPenBitEraser : kPenBitInvert;
    } else {
        // An eraser end that is not active only hovers: the tip bit and the pressure are dropped
        // even when the pen touches.
        bits = kPenBitInRange;
        pressure = 0;
    }
    if (data.status == kPenStatusLeaving)
        bits = 0;
    if (data.mouseFunction == kMouseFunctionSecondaryHeld) {
        // Tip and barrel together form the pen's secondary press, so the tip bit is set even if
        // the pen only hovers.
        bits |= kPenBitTip | kPenBitBarrel;
    } else if (data.mouseFunction == kMouseFunctionSecondaryReleased) {
        // Lifts the tip while the barrel is still down, so the press ends as a secondary one; the
        // report after it then drops the barrel.
        WritePenReportLocked(state, kPenBitInRange | kPenBitBarrel, x, y, pressure, data.tiltX, data.tiltY);
    }
    WritePenReportLocked(state, bits, x, y, pressure, data.tiltX, data.tiltY);
}

void CPentabletDriver::SendAbsoluteMouseLocked(OutputState& state, const PENOUTDATA& data)
{
    auto x = static_cast<std::uint16_t>(data.reportX);
    auto y = static_cast<std::uint16_t>(data.reportY);
    // If the pen was last in range at 12000, 8000 and leaves with 0, 0, the report still carries
    // 12000, 8000.
    if (data.status == kPenStatusLeaving && state.inRangeKnown) {
        x = state.inRangeX;
        y = state.inRangeY;
    }
    applyTipChange(state.absoluteButtons, data, state.swapped);
    // For the eraser end, the tip change goes out in a report of its own, before the secondary
    // button below can alter the buttons.
    if (data.bEraserEnd != 0 && data.buttonChange == 1)
        WriteMouseReportLocked(state, state.absoluteButtons, x, y, data.pressure);
    // Must follow applyTipChange, which replaces all bits: a tip press during a held secondary
    // button first gives 1, then 3 with the secondary bit added (unswapped). A release clears the
    // primary bit along with the secondary one.
    if (data.mouseFunction == kMouseFunctionSecondaryHeld)
        state.absoluteButtons |= outputSecondaryButton(state.swapped);
    else if (data.mouseFunction == kMouseFunctionSecondaryReleased)
        state.absoluteButtons = 0;
    WriteMouseReportLocked(state, state.absoluteButtons, x, y, data.pressure);
}
