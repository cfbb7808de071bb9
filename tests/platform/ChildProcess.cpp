/*
 * Lets a test executable start itself again as a child process that runs one registered function.
 * Registrations fill a table of names and functions before main; startChild passes the role as the
 * first argument, and runChildRole in the new process looks it up and returns the function's
 * result. The handled flag tells the caller whether the process was started as such a child.
 */
#include "tests/platform/ChildProcess.h"

#include <atomic>
#include <map>
#include <optional>
#include <string_view>

namespace platformtest {
namespace {

std::map<std::string, ChildRole>& roles()
{
    // Built on first use, so a registration in another source file works even if it runs before
    // this file's statics are initialised.
    static std::map<std::string, ChildRole> table;
    return table;
}

constexpr std::string_view kChildOption = "--child=";

} // namespace

ChildRoleRegistration::ChildRoleRegistration(const char* name, ChildRole role)
{
    roles()[name] = role;
}

platform::Process startChild(const std::string& role, const std::vector<std::string>& arguments)
{
    std::vector<std::string> all;
    all.push_back(std::string(kChildOption) + role);
    all.insert(all.end(), arguments.begin(), arguments.end());
    return platform::Process::start(platform::Process::currentExecutablePath(), all);
}

int exitCodeOf(platform::Process& child)
{
    const std::optional<int> code = child.waitForExit(kPatienceMs);
    if (!code) {
        child.terminate();
        child.waitForExit(kPatienceMs);
        return -1;
    }
    return *code;
}

int runChildRole(int argc, char** argv, bool& handled)
{
    handled = false;
    if (argc < 2)
        return 0;
    const std::string_view option(argv[1]);
    if (!option.starts_with(kChildOption))
        return 0;
    handled = true;
    const auto it = roles().find(std::string(option.substr(kChildOption.size())));
    if (it == roles().end())
        return 99;
    // Skips the program name and the role option; with argc 2 the list is empty.
    return it->second(std::vector<std::string>(argv + 2, argv + argc));
}

std::string uniqueName(const std::string& label, const std::string& prefix)
{
    // The process id separates processes, the atomic counter separates calls and threads within
    // one.
    static std::atomic<unsigned> counter{0};
    return prefix + "stylora-test-" + std::to_string(platform::Process::currentId()) + "-"
           + std::to_string(counter++) + "-" + label;
}

} // namespace platformtest
