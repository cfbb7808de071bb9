#pragma once

// The service program's command line: one of five switches, written with "/" or "-" and in any
// case ("/Service", "-regserver"). No switch runs the service.

#include <string>
#include <vector>

class ServiceSwitches {
public:
    enum class Switch { None, RegServer, UnregServer, RegServerPerUser, UnregServerPerUser, Service, Unknown };

    // arguments: the command line after the program. The first argument that starts with "/"
    // or "-" decides; anything else there is Unknown (and changes nothing).
    static Switch parse(const std::vector<std::string>& arguments);
};
