#pragma once

// The host's pointer side of the virtual HID device: what the system's HID class does on
// Windows with the device's absolute-pointer and pen reports (HidClassInput says which
// reports move the pointer and which buttons they hold). On the window's thread it moves the
// toolkit's pointer (QCursor) over the desktop of the screen tables, and on an X display (the
// toolkit's xcb platform) it presses and releases the pointer's buttons through the input
// injection (XTEST), after the move of the same report has reached the display. Elsewhere
// (offscreen, Wayland) the buttons are not delivered, with one log line, since the pointer
// they would press is not the one the toolkit moves.
//
// With a trace stream, each move is written there as "pointer X Y" (the pointer's position
// read back). Buttons still held are released when this object goes.

#include "simulation/HidClassInput.h"

#include <QObject>
#include <QPoint>

#include <cstddef>
#include <cstdint>
#include <cstdio>

class HostPointer : public QObject {
    Q_OBJECT

public:
    explicit HostPointer(std::FILE* traceStream = nullptr, QObject* parent = nullptr);
    ~HostPointer() override;

    // Any thread (the device's writer): one inner input report of the virtual device, valid
    // during the call only.
    void OnReport(const std::uint8_t* report, std::size_t length);

signals:
    // The pointer was moved there (the toolkit's coordinates).
    void PointerMoved(QPoint position);

private:
    static HidClassInput::Output OutputFor(HostPointer* pointer);
    void Deliver();
    void MoveTo(int x, int y);

    std::FILE* m_pTrace = nullptr;
    HidClassInput m_Input;
};
