#include "platform/EndRequest.h"

namespace platform {

// The end of a session reaches the main window as WM_QUERYENDSESSION and WM_ENDSESSION.
int EndRequest::descriptor()
{
    return -1;
}

int EndRequest::take()
{
    return 0;
}

} // namespace platform
