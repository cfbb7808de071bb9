#pragma once

// The foreground report: on every state change of the desktop, the image path of the process
// in the foreground goes to the main window by WM_COPYDATA (dwData 0, the path as 8-bit text
// with its terminating zero counted in cbData; the empty text when the path has no drive
// letter). A hosted application's frame is looked through to the hosted window. The same
// window twice in a row is reported once, and a window that could not be reported is not
// tried again until another one has come to the foreground. The report waits for the main
// window at most kMainWindowTimeoutMs (not at all when the system deems it hung), so a main
// window that stops answering cannot stall the hook's thread; a report it did not take is
// dropped and logged.

#include "platform/WindowSystem.h"

#include <cstdint>
#include <string>
#include <string_view>

class ForegroundReport {
public:
    // What one event did.
    enum class Outcome { NotStateChange, SameWindow, NoProcess, NoImageName, NoDrives, NoMainWindow, Dropped, Sent };

    static constexpr std::string_view kFrameClass = "ApplicationFrameWindow";
    static constexpr std::string_view kHostedClass = "Windows.UI.Core.CoreWindow";
    static constexpr std::string_view kMainWindowTitle = "Stylora";
    static constexpr std::size_t kClassNameSize = 56;  // 55 characters
    static constexpr std::size_t kImageNameSize = 260;
    static constexpr std::uint32_t kMainWindowTimeoutMs = 500;

    Outcome onEvent(std::uint32_t event);

    // The window a report is about: the foreground window, or the hosted window of a frame.
    static platform::WindowHandle examinedWindow(platform::WindowHandle foreground);
    // The main window: release build's class first, then the debug build's.
    static platform::WindowHandle mainWindow();
    // The copy data's bytes: the path and its terminating zero.
    static std::string copyDataBytes(std::string_view path);

private:
    platform::WindowHandle m_LastWindow = 0;
};
