#include "platform/SystemWindows.h"

namespace platform {

// The host has no window system: WindowSystem answers from its simulated desktop.
bool SystemWindows::isAvailable()
{
    return false;
}

WindowHandle SystemWindows::foregroundWindow()
{
    return 0;
}

std::uint32_t SystemWindows::windowProcessId(WindowHandle /*window*/)
{
    return 0;
}

std::size_t SystemWindows::windowClassName(WindowHandle /*window*/, char* buffer, std::size_t size)
{
    if (buffer != nullptr && size > 0)
        buffer[0] = '\0';
    return 0;
}

bool SystemWindows::processImagePath(std::uint32_t /*processId*/, char* buffer, std::size_t size)
{
    if (buffer != nullptr && size > 0)
        buffer[0] = '\0';
    return false;
}

bool SystemWindows::postMessage(WindowHandle /*window*/, std::uint32_t /*message*/, std::uint64_t /*wParam*/,
                                std::int64_t /*lParam*/)
{
    return false;
}

WindowHandle SystemWindows::findWindow(std::string_view /*className*/, std::string_view /*title*/)
{
    return 0;
}

bool SystemWindows::sendMessageTimeout(WindowHandle /*window*/, std::uint32_t /*message*/, std::uint64_t /*wParam*/,
                                       std::int64_t /*lParam*/, std::uint32_t /*timeoutMs*/)
{
    return false;
}

} // namespace platform
