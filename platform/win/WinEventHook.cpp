/*
 * Installs and removes a system-wide WinEvent hook and forwards each event to
 * WinEventHook::dispatch().
 */
#include "platform/WinEventHook.h"

#include <windows.h>

namespace platform {
namespace {

void CALLBACK onWinEvent(HWINEVENTHOOK hook, DWORD event, HWND /*window*/, LONG /*object*/, LONG /*child*/,
                         DWORD /*thread*/, DWORD /*time*/)
{
    WinEventHook::dispatch(hook, event);
}

} // namespace

void* WinEventHook::installSystemHook()
{
    // The range runs from EVENT_MIN to EVENT_MAX. Out of context, the callback runs on the
    // installing thread, which needs a message loop.
    return SetWinEventHook(1, 0x7FFFFFFF, nullptr, onWinEvent, 0, 0,
                           WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS | WINEVENT_SKIPOWNTHREAD);
}

void WinEventHook::removeSystemHook(void* systemHook)
{
    // UnhookWinEvent works only on the thread that installed the hook.
    if (systemHook != nullptr)
        UnhookWinEvent(static_cast<HWINEVENTHOOK>(systemHook));
}

} // namespace platform
