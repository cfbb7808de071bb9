#include "platform/SystemNotifications.h"

namespace platform {

// Windows tells the main window itself (WM_DEVICECHANGE, WM_COPYDATA): nothing to watch here.
void SystemNotifications::setListener(Listener /*listener*/) {}

void SystemNotifications::setWatchingForTesting(bool /*on*/) {}

} // namespace platform
