/*
 * Turns a state change into at most one message to the main window. onEvent goes step by step from
 * window to process id, native name, drive path and main window, and the first step that fails
 * ends the report with its own outcome. Only m_LastWindow is carried from one event to the next.
 */
#include "agent/ForegroundReport.h"

#include "agent/AgentLog.h"
#include "agent/DrivePath.h"
#include "platform/NativePaths.h"
#include "platform/WinEventHook.h"

#include <vector>

platform::WindowHandle ForegroundReport::examinedWindow(platform::WindowHandle foreground)
{
    char className[kClassNameSize];
    platform::WindowSystem::windowClassName(foreground, className, sizeof className);
    if (kFrameClass == className) {
        // A frame without a hosted child stands for itself. If the child appears later, its handle
        // differs from the remembered frame, so the next state change reports again.
        if (const platform::WindowHandle hosted = platform::WindowSystem::childWindow(foreground, kHostedClass))
            return hosted;
    }
    return foreground;
}

platform::WindowHandle ForegroundReport::mainWindow()
{
    for (std::string_view windowClass : platform::kQtTopLevelWindowClasses) {
        if (const platform::WindowHandle window = platform::WindowSystem::findWindow(windowClass, kMainWindowTitle))
            return window;
    }
    return 0;
}

std::string ForegroundReport::copyDataBytes(std::string_view path)
{
    std::string bytes(path);
    // The empty path still gives one byte, so the receiver gets a valid empty text rather than no
    // data.
    bytes.push_back('\0');
    return bytes;
}

ForegroundReport::Outcome ForegroundReport::onEvent(std::uint32_t event)
{
    if (event != platform::WinEventHook::kEventObjectStateChange)
        return Outcome::NotStateChange;
    const platform::WindowHandle window = examinedWindow(platform::WindowSystem::foregroundWindow());
    // Every state change of the desktop comes here: the same window costs only this much.
    if (window == m_LastWindow)
        return Outcome::SameWindow;
    m_LastWindow = window;

    const std::uint32_t processId = platform::WindowSystem::windowProcessId(window);
    if (processId == 0)
        return Outcome::NoProcess;
    char nativeName[kImageNameSize];
    if (!platform::NativePaths::processImageName(processId, nativeName, sizeof nativeName))
        return Outcome::NoImageName;
    // Read anew for each report, so a drive letter assigned while the agent runs is found.
    std::vector<platform::DosDrive> drives;
    if (!DrivePath::systemDrives(drives))
        return Outcome::NoDrives;
    const std::string path = DrivePath::fromNativeName(nativeName, drives);

    // Looked up for each report too, since the main program may have been restarted with a new
    // window.
    const platform::WindowHandle main = mainWindow();
    if (main == 0)
        return Outcome::NoMainWindow;
    const std::string bytes = copyDataBytes(path);
    if (!platform::WindowSystem::sendCopyData(main, 0, bytes.data(), std::uint32_t(bytes.size()),
                                              kMainWindowTimeoutMs)) {
        AgentLog::write("the main window did not take the foreground report of \"" + path + "\" within "
                        + std::to_string(kMainWindowTimeoutMs) + " ms; dropped");
        return Outcome::Dropped;
    }
    return Outcome::Sent;
}
