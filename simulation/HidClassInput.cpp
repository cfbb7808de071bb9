/*
 * Turns raw pointer and pen reports into pointer moves and mouse button records, across two
 * threads. report() decodes the bytes with Read(), works out which buttons should be held and
 * queues a step under m_Mutex; wake then asks the owner to run deliver(), which empties the queue
 * and plays the steps. m_Wanted is the queuing side's view of the buttons, m_Held what has been
 * sent, and deliverButtons() sends only the difference. The delivering fields have no lock, so
 * deliver() and releaseAll() must stay on one thread.
 */
#include "simulation/HidClassInput.h"

#include "engine/output/PenOutData.h"
#include "platform/InputInjector.h"
#include "platform/PlatformLog.h"

#include <algorithm>
#include <utility>

namespace {

constexpr std::size_t kIdOffset = 0;
constexpr std::size_t kBitsOffset = 1;
constexpr std::size_t kXOffset = 2;
constexpr std::size_t kYOffset = 4;
constexpr std::size_t kPositionEnd = 6;

constexpr std::uint8_t kPointerButtons =
    HidClassInput::Primary | HidClassInput::Secondary | HidClassInput::Middle;
constexpr std::uint8_t kPenTouch = kPenBitTip | kPenBitEraser;

// Low byte first: the bytes 0x34, 0x12 give 0x1234. The caller must have checked that offset + 1
// lies within the report.
int u16At(const std::uint8_t* bytes, std::size_t offset)
{
    return int(bytes[offset]) | (int(bytes[offset + 1]) << 8);
}

// A button's records, in the order releases are sent (and then presses).
struct ButtonFlags {
    std::uint8_t button;
    std::uint32_t down;
    std::uint32_t up;
};
constexpr ButtonFlags kButtonFlags[] = {
    {HidClassInput::Primary, platform::MouseEventLeftDown, platform::MouseEventLeftUp},
    {HidClassInput::Secondary, platform::MouseEventRightDown, platform::MouseEventRightUp},
    {HidClassInput::Middle, platform::MouseEventMiddleDown, platform::MouseEventMiddleUp},
};

} // namespace

HidClassInput::HidClassInput(Output output, std::function<void()> wake)
    : m_Output(std::move(output))
    , m_Wake(std::move(wake))
{
    if (!m_Output.buttons) {
        m_Output.buttons = [](const platform::InputRecord* records, std::uint32_t count) {
            platform::InputInjector::sendInput(count, records, int(sizeof(platform::InputRecord)));
        };
    }
}

HidClassInput::~HidClassInput()
{
    // Runs while m_Output still exists, since members are destroyed after this body.
    releaseAll();
}

bool HidClassInput::Read(const std::uint8_t* report, std::size_t length, PointerReport* read)
{
    if (!report || length < kPositionEnd)
        return false;
    const std::uint8_t id = report[kIdOffset];
    const bool pen = id == kInnerReportPen || id == kInnerReportPenServer;
    if (!pen && id != kInnerReportAbsoluteMouse)
        return false;
    read->pen = pen;
    read->bits = report[kBitsOffset];
    read->moves = !pen || (read->bits & kPenBitInRange) != 0;
    // Two bytes can hold up to 65535; anything above 32767 is cut to it, which also keeps the
    // later casts to 16 bits lossless.
    read->x = std::min(u16At(report, kXOffset), LogicalMaximum);
    read->y = std::min(u16At(report, kYOffset), LogicalMaximum);
    return true;
}

void HidClassInput::report(const std::uint8_t* report, std::size_t length)
{
    PointerReport read;
    if (!Read(report, length, &read))
        return;
    bool wake = false;
    {
        std::lock_guard lock(m_Mutex);
        const std::uint8_t before = m_Wanted;
        if (!read.pen) {
            m_Wanted = read.bits & kPointerButtons;
        } else if (!read.moves || (read.bits & kPenTouch) == 0) {
            m_PenButton = 0;
            m_Wanted = 0;
        } else {
            // The button of a touch is chosen as it begins and held until it ends.
            if (m_PenButton == 0)
                m_PenButton = (read.bits & kPenBitBarrel) ? Secondary : Primary;
            m_Wanted = m_PenButton;
        }
        const bool changes = m_Wanted != before;
        // A pen report out of range that changes no button leaves nothing to deliver.
        if (!read.moves && !changes)
            return;
        Step* last = m_Queued > 0 ? &m_Queue[m_Queued - 1] : nullptr;
        // A move is not folded into a step that changes buttons while there is room: deliver()
        // moves before it presses, so a press queued at x 100 and followed by a move to 200 would
        // land at 200.
        if (last && (m_Queued == QueueSize || (!changes && !last->changes))) {
            // A move after a move: the last position is enough. Without room, a button change
            // joins the step before it, so that the buttons still end as the reports say.
            m_Merged = m_Merged || changes;
            last->changes = last->changes || changes;
            last->buttons = m_Wanted;
            if (read.moves) {
                last->moves = true;
                last->x = std::uint16_t(read.x);
                last->y = std::uint16_t(read.y);
            }
        } else {
            m_Queue[m_Queued++] = Step{read.moves, std::uint16_t(read.x), std::uint16_t(read.y), m_Wanted, changes};
        }
        // One wake covers all further reports until deliver() clears the flag.
        wake = !m_WakeDue;
        m_WakeDue = true;
    }
    // Called after the lock is released, so a wake that runs deliver() directly does not lock
    // m_Mutex twice.
    if (wake && m_Wake)
        m_Wake();
}

void HidClassInput::deliver()
{
    std::array<Step, QueueSize> steps;
    std::size_t count = 0;
    bool merged = false;
    {
        // Emptying the queue and clearing m_WakeDue under one lock means that a report arriving
        // later queues a new step and wakes again. The steps are played from the copy, without
        // holding up report().
        std::lock_guard lock(m_Mutex);
        count = m_Queued;
        std::copy_n(m_Queue.begin(), count, steps.begin());
        m_Queued = 0;
        m_WakeDue = false;
        merged = std::exchange(m_Merged, false);
    }
    if (merged)
        platform::PlatformLog::once("hid-class-input-merged",
                                    "pointer reports came faster than they were delivered: some of their "
                                    "button changes were merged");
    for (std::size_t i = 0; i < count; ++i) {
        const Step& step = steps[i];
        if (step.moves && m_Output.move) {
            m_Output.move(step.x, step.y);
            m_MovedSinceSettle = true;
        }
        deliverButtons(step.buttons);
    }
}

void HidClassInput::releaseAll()
{
    deliverButtons(0);
}

void HidClassInput::deliverButtons(std::uint8_t buttons)
{
    if (buttons == m_Held)
        return;
    if (m_MovedSinceSettle && m_Output.settle)
        m_Output.settle();
    m_MovedSinceSettle = false;
    platform::InputRecord records[2 * std::size(kButtonFlags)];
    std::uint32_t count = 0;
    // Going from Primary to Secondary sends left up, then right down; a button held before and
    // after gets no record.
    for (const ButtonFlags& flags : kButtonFlags) {
        if ((m_Held & flags.button) && !(buttons & flags.button))
            records[count++] = platform::makeMouseInput(0, 0, flags.up);
    }
    for (const ButtonFlags& flags : kButtonFlags) {
        if (!(m_Held & flags.button) && (buttons & flags.button))
            records[count++] = platform::makeMouseInput(0, 0, flags.down);
    }
    m_Held = buttons;
    m_Output.buttons(records, count);
}
