#pragma once

namespace platform {

// The user's mouse settings that the pointer output follows.
class MouseSettings {
public:
    // Whether the system swaps the primary and secondary buttons (SM_SWAPBUTTON); the
    // override when one is set. Cheap enough to ask for every pen report.
    static bool buttonsSwapped();

    static void setButtonsSwappedForTesting(bool swapped);
    static void clearForTesting();
};

} // namespace platform
