/*
 * Tells whether the left and right mouse buttons are swapped.
 */
#include "platform/SystemMouse.h"

#include <windows.h>

namespace platform {

bool SystemMouse::buttonsSwapped()
{
    return GetSystemMetrics(SM_SWAPBUTTON) != 0;
}

} // namespace platform
