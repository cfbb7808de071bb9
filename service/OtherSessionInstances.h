#pragma once

// The termination pass: every copy of the main program ("Stylora.exe", compared without regard
// to case) that runs outside the console session is ended with exit code 4; copies in the
// console session stay. A copy that cannot be ended is left running and the pass goes on.

#include "service/ServiceLog.h"

class OtherSessionInstances {
public:
    static constexpr char kMainProgramName[] = "Stylora.exe";
    static constexpr std::uint32_t kExitCode = 4;

    static void TerminateOtherSessionInstances(const ServiceLog& log);
    // ASCII letters compared without regard to case.
    static bool isMainProgram(std::string_view imageName);
};
