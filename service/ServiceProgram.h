#pragma once

// The service program's frame: reads the switch, registers or unregisters, or runs the service
// under the service manager (and, when the program was not started by it, as a plain process
// that runs the same start-up until it is stopped).

#include "service/CPentabletDriver_ServerModule.h"

#include <string>
#include <vector>

class ServiceProgram {
public:
    static constexpr int kExitUnknownSwitch = 2;
    static constexpr int kExitFailed = 1;

    // arguments: the command line after the program. Returns the process's exit code.
    static int run(const std::vector<std::string>& arguments, CPentabletDriver_ServerModule::Setup setup);
};
