#include "platform/ServiceControl.h"

#include <mutex>

// What every system's service control shares: the tests' observer of reported states.

namespace platform {
namespace {

struct StatusObserver {
    std::mutex mutex;
    std::function<void(ServiceState)> observer;
};

StatusObserver& statusObserver()
{
    static StatusObserver instance;
    return instance;
}

} // namespace

void ServiceControl::setStatusObserverForTesting(std::function<void(ServiceState)> observer)
{
    StatusObserver& s = statusObserver();
    std::lock_guard lock(s.mutex);
    s.observer = std::move(observer);
}

void ServiceControl::notifyStatusObserver(ServiceState state)
{
    std::function<void(ServiceState)> observer;
    {
        StatusObserver& s = statusObserver();
        std::lock_guard lock(s.mutex);
        observer = s.observer;
    }
    // Called without the lock: the observer may send a control that reports a state itself.
    if (observer)
        observer(state);
}

} // namespace platform
