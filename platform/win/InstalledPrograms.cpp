#include "platform/InstalledPrograms.h"

namespace platform {

// Windows keeps its installed programs in the registry, which the application scan reads.

bool InstalledPrograms::listsPrograms()
{
    return false;
}

std::vector<InstalledProgram> InstalledPrograms::list(const LogSink& /*log*/)
{
    return {};
}

std::vector<std::string> InstalledPrograms::folders()
{
    return {};
}

std::vector<InstalledProgram> InstalledPrograms::listFolders(const std::vector<std::string>& /*folders*/,
                                                              const LogSink& /*log*/)
{
    return {};
}

} // namespace platform
