/*
 * Holds the cleanup and the failure path of a replacement, both of which end in Cancel.
 */
#include "platform/FileReplacement.h"

#include <utility>

namespace platform {

FileReplacement::FileReplacement(std::string path)
    : m_Path(std::move(path))
{
}

FileReplacement::~FileReplacement()
{
    Cancel();
}

bool FileReplacement::Fail(const std::string& what, const std::string& file, int code)
{
    m_Error = what + ' ' + file + ": " + SystemText(code);
    Cancel();
    // Always false, so a failing step can return this call's result directly.
    return false;
}

} // namespace platform
