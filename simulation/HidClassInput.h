#pragma once

// What the system's HID class makes of the virtual HID device's pointer reports on Windows,
// for the host, without the toolkit:
//   - an absolute-pointer report (inner id 9) moves the pointer and holds its buttons as the
//     report's button bits say: bit 0 the primary button, bit 1 the secondary, bit 2 the middle;
//   - a pen report (inner id 5, or 8 on a server edition) in range moves the pointer; while
//     the pen touches (tip or eraser) it holds the primary button, or the secondary one when
//     the barrel button was held as the touch began (a touch with the barrel button is a right
//     click on Windows); the barrel button alone, hovering, presses nothing;
//   - a pen report out of range (the in-range bit clear, as in the leaving report) moves
//     nothing and releases every button held;
//   - other reports (relative pointer, wheel) are not handled here.
// Each report sets the buttons held as a whole: the last report decides, as one pointer.
//
// The writer's thread hands in reports (report(), no allocation); the thread that delivers
// (deliver()) moves the pointer and presses or releases buttons for them in order: a report's
// move first, then its releases, then its presses. Reports that change no button and follow
// each other undelivered come out as one move to the last position. Buttons go out as input
// records (platform::InputRecord: left, right, middle); the pointer moves by the owner's move
// function, and before buttons that follow a move the owner's settle function makes sure the
// move has reached the display (the moves and the buttons may take different roads to it).
// Buttons still held are released when this object goes (the device is gone, the program
// ends).

#include "platform/InputRecord.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>

class HidClassInput {
public:
    static constexpr int LogicalMaximum = 32767;

    // Buttons held, as bits of the absolute-pointer report.
    enum Button : std::uint8_t { Primary = 0x01, Secondary = 0x02, Middle = 0x04 };

    // A pointer report as read from the device's bytes.
    struct PointerReport {
        bool pen = false;     // a pen report; else an absolute-pointer report
        std::uint8_t bits = 0; // the pen's state bits, or the pointer's button bits
        bool moves = false;   // an absolute-pointer report, or a pen report in range
        int x = 0;            // 0..LogicalMaximum over the whole desktop
        int y = 0;
    };

    struct Output {
        // Moves the pointer to x, y (0..LogicalMaximum over the whole desktop).
        std::function<void(int x, int y)> move;
        // The moves made so far have reached the display; may be empty.
        std::function<void()> settle;
        // Sends button records in order; empty: platform::InputInjector.
        std::function<void(const platform::InputRecord* records, std::uint32_t count)> buttons;
    };

    // wake is called on the writer's thread when reports wait and no delivery is due yet: the
    // owner then has deliver() run once on its thread.
    HidClassInput(Output output, std::function<void()> wake);
    ~HidClassInput();
    HidClassInput(const HidClassInput&) = delete;
    HidClassInput& operator=(const HidClassInput&) = delete;

    // Reads a pointer report; false for anything else (too short, another report id).
    static bool Read(const std::uint8_t* report, std::size_t length, PointerReport* read);

    // Any thread; valid during the call only. Reports that are no pointer reports are ignored.
    void report(const std::uint8_t* report, std::size_t length);
    // The delivering thread: every report handed in so far.
    void deliver();
    // The delivering thread: releases every button held (a report still waiting may press
    // again).
    void releaseAll();
    // The delivering thread: the buttons held now (Button bits).
    std::uint8_t heldButtons() const { return m_Held; }

private:
    // What one report asks for, or several that only move: a move, then the buttons held.
    struct Step {
        bool moves;
        std::uint16_t x;
        std::uint16_t y;
        std::uint8_t buttons;
        bool changes; // the buttons differ from the step before
    };
    static constexpr std::size_t QueueSize = 64;

    void deliverButtons(std::uint8_t buttons);

    Output m_Output;
    std::function<void()> m_Wake;

    // The writer's side, under m_Mutex.
    std::mutex m_Mutex;
    std::array<Step, QueueSize> m_Queue{};
    std::size_t m_Queued = 0;
    bool m_WakeDue = false;
    std::uint8_t m_Wanted = 0;    // the buttons the last report asks for
    std::uint8_t m_PenButton = 0; // the button the pen's touch holds, 0 while it does not touch
    bool m_Merged = false;        // a full queue merged button changes since the last delivery

    // The delivering side.
    std::uint8_t m_Held = 0;
    bool m_MovedSinceSettle = false;
};
