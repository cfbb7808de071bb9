/*
 * Gives a test its own storage folder and registry key, both named after the process id and a
 * running count, and undoes them when the sandbox goes.
 */
#include "tests/platform/RegistryTestSupport.h"

#include "platform/Process.h"

#include <atomic>
#include <filesystem>

namespace platformtest {
namespace {

std::atomic<unsigned> g_sandboxCount{0};

} // namespace

RegistrySandbox::RegistrySandbox()
{
    const std::string id = std::to_string(platform::Process::currentId()) + "-" + std::to_string(g_sandboxCount++);
    m_directory = (std::filesystem::temp_directory_path() / ("stylora-registry-" + id)).string();
    m_key = "Software\\Stylora\\Tests\\" + id;
    platform::Registry::setStorageDirectory(m_directory);
}

RegistrySandbox::~RegistrySandbox()
{
    // Both deletes come before the reset, while the registry layer still points at this sandbox's
    // folder.
    platform::Registry::deleteKey(platform::RegHive::CurrentUser, m_key);
    platform::Registry::deleteKey(platform::RegHive::LocalMachine, m_key);
    platform::Registry::setStorageDirectory({});
    std::error_code ignored;
    std::filesystem::remove_all(m_directory, ignored);
}

} // namespace platformtest
