#pragma once

// The pen record handed to the output, and the output report that carries one input report
// to the virtual HID device. Plain C++ without Qt, so the driver side can read the report
// layout too.

#include <cstddef>
#include <cstdint>

// Pen status bits of PENOUTDATA::status.
inline constexpr std::uint8_t kPenStatusTip = 0x01;
inline constexpr std::uint8_t kPenStatusInRange = 0x20;
inline constexpr std::uint8_t kPenStatusEraserEnd = 0x40;
inline constexpr std::uint8_t kPenStatusLeaving = 0xC0; // the whole byte: the pen leaves proximity

// Values of PENOUTDATA::mouseFunction.
inline constexpr std::uint8_t kMouseFunctionNone = 0;
inline constexpr std::uint8_t kMouseFunctionSecondaryHeld = 2;
inline constexpr std::uint8_t kMouseFunctionSecondaryReleased = 3;
inline constexpr std::uint8_t kMouseFunctionMiddleHeld = 4;

// One prepared pen event, as CAction::DoPenState hands it to CPentabletDriver::SendPenData.
// The fields are the pen part of MULTIDRDATA, in the same order.
struct PENOUTDATA {
    std::uint8_t bEraserEnd;    // the pen reports with its eraser end
    std::uint8_t bEraserActive; // the eraser end works as an eraser
    std::uint8_t bEraserSwitch; // a pen button with the eraser-switch function is held
    std::uint8_t bRelative;     // the current pen is in relative (mouse) mode
    std::uint8_t bTabletPC;     // pen reports instead of absolute-mouse reports
    std::uint8_t status;        // bit 0 tip, 0x20 in range, 0x40 eraser end; 0xC0 leaving
    std::uint32_t wintabX;      // 0..44800 over the desktop
    std::uint32_t wintabY;      // 0..29600, 0 at the top
    std::uint32_t reportX;      // 0..32767
    std::uint32_t reportY;      // 0..32767
    std::int16_t relX;          // relative-mode step
    std::int16_t relY;          // relative-mode step, also the wheel step of pen scroll
    double screenX;             // native desktop pixels; not read by the output
    double screenY;
    std::int32_t screenWidth;   // primary monitor; not read by the output
    std::int32_t screenHeight;
    std::uint8_t buttonChange;  // pen-button change mask, bit 0 the tip
    std::uint8_t buttonState;   // 1 pressed, 0 released
    std::uint16_t pressure;     // 0..8191
    std::int8_t tiltX;          // degrees, -60..60
    std::int8_t tiltY;
    std::uint8_t bChangeStatus; // the eraser switch changed since the last report
    std::uint8_t bPenScroll;    // pen movement turns into wheel steps
    std::uint8_t mouseFunction; // kMouseFunction*
};

// Output report 0x40 of the virtual HID device's vendor collection. The payload is one
// complete input report of the device, beginning with its report id.
inline constexpr std::uint8_t kVisualHidReportId = 0x40;
inline constexpr std::size_t kVisualHidReportSize = 65;
inline constexpr std::size_t kVisualHidPayloadMax = kVisualHidReportSize - 2;

// Inner report ids and payload lengths (the payload counts the report id byte).
inline constexpr std::uint8_t kInnerReportPen = 5;
inline constexpr std::uint8_t kInnerReportPenServer = 8;
inline constexpr std::uint8_t kInnerReportAbsoluteMouse = 9;
inline constexpr std::uint8_t kInnerReportRelativeMouse = 4;
inline constexpr std::uint8_t kPenReportLength = 10;
inline constexpr std::uint8_t kAbsoluteMouseReportLength = 8;
inline constexpr std::uint8_t kRelativeMouseReportLength = 5;

// State bits of the inner pen report.
inline constexpr std::uint8_t kPenBitTip = 0x01;
inline constexpr std::uint8_t kPenBitBarrel = 0x02;
inline constexpr std::uint8_t kPenBitEraser = 0x04;
inline constexpr std::uint8_t kPenBitInvert = 0x08;
inline constexpr std::uint8_t kPenBitInRange = 0x10;

struct VISUALHIDREPORT {
    std::uint8_t reportId;                       // 0x40
    std::uint8_t length;                         // payload length, at most 63
    std::uint8_t payload[kVisualHidPayloadMax];  // the inner input report
};
static_assert(sizeof(VISUALHIDREPORT) == kVisualHidReportSize);
static_assert(offsetof(VISUALHIDREPORT, length) == 1);
static_assert(offsetof(VISUALHIDREPORT, payload) == 2);
