/*
 * Answers from one process-wide atomic: a test's override while one is set, else a fresh question
 * to SystemMouse on each call.
 */
#include "platform/MouseSettings.h"

#include "platform/SystemMouse.h"

#include <atomic>

namespace platform {
namespace {

enum Override : int { NoOverride = -1, NotSwapped = 0, Swapped = 1 };
std::atomic<int> g_override{NoOverride};

} // namespace

bool MouseSettings::buttonsSwapped()
{
    // Loaded once, so the check and the answer use the same value. Relaxed order suffices because
    // no other data depends on it.
    const int value = g_override.load(std::memory_order_relaxed);
    if (value != NoOverride)
        return value == Swapped;
    return SystemMouse::buttonsSwapped();
}

void MouseSettings::setButtonsSwappedForTesting(bool swapped)
{
    g_override.store(swapped ? Swapped : NotSwapped, std::memory_order_relaxed);
}

void MouseSettings::clearForTesting()
{
    g_override.store(NoOverride, std::memory_order_relaxed);
}

} // namespace platform
