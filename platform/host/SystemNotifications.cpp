#include "platform/SystemNotifications.h"

#include "platform/host/ForegroundWatcher.h"
#include "platform/host/HidrawMonitor.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

// One thread waits on the X connection of the foreground watcher, udev's monitor socket and
// an event descriptor that stops it, and hands what they report to the listener.

namespace platform {
namespace {

class Watching {
public:
    // The sources are set up before the thread starts: whatever happens after the call is
    // seen.
    // Without a display and without udev there is nothing to wait for, and no thread.
    Watching() : m_Stop(eventfd(0, EFD_CLOEXEC))
    {
        if (m_Stop >= 0 && (m_Foreground.fd() >= 0 || m_Hidraw.fd() >= 0))
            m_Thread = std::thread([this] { run(); });
    }

    ~Watching()
    {
        const std::uint64_t one = 1;
        if (m_Thread.joinable()) {
            if (write(m_Stop, &one, sizeof one) < 0) {
                // A counter write cannot fail on an open event descriptor.
            }
            m_Thread.join();
        }
        if (m_Stop >= 0)
            close(m_Stop);
    }

    Watching(const Watching&) = delete;
    Watching& operator=(const Watching&) = delete;

    void setListener(SystemNotifications::Listener listener)
    {
        std::lock_guard lock(m_ListenerMutex);
        m_Listener = std::move(listener);
    }

private:
    ForegroundWatcher m_Foreground;
    HidrawMonitor m_Hidraw;
    int m_Stop;
    std::mutex m_ListenerMutex; // held while the listener runs
    SystemNotifications::Listener m_Listener;
    std::thread m_Thread;

    void tell(const std::optional<NativeEvent>& event)
    {
        if (!event)
            return;
        std::lock_guard lock(m_ListenerMutex);
        if (m_Listener)
            m_Listener(*event);
    }

    void run()
    {
        pollfd fds[3] = {{m_Stop, POLLIN, 0}, {m_Foreground.fd(), POLLIN, 0}, {m_Hidraw.fd(), POLLIN, 0}};
        for (;;) {
            while (m_Foreground.hasQueuedEvents())
                tell(m_Foreground.read());
            if (poll(fds, 3, -1) < 0)
                continue; // interrupted by a signal
            if (fds[0].revents != 0)
                return;
            // A source whose descriptor broke (the display went away) is dropped, so that
            // the loop does not spin on it.
            constexpr short kBroken = POLLERR | POLLHUP | POLLNVAL;
            if (fds[1].revents & kBroken)
                fds[1].fd = -1;
            else if (fds[1].revents != 0)
                tell(m_Foreground.read());
            if (fds[2].revents & kBroken)
                fds[2].fd = -1;
            else if (fds[2].revents != 0)
                tell(m_Hidraw.read());
        }
    }
};

struct State {
    std::mutex mutex;
    bool watchingAllowed = true;
    std::unique_ptr<Watching> watching;
};

State& state()
{
    static State s;
    return s;
}

} // namespace

void SystemNotifications::setListener(Listener listener)
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (!listener || !s.watchingAllowed) {
        s.watching.reset();
        return;
    }
    if (!s.watching)
        s.watching = std::make_unique<Watching>();
    s.watching->setListener(std::move(listener));
}

void SystemNotifications::setWatchingForTesting(bool on)
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.watchingAllowed = on;
    if (!on)
        s.watching.reset();
}

} // namespace platform
