/*
 * Creates a top-level window, reports its WM_CLOSE to a callback and runs the message loop that
 * serves it. The window is made without WS_VISIBLE and never shown here. Its user data holds a raw
 * pointer to Impl, through which the window procedure reaches the callback and the stored handle.
 * A close goes from requestClose() through the loop to the callback, then WM_DESTROY clears the
 * handle and posts the quit that ends runMessageLoop(). Creation, the loop and destruction belong
 * on one thread, since Windows ties a window to its creator.
 */
#include "platform/ListenWindow.h"

#include "platform/win/WinText.h"

#include <windows.h>

#include <atomic>

namespace platform {

struct ListenWindow::Impl {
    ~Impl()
    {
        // A window destroyed with its owner does not end the thread's message loop.
        if (HWND live = window.exchange(nullptr)) {
            // With the user data cleared, the WM_DESTROY sent inside DestroyWindow finds no Impl,
            // so it neither touches the dying object nor posts a quit.
            SetWindowLongPtrW(live, GWLP_USERDATA, 0);
            DestroyWindow(live);
        }
    }

    CloseHandler onClose;
    std::atomic<HWND> window{nullptr}; // read by requestClose() on any thread
    std::string error;
};

namespace {

LRESULT CALLBACK listenWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null for messages sent while CreateWindowExW is still running, before create() stores the
    // pointer, and again once ~Impl has cleared it.
    auto* impl = reinterpret_cast<ListenWindow::Impl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
    case WM_CLOSE:
        if (impl && impl->onClose)
            impl->onClose();
        // Sends WM_DESTROY before it returns, so the callback above has run while the window still
        // existed.
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        if (impl) {
            // From here isValid() is false, requestClose() posts nothing and ~Impl does not
            // destroy the window a second time.
            impl->window = nullptr;
            PostQuitMessage(0);
        }
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace

ListenWindow::ListenWindow() = default;
ListenWindow::ListenWindow(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
ListenWindow::~ListenWindow() = default;
ListenWindow::ListenWindow(ListenWindow&& other) noexcept = default;
ListenWindow& ListenWindow::operator=(ListenWindow&& other) noexcept = default;

ListenWindow ListenWindow::create(std::string_view className, std::string_view title, CloseHandler onClose)
{
    auto impl = std::make_unique<Impl>();
    impl->onClose = std::move(onClose);
    const std::wstring wideClass = WinText::toWide(className);
    const std::wstring wideTitle = WinText::toWide(title);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = listenWindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = wideClass.c_str();
    // The class stays registered after its window is gone, so a second create() with the same name
    // finds it there and goes on.
    if (!RegisterClassExW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        impl->error = "RegisterClassExW: " + WinText::lastErrorText();
        return ListenWindow(std::move(impl));
    }
    HWND window = CreateWindowExW(0, wideClass.c_str(), wideTitle.c_str(), WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    if (!window) {
        impl->error = "CreateWindowExW: " + WinText::lastErrorText();
        return ListenWindow(std::move(impl));
    }
    // The pointer outlives moves of the ListenWindow, because a move hands over the Impl without
    // changing its address.
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(impl.get()));
    impl->window = window;
    UpdateWindow(window);
    return ListenWindow(std::move(impl));
}

bool ListenWindow::isValid() const
{
    return d && d->window;
}

WindowHandle ListenWindow::handle() const
{
    return d ? static_cast<WindowHandle>(reinterpret_cast<std::uintptr_t>(d->window.load())) : 0;
}

const std::string& ListenWindow::errorText() const
{
    static const std::string none;
    return d ? d->error : none;
}

int ListenWindow::runMessageLoop()
{
    MSG message;
    BOOL result;
    // Despite its type the result has three cases: 0 for WM_QUIT, -1 for an error, anything else
    // for a message to dispatch.
    while ((result = GetMessageW(&message, nullptr, 0, 0)) != 0) {
        if (result == -1)
            return 0;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

void ListenWindow::requestClose()
{
    // Posted, not sent, so the caller does not wait; the window's own thread does the closing when
    // its loop gets there.
    if (HWND window = d ? d->window.load() : nullptr)
        PostMessageW(window, WM_CLOSE, 0, 0);
}

} // namespace platform
