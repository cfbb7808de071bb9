/*
 * Stands in for a window with a flag and a condition variable: runMessageLoop() blocks its caller
 * until requestClose() sets closing, then runs the close handler and marks the object closed.
 */
#include "platform/ListenWindow.h"

#include <condition_variable>
#include <mutex>

namespace platform {

struct ListenWindow::Impl {
    CloseHandler onClose;
    std::mutex mutex;
    std::condition_variable closeRequested;
    bool closing = false;
    bool closed = false;
    std::string error;
};

ListenWindow::ListenWindow() = default;
ListenWindow::ListenWindow(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
ListenWindow::~ListenWindow() = default;
ListenWindow::ListenWindow(ListenWindow&& other) noexcept = default;
ListenWindow& ListenWindow::operator=(ListenWindow&& other) noexcept = default;

ListenWindow ListenWindow::create(std::string_view /*className*/, std::string_view /*title*/, CloseHandler onClose)
{
    auto impl = std::make_unique<Impl>();
    impl->onClose = std::move(onClose);
    return ListenWindow(std::move(impl));
}

bool ListenWindow::isValid() const
{
    return d && !d->closed;
}

WindowHandle ListenWindow::handle() const
{
    return 0; // the host's window has no handle another process could reach
}

const std::string& ListenWindow::errorText() const
{
    static const std::string none;
    return d ? d->error : none;
}

int ListenWindow::runMessageLoop()
{
    // A default-constructed or moved-from object has no Impl, so the loop returns at once.
    if (!d)
        return 0;
    {
        std::unique_lock lock(d->mutex);
        // The predicate ignores spurious wakeups and lets a requestClose() made before the loop
        // started end the wait immediately.
        d->closeRequested.wait(lock, [this] { return d->closing; });
    }
    // The mutex is free here, so the handler can call requestClose() without deadlocking.
    if (d->onClose)
        d->onClose();
    std::lock_guard lock(d->mutex);
    d->closed = true;
    return 0;
}

void ListenWindow::requestClose()
{
    if (!d)
        return;
    std::lock_guard lock(d->mutex);
    d->closing = true;
    d->closeRequested.notify_all();
}

} // namespace platform
