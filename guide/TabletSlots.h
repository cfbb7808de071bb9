#pragma once

// The setup guide's five device-object slots. A new device object takes the first free slot;
// its index travels in the object's signals. Only the GUI thread reads or changes them (the
// reader threads hand their work to it), so they take no lock.

namespace guide {

class CTablet;

inline constexpr int kTabletSlotCount = 5;

extern CTablet* g_tablets[kTabletSlotCount];

} // namespace guide
