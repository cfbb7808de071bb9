// StyloraService on the host: the same program as on Windows, run as a plain process (the host
// has no service manager); the switches work on the host's stand-ins.

#include "service/ServiceProgram.h"

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    return ServiceProgram::run(std::vector<std::string>(argv + 1, argv + argc),
                               CPentabletDriver_ServerModule::Setup::current());
}
