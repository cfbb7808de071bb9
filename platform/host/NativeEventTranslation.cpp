#include "platform/NativeEvent.h"

namespace platform {

// The host's window system sends none of these messages: the simulated HID bus reports
// arrivals and removals, and tests raise the other events themselves.
bool NativeEventTranslation::translate(std::string_view /*eventType*/, const void* /*message*/,
                                       NativeEvent& /*event*/)
{
    return false;
}

} // namespace platform
