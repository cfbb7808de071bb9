/*
 * Keeps a table of services in the process's own memory and answers the service calls from it.
 * Installing, configuring, querying and removing work on that table, while starting a service or
 * running a dispatcher reports failure, as nothing here can launch one. A program registers one
 * handler under a name; control() calls it directly on the caller's thread, and setStatus() stores
 * the state under that same name. All of this lives in one manager object whose mutex guards every
 * field.
 */
#include "platform/ServiceControl.h"

#include <map>
#include <mutex>

namespace platform {
namespace {

struct HostService {
    ServiceConfig config;
    ServiceState state = ServiceState::Stopped;
};

struct HostServiceManager {
    std::mutex mutex;
    std::map<std::string, HostService> services;
    // The name from the latest registerHandler() call. It need not be an installed service, and
    // setStatus() uses it to find whose state to change.
    std::string handlerName;
    ServiceControl::Handler handler;
    // Each state passed to setStatus(), in call order, kept until resetForTesting().
    std::vector<ServiceState> reported;
};

HostServiceManager& hostServiceManager()
{
    // Built on first use, so calls made during static initialisation of other code find it ready.
    static HostServiceManager manager;
    return manager;
}

bool noService(const std::string& name, std::string* error)
{
    if (error)
        *error = "the service \"" + name + "\" does not exist";
    return false;
}

// The service of that name, under the manager's lock; nullptr (and error) when there is none.
HostService* findService(HostServiceManager& manager, const std::string& name, std::string* error)
{
    const auto found = manager.services.find(name);
    if (found == manager.services.end()) {
        noService(name, error);
        return nullptr;
    }
    // The pointer is good only while the caller holds the lock, since a later remove() may erase
    // the entry.
    return &found->second;
}

} // namespace

bool ServiceControl::install(const ServiceConfig& config, std::string* error)
{
    HostServiceManager& manager = hostServiceManager();
    std::lock_guard lock(manager.mutex);
    // emplace leaves an existing entry alone, so a second install of a name fails without touching
    // the stored configuration or state.
    if (!manager.services.emplace(config.name, HostService{config, ServiceState::Stopped}).second) {
        if (error)
            *error = "the service \"" + config.name + "\" exists already";
        return false;
    }
    return true;
}

bool ServiceControl::exists(const std::string& name)
{
    HostServiceManager& manager = hostServiceManager();
    std::lock_guard lock(manager.mutex);
    return manager.services.contains(name);
}

bool ServiceControl::configure(const ServiceConfig& config, std::string* error)
{
    HostServiceManager& manager = hostServiceManager();
    std::lock_guard lock(manager.mutex);
    HostService* service = findService(manager, config.name, error);
    if (!service)
        return false;
    // Just these five fields are replaced; the name, which is the map key, and the running state
    // stay as they were.
    ServiceConfig& kept = service->config;
    kept.type = config.type;
    kept.start = config.start;
    kept.errorControl = config.errorControl;
    kept.displayName = config.displayName;
    kept.description = config.description;
    return true;
}

std::optional<ServiceConfig> ServiceControl::queryConfig(const std::string& name, std::string* error)
{
    HostServiceManager& manager = hostServiceManager();
    std::lock_guard lock(manager.mutex);
    const HostService* service = findService(manager, name, error);
    // Returns a copy, so the caller can read it after the lock is released.
    return service ? std::optional(service->config) : std::nullopt;
}

bool ServiceControl::start(const std::string& name, std::string* error)
{
    if (error)
        *error = "this system has no service manager to start \"" + name + "\"";
    return false;
}

bool ServiceControl::control(const std::string& name, std::uint32_t code, std::string* error)
{
    // The handler is copied under the lock and called after it is released. A handler that answers
    // with setStatus() would otherwise lock the same non-recursive mutex again and deadlock.
    Handler handler;
    {
        HostServiceManager& manager = hostServiceManager();
        std::lock_guard lock(manager.mutex);
        // What counts is the registered handler, not the table: an installed service whose name
        // has no handler gets the same error as an unknown one.
        if (manager.handlerName != name || !manager.handler)
            return noService(name, error);
        handler = manager.handler;
    }
    handler(code, 0, 0);
    return true;
}

std::optional<ServiceState> ServiceControl::query(const std::string& name, std::string* error)
{
    HostServiceManager& manager = hostServiceManager();
    std::lock_guard lock(manager.mutex);
    const HostService* service = findService(manager, name, error);
    return service ? std::optional(service->state) : std::nullopt;
}

bool ServiceControl::remove(const std::string& name, std::string* error)
{
    HostServiceManager& manager = hostServiceManager();
    std::lock_guard lock(manager.mutex);
    if (manager.services.erase(name) == 0)
        return noService(name, error);
    return true;
}

bool ServiceControl::runDispatcher(const std::string& /*name*/, std::function<void()> /*serviceMain*/,
                                   std::string* error)
{
    if (error)
        *error = "not started by a service manager";
    // The service main is not called; false tells the caller that it was not started as a service.
    return false;
}

bool ServiceControl::registerHandler(const std::string& name, Handler handler, std::string* /*error*/)
{
    HostServiceManager& manager = hostServiceManager();
    std::lock_guard lock(manager.mutex);
    // Replaces any earlier registration, so only the last name and handler receive controls.
    manager.handlerName = name;
    manager.handler = std::move(handler);
    return true;
}

bool ServiceControl::setStatus(ServiceState state, std::uint32_t /*acceptedControls*/, std::uint32_t /*exitCode*/)
{
    {
        HostServiceManager& manager = hostServiceManager();
        std::lock_guard lock(manager.mutex);
        // Recorded even when no installed service has the handler's name; in that case only the
        // table update below is left out.
        manager.reported.push_back(state);
        const auto found = manager.services.find(manager.handlerName);
        if (found != manager.services.end())
            found->second.state = state;
    }
    // Called outside the lock, so an observer may call back into ServiceControl, for example to
    // query the new state.
    notifyStatusObserver(state);
    return true;
}

std::vector<ServiceState> ServiceControl::reportedStatesForTesting()
{
    HostServiceManager& manager = hostServiceManager();
    std::lock_guard lock(manager.mutex);
    return manager.reported;
}

void ServiceControl::resetForTesting()
{
    HostServiceManager& manager = hostServiceManager();
    std::lock_guard lock(manager.mutex);
    manager.services.clear();
    manager.handlerName.clear();
    manager.handler = nullptr;
    manager.reported.clear();
    setStatusObserverForTesting({});
}

} // namespace platform
