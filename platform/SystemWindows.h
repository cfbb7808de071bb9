#pragma once

#include "platform/WindowSystem.h"

#include <optional>

namespace platform {

// The operating system's side of WindowSystem. Implemented per system
// (host/SystemWindows.cpp, win/SystemWindows.cpp); use WindowSystem instead.
class SystemWindows {
public:
    // Whether there is a window system (false on the host).
    static bool isAvailable();
    static WindowHandle foregroundWindow();
    static std::uint32_t windowProcessId(WindowHandle window);
    static std::size_t windowClassName(WindowHandle window, char* buffer, std::size_t size);
    static bool processImagePath(std::uint32_t processId, char* buffer, std::size_t size);
    static bool postMessage(WindowHandle window, std::uint32_t message, std::uint64_t wParam, std::int64_t lParam);
    static WindowHandle findWindow(std::string_view className, std::string_view title);
    static WindowHandle childWindow(WindowHandle parent, std::string_view className);
    static bool sendCopyData(WindowHandle window, std::uint64_t id, const void* data, std::uint32_t size,
                             std::uint32_t timeoutMs);
    static bool sendMessageTimeout(WindowHandle window, std::uint32_t message, std::uint64_t wParam,
                                   std::int64_t lParam, std::uint32_t timeoutMs);
    // False where the system has no such style (the host).
    static bool addNoActivateStyle(WindowHandle window);
    // The style as the window has it; no value where the system keeps none (the host).
    static std::optional<bool> hasNoActivateStyle(WindowHandle window);
};

} // namespace platform
