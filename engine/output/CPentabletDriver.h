#pragma once

#include "engine/output/PenOutData.h"

#include <cstdint>
#include <memory>

// The output end of the pen pipeline: pen, absolute-mouse and relative-mouse reports to
// the virtual HID device (its vendor collection, report 0x40), Wintab packets in the Wintab
// shared memory with their window messages, and absolute SendInput mouse events.
//
// Not a class with instances: plain functions over one process-wide output state that
// Init() creates once and that lives until the process ends. Every operation that touches
// the state or the report buffer runs under one output mutex, so any thread may call them.
// Nothing on the per-report road (SendPenData, the report writers, SendMouseInput)
// allocates or logs.
class CPentabletDriver {
public:
    // Creates the output state, the Wintab map and its mutex, notes the button swap and
    // the server edition, and opens the virtual HID device. True when the device was
    // opened; the Wintab output works either way. Call once, before anything else here;
    // a second call keeps the first state and only reports whether the device is open.
    static bool Init();

    // Finds the virtual HID device's vendor collection among the present HID interfaces
    // (first hardware id "HID\PENTABLET&COL05" or "HID\HID&COL05") and opens it. Called by
    // Init().
    static bool EnmuVisualHidDevice();

    // Stores the desktop rectangle (native pixels, right and bottom inclusive) in the map.
    static void SetWintabScreenRect(int left, int top, int right, int bottom);

    // The output dispatcher for one prepared pen event. The absolute-pointer report of a
    // leaving pen (status 0xC0) carries the position of the last absolute event in range,
    // so that the pointer stays where the pen left; its pen report and Wintab packet carry
    // the event's own position.
    static void SendPenData(const PENOUTDATA& data);

    // One absolute mouse input through SendInput. action 2 moves, 1 presses and 0 releases
    // the primary button (the right one when swapped), any other action sends no flags.
    // x and y are scaled to 0..65535 over width and height. Returns what SendInput returns;
    // 0 without sending when width or height is not positive.
    static int SendMouseInput(int action, int x, int y, int width, int height, bool swapped);

    // Assemble one report in the report buffer and write all 65 bytes; true when the write
    // succeeded. The pen report carries inner id 5, or 8 on a server edition.
    static bool WriteVisualHidPenReport(std::uint8_t bits, std::uint16_t x, std::uint16_t y,
                                        std::uint16_t pressure, std::int8_t tiltX, std::int8_t tiltY);
    static bool WriteVisualHidMouseReport(std::uint8_t buttons, std::uint16_t x, std::uint16_t y,
                                          std::uint16_t pressure);

    // Whether Init() opened the virtual HID device.
    static bool IsVisualHidOpen();

    // Tests only: drops the output state (map, mutex, device) so that Init() runs afresh.
    static void ResetForTesting();

private:
    struct OutputState;
    static std::unique_ptr<OutputState> s_State;

    static bool WritePenReportLocked(OutputState& state, std::uint8_t bits, std::uint16_t x,
                                     std::uint16_t y, std::uint16_t pressure, std::int8_t tiltX,
                                     std::int8_t tiltY);
    static bool WriteMouseReportLocked(OutputState& state, std::uint8_t buttons, std::uint16_t x,
                                       std::uint16_t y, std::uint16_t pressure);
    static bool WriteRelativeReportLocked(OutputState& state, std::uint8_t buttons, std::int16_t stepX,
                                          std::int16_t stepY, std::int16_t wheel);
    static bool WriteReportLocked(OutputState& state);

    // Steps of SendPenData, all with the output mutex held.
    static bool SendWintabPacketLocked(OutputState& state, const PENOUTDATA& data, bool& cursorWanted);
    static void SendSecondaryButtonLocked(OutputState& state, const PENOUTDATA& data);
    static void SendPenReportLocked(OutputState& state, const PENOUTDATA& data);
    static void SendAbsoluteMouseLocked(OutputState& state, const PENOUTDATA& data);
    static void UpdateRelativeButtonsLocked(OutputState& state, const PENOUTDATA& data);
};
