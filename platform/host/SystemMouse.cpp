#include "platform/SystemMouse.h"

namespace platform {

// The host has no mouse settings: buttons are never swapped.
bool SystemMouse::buttonsSwapped()
{
    return false;
}

} // namespace platform
