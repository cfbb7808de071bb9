#pragma once

#include "platform/Process.h"

#include <string>
#include <vector>

// Two-process tests run the test executable a second time in a child role:
//   <test executable> --child=<role> <arguments...>
// A role is a function registered with STYLORA_CHILD_ROLE; its return value is the child's
// exit code.
namespace platformtest {

using ChildRole = int (*)(const std::vector<std::string>& arguments);

struct ChildRoleRegistration {
    ChildRoleRegistration(const char* name, ChildRole role);
};

#define STYLORA_CHILD_ROLE(name)                                                                        \
    static int childRole_##name(const std::vector<std::string>& arguments);                             \
    static const ::platformtest::ChildRoleRegistration childRoleRegistration_##name(#name, childRole_##name); \
    static int childRole_##name([[maybe_unused]] const std::vector<std::string>& arguments)

// Starts this executable in the given role.
platform::Process startChild(const std::string& role, const std::vector<std::string>& arguments = {});

// The child's exit code; -1 when it has not ended within kPatienceMs (it is then ended).
int exitCodeOf(platform::Process& child);

// Runs the role named by argv[1] ("--child=<role>") and sets handled; exit code 99 for an
// unknown role.
int runChildRole(int argc, char** argv, bool& handled);

// A name no other test, run or process uses: "Local\stylora-test-<pid>-<n>-<label>".
std::string uniqueName(const std::string& label, const std::string& prefix = "Local\\");

// Time-out for waits that should succeed at once; generous so slow sanitiser builds and
// Wine never fail on it.
inline constexpr unsigned kPatienceMs = 20000;

} // namespace platformtest
