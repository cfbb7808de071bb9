#include "platform/DesktopComposition.h"

namespace platform {

// The desktop window manager composes every window since Windows 8; it cannot be switched off.
bool DesktopComposition::composesTranslucentWindows()
{
    return true;
}

} // namespace platform
