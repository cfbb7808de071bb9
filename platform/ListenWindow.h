#pragma once

#include "platform/WindowSystem.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// A hidden top-level window with the calling thread's message loop: a program without a
// visible window that must be reachable by window messages (and whose WinEvent hooks deliver
// through the loop). Created and updated but never shown.
//
// A close request (WM_CLOSE from anywhere, or requestClose()) calls the close handler on the
// loop's thread, destroys the window and ends the loop with exit code 0. The host has no
// window system: its loop waits for requestClose() alone.
class ListenWindow {
public:
    using CloseHandler = std::function<void()>;

    ListenWindow();
    ~ListenWindow();
    ListenWindow(ListenWindow&& other) noexcept;
    ListenWindow& operator=(ListenWindow&& other) noexcept;
    ListenWindow(const ListenWindow&) = delete;
    ListenWindow& operator=(const ListenWindow&) = delete;

    // Registers the class and creates the window on the calling thread; invalid when it could
    // not be made (errorText() says why).
    static ListenWindow create(std::string_view className, std::string_view title, CloseHandler onClose);

    bool isValid() const;
    WindowHandle handle() const;
    const std::string& errorText() const;

    // Runs the message loop until the window is closed; returns the loop's exit code. Call on
    // the thread that created the window.
    int runMessageLoop();
    // Asks the window to close, from any thread.
    void requestClose();

    struct Impl;

private:
    explicit ListenWindow(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

} // namespace platform
