/*
 * Turns the parsed switch into one call on the module, or runs the module when there is no switch,
 * and turns the result into the exit code. The run is tried under the service dispatcher first and
 * falls back to a direct call in this process. The same control handler is registered on both
 * ways.
 */
#include "service/ServiceProgram.h"

#include "platform/EventLog.h"
#include "platform/ServiceControl.h"
#include "service/ServiceSwitches.h"

int ServiceProgram::run(const std::vector<std::string>& arguments, CPentabletDriver_ServerModule::Setup setup)
{
    using Switch = ServiceSwitches::Switch;
    using Registration = CPentabletDriver_ServerModule::Registration;
    const Switch choice = ServiceSwitches::parse(arguments);
    if (choice == Switch::Unknown)
        return kExitUnknownSwitch;

    // Copied before setup is moved into the module, as the dispatcher and the handler registration
    // still need it.
    const std::string name = setup.serviceName;
    CPentabletDriver_ServerModule module(std::move(setup));
    // Only negative results are failures; a positive success code also exits with 0.
    const auto exitCodeOf = [](HResult result) { return result < 0 ? kExitFailed : 0; };
    switch (choice) {
    case Switch::RegServer:
        return exitCodeOf(module.RegisterAppId(false));
    case Switch::RegServerPerUser:
        return exitCodeOf(module.RegisterAppId(false, Registration::PerUser));
    case Switch::Service:
        return exitCodeOf(module.RegisterAppId(true));
    case Switch::UnregServer:
        return exitCodeOf(module.UnregisterAppId(true));
    case Switch::UnregServerPerUser:
        return exitCodeOf(module.UnregisterAppId(false, Registration::PerUser));
    case Switch::None:
    case Switch::Unknown:
        break;
    }

    // Holds module by reference, so it must not be called once run has returned.
    const auto handler = [&module](std::uint32_t control, std::uint32_t eventType, std::uint32_t sessionId) {
        module.Handler(control, eventType, sessionId);
    };
    HResult result = CPentabletDriver_ServerModule::kS_OK;
    const bool asService = platform::ServiceControl::runDispatcher(name, [&] {
        // Windows takes status reports through the handle that registration returns, so this comes
        // before the first setStatus.
        if (!platform::ServiceControl::registerHandler(name, handler)) {
            result = CPentabletDriver_ServerModule::kE_FAIL;
            return;
        }
        platform::ServiceControl::setStatus(platform::ServiceState::StartPending, 0);
        result = module.Run();
        // A failed result travels to the service manager as the service's exit code, and through
        // result to the process's own.
        platform::ServiceControl::setStatus(platform::ServiceState::Stopped, 0,
                                            result < 0 ? static_cast<std::uint32_t>(result) : 0);
    });
    if (!asService) {
        // Not started by the service manager: the same start-up as a plain process.
        platform::ServiceControl::registerHandler(name, handler);
        result = module.Run();
    }
    return exitCodeOf(result);
}
